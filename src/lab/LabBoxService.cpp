#include "lab/LabBoxService.h"

#include "balance/ContentNames.h"
#include "collection/inventory/InventoryService.h"
#include "database/IDatabase.h"
#include "engine/log/Log.h"
#include "lab/LabService.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

namespace Cretavale::Lab
{

using Inventory::CollectableData;
using Inventory::CollectableKind;

namespace
{
constexpr const char* Channel = "lab";

int32_t DinosaurOf(const CollectableData& find)
{
    switch (find.Kind())
    {
    case CollectableKind::Fossil:
        return static_cast<const Inventory::FossilData&>(find).DinosaurId();
    case CollectableKind::Amber:
        return static_cast<const Inventory::AmberData&>(find).DinosaurId();
    default:
        return -1;
    }
}

// The digsite whose ground holds the dinosaur; 0 when the game does not list it.
int32_t DigsiteOfDinosaur(int32_t dinoId)
{
    for (const auto& dinosaur : ContentNames::Dinosaurs)
        if (dinosaur.id == dinoId)
            return dinosaur.digsite;
    return 0;
}

std::string KindName(CollectableKind kind)
{
    switch (kind)
    {
    case CollectableKind::Fossil:
        return "fossil";
    case CollectableKind::Amber:
        return "amber";
    case CollectableKind::CollectionItem:
        return "collection item";
    case CollectableKind::Unknown:
        break;
    }
    return "unknown";
}
} // namespace

LabBoxService::LabBoxService(std::shared_ptr<Inventory::InventoryService> inventoryService,
                             std::shared_ptr<LabBoxPersistence> labBoxPersistence)
    : inventoryService_(std::move(inventoryService)), labBoxPersistence_(std::move(labBoxPersistence))
{
    if (!inventoryService_ || !labBoxPersistence_)
        throw std::logic_error("the lab's boxes need the inventory and the lab box persistence");
    CreateBoxes();
}

LabBoxService::~LabBoxService() = default;

std::shared_ptr<LabBoxBase> LabBoxService::LoadBox(CollectableKind kind, LabBoxDao row)
{
    switch (kind)
    {
    case CollectableKind::Fossil:
        return LabBoxFossil::Load(*this, std::move(row));
    case CollectableKind::Amber:
        return LabBoxAmber::Load(*this, std::move(row));
    default:
        return LabBoxCollectionItem::Load(*this, std::move(row));
    }
}

void LabBoxService::CreateBoxes()
{
    // Revealed finds keep the id of their box: a new box never takes it again, even once its row is gone.
    int32_t highest = 0;
    for (const auto& find : inventoryService_->GetOwnedFossils(false, false))
        highest = std::max(highest, find->BoxId());
    for (const auto& find : inventoryService_->GetOwnedAmbers())
        highest = std::max(highest, find->BoxId());
    for (const auto& find : inventoryService_->GetOwnedCollectionItems(false, false))
        highest = std::max(highest, find->BoxId());
    labBoxPersistence_->ReserveIdsThrough(highest);

    std::set<int32_t> built;
    std::vector<std::shared_ptr<CollectableData>> stranded;
    for (const auto& find : inventoryService_->GetAllOwnedCollectables(true, false))
    {
        const int32_t id = find->BoxId();
        if (built.contains(id))
            continue;
        auto row = labBoxPersistence_->GetBoxDao(id);
        if (!row)
        {
            stranded.push_back(find);
            continue;
        }
        boxes_[id] = LoadBox(find->Kind(), std::move(*row));
        built.insert(id);
    }
    // The finds of these rows were all revealed or deleted (a reveal cut short, an older save): nothing can bring
    // them back, so the row goes.
    for (const auto& row : labBoxPersistence_->GetAllBoxDaos())
    {
        if (built.contains(row.Id))
            continue;
        engine::Log::Warning("[Lab] Box " + std::to_string(row.Id) + " has no finds in the lab; its row is removed",
                             Channel);
        labBoxPersistence_->DeleteBoxDao(row);
    }
    RecoverStrandedFinds(std::move(stranded));
}

void LabBoxService::RecoverStrandedFinds(std::vector<std::shared_ptr<CollectableData>> finds)
{
    // Finds in the lab whose box row is missing (a crash between the two tables' checkpoints, an older save). Each
    // former box comes back waiting, with the analysis time a new box of its kind gets, under its old id where it
    // had one.
    using Key = std::tuple<int32_t, int, int32_t, int32_t>; // box id, kind, dinosaur, own id for boxless items
    std::map<Key, std::vector<std::shared_ptr<CollectableData>>> groups;
    for (const auto& find : finds)
    {
        const int32_t box = find->BoxId();
        const int kind = static_cast<int>(find->Kind());
        if (box > 0)
            groups[{box, 0, 0, 0}].push_back(find);
        else
            groups[{0, kind, DinosaurOf(*find),
                    find->Kind() == CollectableKind::CollectionItem ? find->UniqueCollectableId() : 0}]
                .push_back(find);
    }
    for (auto& [key, group] : groups)
    {
        const auto& first = *group.front();
        const int32_t expedition = DigsiteOfDinosaur(DinosaurOf(first));
        LabBoxDao row;
        if (std::get<0>(key) > 0)
        {
            row.Id = std::get<0>(key);
            row.OriginalExpeditionId = expedition;
        }
        else
        {
            row = labBoxPersistence_->GetNewBoxDao(0, expedition);
            for (const auto& find : group)
            {
                find->SetBox(row.Id);
                inventoryService_->Save()->AddCollectableToSave(*find);
            }
        }
        // The analysis the box would have had when made: its progress is lost, not its length.
        switch (first.Kind())
        {
        case CollectableKind::Fossil:
            row.AnalysisDurationInSeconds = LabBoxFossil::AnalysisDurationOf(DinosaurOf(first));
            break;
        case CollectableKind::Amber:
            row.AnalysisDurationInSeconds = LabBoxAmber::AnalysisDurationOf(expedition);
            break;
        case CollectableKind::CollectionItem:
            row.AnalysisDurationInSeconds = LabBoxCollectionItem::AnalysisDuration();
            break;
        case CollectableKind::Unknown:
            row.AnalysisDurationInSeconds = 0;
            break;
        }
        row.StartAnalysisTimeTicks = 0;
        row.AnalysisState = CollectableAnalysisState::WAITING;
        labBoxPersistence_->SaveBoxDao(row);
        engine::Log::Warning("[Lab] " + std::to_string(group.size()) + " " + KindName(first.Kind()) +
                                 " find(s) had no box; they wait in box " + std::to_string(row.Id) + " again",
                             Channel);
        boxes_[row.Id] = LoadBox(first.Kind(), row);
    }
}

void LabBoxService::AddBox(std::shared_ptr<LabBoxBase> box)
{
    if (box)
        boxes_[box->Id()] = std::move(box);
}

void LabBoxService::RemoveBox(const LabBoxBase& box)
{
    auto found = boxes_.find(box.Id());
    if (found != boxes_.end() && found->second.get() == &box)
        boxes_.erase(found);
}

std::shared_ptr<LabBoxBase> LabBoxService::GetBox(int32_t id) const
{
    auto found = boxes_.find(id);
    if (found == boxes_.end())
        throw std::out_of_range("The lab has no box " + std::to_string(id));
    return found->second;
}

std::shared_ptr<LabBoxBase> LabBoxService::FindBox(int32_t id) const
{
    auto found = boxes_.find(id);
    return found == boxes_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<LabBoxBase>> LabBoxService::GetAllBoxes() const
{
    std::vector<std::shared_ptr<LabBoxBase>> all;
    all.reserve(boxes_.size());
    for (const auto& [id, box] : boxes_)
        all.push_back(box);
    return all;
}

std::vector<std::shared_ptr<LabBoxFossil>> LabBoxService::GetAllFossilBoxes() const
{
    std::vector<std::shared_ptr<LabBoxFossil>> fossils;
    for (const auto& [id, box] : boxes_)
        if (box->Kind() == LabBoxKind::Fossil)
            fossils.push_back(std::static_pointer_cast<LabBoxFossil>(box));
    return fossils;
}

bool LabBoxService::HasBoxToCollectInLab()
{
    if (labService_)
        labService_->UpdateAllBoxesStates();
    for (const auto& [id, box] : boxes_)
        if (box->FinishedAnalysis())
            return true;
    return false;
}

namespace
{
// Awaits a scope step; false, with its error logged, when it failed.
engine::Task<bool> Settle(engine::Task<void> step, std::string what)
{
    try
    {
        co_await step;
        co_return true;
    }
    catch (const std::exception& error)
    {
        engine::Log::Error("[Lab] " + what + ": " + error.what(), Channel);
    }
    co_return false;
}
} // namespace

engine::Task<bool> LabBoxService::RevealBox(std::shared_ptr<LabBoxBase> box, std::function<void()> grantsOnceStored)
{
    if (!box || !box->FinishedAnalysis() || FindBox(box->Id()) != box)
    {
        engine::Log::Error("[Lab] Only a finished box that is still in the lab can be revealed (box " +
                               (box ? std::to_string(box->Id()) : std::string("none")) + ")",
                           Channel);
        co_return false;
    }
    const std::string name = "box " + std::to_string(box->Id());
    // The finds' new states and the box's deletion go into one transaction, so a crash leaves the box either whole
    // in the lab or revealed, never half. While saving is held back (a tutorial section) both tables wait for the
    // section's checkpoint instead.
    const bool writing = LabBoxPersistence::SavingAllowed();
    std::optional<engine::Task<void>> begin;
    std::optional<engine::Task<void>> end;
    bool failed = false;
    {
        std::shared_ptr<QuillGames::Database::IDatabase> database = labBoxPersistence_->Database();
        if (writing)
            begin = database->BeginTransactionScope();
        try
        {
            box->RevealCollectables();
            box->DeleteBox();
            box->dao_.AnalysisState = CollectableAnalysisState::REVEALED;
        }
        catch (const std::exception& error)
        {
            failed = true;
            engine::Log::Exception(
                "[Lab] The reveal of " + name + " failed; the stored lab keeps the box: " + error.what(), Channel);
        }
        if (writing)
            end = failed ? database->RollbackTransactionScope() : database->CommitTransactionScope();
    }
    bool stored = !failed;
    if (begin)
    {
        const bool opened =
            co_await Settle(std::move(*begin), "The transaction of the reveal of " + name + " did not open");
        const bool closed = co_await Settle(std::move(*end), "The reveal of " + name + " was not stored");
        stored = stored && opened && closed;
    }
    if (failed)
    {
        // Out of this run's lab: the stored one still holds the box, and the next start shows it again.
        RemoveBox(*box);
        co_return false;
    }
    // What the reveal grants beyond the finds comes after they are stored: a crash in between can lose that
    // grant, never give it twice (the box is gone from the table by then).
    if (stored)
    {
        box->GrantRevealed();
        // The caller's grants (the reveal screens' DNA, credits, amber rewards) by the same rule.
        if (grantsOnceStored)
            grantsOnceStored();
    }
    if (labService_)
        labService_->UpdateAllBoxesStates();
    co_return stored;
}

} // namespace Cretavale::Lab
