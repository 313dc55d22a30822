/*
 * Sorts the finds of one digsite visit into boxes. The key built from a find picks a slot in the
 * map, an empty slot gets a new box, and the find goes on to the lab's inventory once its box
 * holds it.
 */
#include "lab/LabRunBoxes.h"

#include "lab/LabService.h"

#include <string>

namespace Cretavale::Lab
{

using Inventory::CollectableKind;

LabRunBoxes::LabRunBoxes(LabService& labService, int32_t expeditionId)
    : labService_(labService), expeditionId_(expeditionId)
{
}

std::shared_ptr<LabBoxBase> LabRunBoxes::AddFind(std::shared_ptr<Inventory::CollectableData> find)
{
    if (!find)
        return nullptr;
    auto& service = labService_.BoxService();
    std::shared_ptr<LabBoxBase> box;
    switch (find->Kind())
    {
    case CollectableKind::Fossil:
    {
        // The cast is unchecked, so Kind() must match the find's real type.
        auto fossil = std::static_pointer_cast<Inventory::FossilData>(find);
        // Indexing inserts an empty slot for a new key, and the reference lets the new box be
        // stored in it. The prefix keeps Fossil_7 and Amber_7 apart.
        auto& slot = boxes_["Fossil_" + std::to_string(fossil->DinosaurId())];
        if (!slot)
            slot = LabBoxFossil::Create(service, fossil->DinosaurId(), expeditionId_);
        std::static_pointer_cast<LabBoxFossil>(slot)->AddCollectable(fossil);
        box = slot;
        break;
    }
    case CollectableKind::Amber:
    {
        auto amber = std::static_pointer_cast<Inventory::AmberData>(find);
        auto& slot = boxes_["Amber_" + std::to_string(amber->DinosaurId())];
        if (!slot)
            slot = LabBoxAmber::Create(service, expeditionId_);
        std::static_pointer_cast<LabBoxAmber>(slot)->AddCollectable(amber);
        box = slot;
        break;
    }
    case CollectableKind::CollectionItem:
    {
        auto item = std::static_pointer_cast<Inventory::CollectionItemData>(find);
        auto& slot = boxes_[std::to_string(item->UniqueCollectableId())];
        // The item goes in through Create, so no AddCollectable follows; a repeated id gets the
        // box already made.
        if (!slot)
            slot = LabBoxCollectionItem::Create(service, item, expeditionId_);
        box = slot;
        break;
    }
    case CollectableKind::Unknown:
        return nullptr;
    }
    labService_.AddCollectableToLab(find);
    return box;
}

} // namespace Cretavale::Lab
