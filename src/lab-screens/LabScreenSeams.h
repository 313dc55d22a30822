#pragma once

#include "engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine
{
class GameObject;
}
namespace Cretavale::Catalogue
{
class DinossaurConfig;
}

// What the lab's screens ask of the museum and the collection's views, which come with their own features. Each
// is looked up (ServiceLocator::GameServices) when it is needed, so it may be registered at any time; the fallback
// without one is said at each.
namespace Cretavale::LabScreens
{

// The rewards a dinosaur's museum object holds until the player collects them there. Without one the reveal
// grants them at once: "HARD" to the credits, "XP" to the experience.
class IMuseumObjectRewardStore
{
public:
    virtual ~IMuseumObjectRewardStore() = default;
    // An amount of 0 is not stored.
    virtual void AddRewardToObject(const std::string& objectId, const std::string& creditName,
                                   const std::string& creditPlacement, int32_t creditAmount) = 0;
};

// The museum placing a dinosaur fresh from the lab. Without one the new dinosaur waits in the stash, where the
// fossil manager put it.
class IMuseumLabPlacement
{
public:
    virtual ~IMuseumLabPlacement() = default;
    virtual engine::Task<void> TryAddNewFossilFromLab(std::string dinoName) = 0;
};

// The collection's dinopedia card, shown by the new-dinosaur popup inside `holder` (760 x 760) in place of the
// dinosaur's description. The start registers the collection screens' card; without one the popup shows the
// dinosaur's name and description on a plain card.
class IDinopediaCardView
{
public:
    virtual ~IDinopediaCardView() = default;
    virtual void ShowDinopediaCard(engine::GameObject& holder, std::shared_ptr<Catalogue::DinossaurConfig> dino) = 0;
};

} // namespace Cretavale::LabScreens
