#pragma once

#include "collection/inventory/CollectableData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class GameObject;
}

namespace Cretavale::Lab
{
class LabBoxBase;
}

namespace Cretavale::Digsite
{

// The found/total counters of one visit.
struct DigsiteModel
{
    int32_t UncoveredFossilCount = 0;
    int32_t FossilTotal = 0;
    int32_t UncoveredAmberCount = 0;
    int32_t AmberTotal = 0;
    int32_t UncoveredCollectionItemCount = 0;
    int32_t CollectionItemTotal = 0;

    // The counter of the record's kind + 1.
    void AddUncoveredCollectable(const Inventory::CollectableData& record)
    {
        switch (record.Kind())
        {
        case Inventory::CollectableKind::Fossil:
            ++UncoveredFossilCount;
            break;
        case Inventory::CollectableKind::Amber:
            ++UncoveredAmberCount;
            break;
        case Inventory::CollectableKind::CollectionItem:
            ++UncoveredCollectionItemCount;
            break;
        default:
            break;
        }
    }
};

// What the dig asks of its screen (the digsite canvas): the heads-up counters and energy, the out-of-energy panel
// and the results. The scene's screen sets itself on the controller; without one the visit runs unseen.
class IDigsiteScreen
{
public:
    virtual ~IDigsiteScreen() = default;
    virtual void UpdateFossilCounter(int32_t found, int32_t total) = 0;
    virtual void UpdateAmberCounter(int32_t found, int32_t total) = 0;
    virtual void UpdateCollectionItemCounter(int32_t found, int32_t total) = 0;
    virtual void UpdateEnergyText(int32_t current, int32_t total) = 0;
    // The visit's boxes in the order they were made, and the soft-currency price of a replay.
    virtual void OpenDigsiteEnding(const std::vector<std::shared_ptr<Lab::LabBoxBase>>& foundBoxes,
                                   int32_t expeditionCost) = 0;
    virtual void ToggleOutOfEnergyModal(bool isEnabled, const std::string& digsiteId) = 0;
    virtual std::vector<engine::GameObject*> PowerUpButtonObjects() const = 0;
};

} // namespace Cretavale::Digsite
