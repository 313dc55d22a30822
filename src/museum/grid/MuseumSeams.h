#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>

namespace Cretavale::Museum
{

class MuseumGridObject;

// The kinds of decoration points; dinosaurs bring stars.
enum class DecorationPointCategory : int32_t
{
    NONE = 0,
    STAR = 1,
    NATURE = 2,
    FURNITURE = 3,
    EXPOSITION = 4,
};

// How an object being placed came onto the grid. After its first placement every object's source is GRID.
enum class MuseumObjectSource : int32_t
{
    GRID = 0,              // saved, already on the grid
    INVENTORY = 1,         // taken from the stash (also a new dinosaur from the lab)
    DECOR_SHOP = 2,        // just bought
    COLLECTION_REWARD = 3, // won from a collection
};

// The museum-wide object limits: the sums over the unlocked rooms. The room model registers under this interface
// (ServiceLocator::GameServices); without it no limit applies beyond the free cells.
class IMuseumRoomLimits
{
public:
    virtual ~IMuseumRoomLimits() = default;
    virtual int totalDecorationLimit() const = 0;
    virtual int totalDinoLimit() const = 0;
};

// What the grid needs of the decoration records: which ids are decorations, which placed decorations are
// built (inaugurated), and their timed construction. The decoration catalogue registers under this interface;
// without it the object catalogue says which ids are decorations, every saved decoration counts
// as built and nothing is under construction.
class IDecorationItemModel
{
public:
    virtual ~IDecorationItemModel() = default;
    virtual bool IsDecoration(const std::string& objectId) const = 0;
    virtual bool IsInaugurated(const std::string& uniqueId) const = 0;
    // A decoration taken from the stash was built before: it is recorded built under its new unique id.
    virtual void SetInaugurated(const std::string& uniqueId, const std::string& objectId) = 0;
    // A stored decoration's construction and inauguration data go.
    virtual void RemoveDecorationData(const std::string& uniqueId) = 0;
    // A placed decoration's construction: set up on load, and when it is first put down.
    virtual void SetUpConstruction(MuseumGridObject& object) = 0;
};

// The visitors' spawners, told when the dinosaurs on the grid change. The Museum scene registers them.
class IMuseumVisitorSlots
{
public:
    virtual ~IMuseumVisitorSlots() = default;
    virtual void RefreshDinoSlots() = 0;
};

// A placed dinosaur tapped outside edit mode opens its details: the collection's dinosaur information panel
// registers under this interface when the Museum's screens are built; without it a tap shows nothing.
class IMuseumDinoDetails
{
public:
    virtual ~IMuseumDinoDetails() = default;
    // `dinoName` is the dinosaur's balance name (its museum object id), `position` where it stands.
    virtual void OpenDinoInfo(const std::string& dinoName, engine::Vector3 position) = 0;
};

// What the scene controller and the selection's buttons hear when an object is selected or let go.
struct MuseumSelectionState
{
    bool isSelected = false;
    bool isFromDecorationShop = false;
    std::string uniqueId;
    bool isDecoration = false;
    bool forceStashDisable = false;
};

} // namespace Cretavale::Museum
