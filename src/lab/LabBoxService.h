#pragma once

#include "engine/async/Life.h"
#include "engine/async/Task.h"
#include "lab/LabBoxPersistence.h"
#include "lab/LabBoxes.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Cretavale::Inventory
{
class InventoryService;
}

namespace Cretavale::Lab
{

// Every box in the lab, of every state, by id. Built at start from the inventory's finds that are still in the
// lab and the stored rows. Registered under its own type by the start. Main thread only.
//
// Loading mends what a crash or an older save can leave: a row whose finds are gone (all revealed or deleted)
// is removed with one log line, since they cannot come back; finds in the lab whose box has no row get a waiting
// box again, so no find is ever stranded.
class LabBoxService
{
public:
    LabBoxService(std::shared_ptr<Inventory::InventoryService> inventoryService,
                  std::shared_ptr<LabBoxPersistence> labBoxPersistence);
    ~LabBoxService();
    LabBoxService(const LabBoxService&) = delete;
    LabBoxService& operator=(const LabBoxService&) = delete;

    void AddBox(std::shared_ptr<LabBoxBase> box);
    void RemoveBox(const LabBoxBase& box);
    // The box with that id; an absent id is the caller's error (std::out_of_range).
    std::shared_ptr<LabBoxBase> GetBox(int32_t id) const;
    // The box with that id, or null.
    std::shared_ptr<LabBoxBase> FindBox(int32_t id) const;
    // In id order.
    std::vector<std::shared_ptr<LabBoxBase>> GetAllBoxes() const;
    bool HasBoxes() const { return !boxes_.empty(); }
    std::vector<std::shared_ptr<LabBoxFossil>> GetAllFossilBoxes() const;
    // Brings every box up to date (LabService::UpdateAllBoxesStates), then whether any is finished.
    bool HasBoxToCollectInLab();

    // See LabBoxBase::Reveal.
    engine::Task<bool> RevealBox(std::shared_ptr<LabBoxBase> box, std::function<void()> grantsOnceStored = {});

    Inventory::InventoryService& Inventory() const { return *inventoryService_; }
    LabBoxPersistence& Persistence() const { return *labBoxPersistence_; }

    // The lab service sets itself here while it lives.
    void AttachLabService(LabService* labService) { labService_ = labService; }
    LabService* Lab() const { return labService_; }

    const engine::LifePtr& Life() const { return life_.Life(); }

private:
    void CreateBoxes();
    void RecoverStrandedFinds(std::vector<std::shared_ptr<Inventory::CollectableData>> finds);
    std::shared_ptr<LabBoxBase> LoadBox(Inventory::CollectableKind kind, LabBoxDao row);

    std::shared_ptr<Inventory::InventoryService> inventoryService_;
    std::shared_ptr<LabBoxPersistence> labBoxPersistence_;
    LabService* labService_ = nullptr;
    std::map<int32_t, std::shared_ptr<LabBoxBase>> boxes_;
    engine::LifeOwner life_; // last: a reveal under way ends with the service
};

} // namespace Cretavale::Lab
