#pragma once

#include "collection/inventory/CollectableData.h"
#include "lab/LabBoxes.h"

#include <map>
#include <memory>
#include <string>

namespace Cretavale::Lab
{

class LabService;

// The boxes of one digsite visit: the digsite hands each find over as it is uncovered. Fossils share a box per
// dinosaur ("Fossil_{id}"), ambers a box per dinosaur ("Amber_{id}"), every collection item has a box of its own
// (keyed by its id). A box is made, stored and in the lab from its first find on. Main thread only.
class LabRunBoxes
{
public:
    LabRunBoxes(LabService& labService, int32_t expeditionId);

    // Finds or makes the find's box, puts the find into it, then records the find (with its box id) in the
    // inventory. Null, changing nothing, for a find of no known kind.
    std::shared_ptr<LabBoxBase> AddFind(std::shared_ptr<Inventory::CollectableData> find);

    const std::map<std::string, std::shared_ptr<LabBoxBase>>& Boxes() const { return boxes_; }
    int32_t ExpeditionId() const { return expeditionId_; }

private:
    LabService& labService_;
    int32_t expeditionId_;
    std::map<std::string, std::shared_ptr<LabBoxBase>> boxes_;
};

} // namespace Cretavale::Lab
