/*
 * Creates, reloads, prices and reveals the lab's boxes, with one class per kind of find on top of
 * a shared base that owns the stored row. A new box saves its row while it is being constructed
 * and is then registered with LabBoxService; a loaded box takes its row as given and looks its
 * finds up in the inventory by box id. Reveal hands control to LabBoxService::RevealBox, which
 * calls back RevealCollectables, then DeleteBox, and GrantRevealed only after the transaction is
 * stored. Overrides must keep to that split: changes to finds in the first, extra rewards in the
 * last.
 */
#include "lab/LabBoxes.h"

#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/collections/CollectionService.h"
#include "collection/inventory/InventoryService.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "lab/LabBoxService.h"
#include "lab/LabConfigs.h"
#include "lab/LabSeams.h"
#include "lab/LabService.h"
#include "localization/LocalizationUtils.h"
#include "services/remote-config/IRemoteConfig.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace Cretavale::Lab
{

using Inventory::AmberData;
using Inventory::CollectableData;
using Inventory::CollectionItemData;
using Inventory::FossilData;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "lab";

// Read at each call and not kept in the box, so prices follow the current remote value; without a
// readable one the defaults of LabConfig apply.
LabConfig ReadLabConfig()
{
    auto remote = GameServices::GetService<QuillGames::IRemoteConfig>();
    return ReadRemote<LabConfig>(remote.get()).value_or(LabConfig{});
}
} // namespace

// ---- LabBoxBase ----

LabBoxBase::LabBoxBase(LabBoxService& service, int32_t analysisDurationInSeconds, int32_t originalExpeditionId)
    : service_(&service), dao_(service.Persistence().GetNewBoxDao(analysisDurationInSeconds, originalExpeditionId))
{
    // GetNewBoxDao only hands out a row, so this call is what puts it in the table. It runs before
    // the derived constructor's body, which can therefore already use Id() for its finds.
    Save();
}

// No save here: the row comes from the table, or was saved by RecoverStrandedFinds just before
// loading.
LabBoxBase::LabBoxBase(LabBoxService& service, LabBoxDao row) : service_(&service), dao_(std::move(row)) {}

Inventory::InventoryService& LabBoxBase::InventoryOf() const
{
    return service_->Inventory();
}

// Prefers the service attached to this box's own LabBoxService and falls back to the global
// registry. The pointer is borrowed and can be null, so callers check it.
LabService* LabBoxBase::Lab() const
{
    if (auto* attached = service_->Lab())
        return attached;
    return GameServices::GetService<LabService>().get();
}

void LabBoxBase::Save()
{
    service_->Persistence().SaveBoxDao(dao_);
}

// Only -1 and NONE mean "leave as it is"; 0 is written like any other value. For example (-1, 0,
// WAITING) keeps the duration and clears the start time.
void LabBoxBase::UpdateStatuses(int32_t analysisDuration, int64_t startAnalysisTime, CollectableAnalysisState state)
{
    if (analysisDuration != -1)
        dao_.AnalysisDurationInSeconds = analysisDuration;
    if (startAnalysisTime != -1)
        dao_.StartAnalysisTimeTicks = startAnalysisTime;
    if (state != CollectableAnalysisState::NONE)
        dao_.AnalysisState = state;
    Save();
    // Tests the resulting state, not a change of state: writing only a new duration to a finished
    // box calls CompleteAnalysis again, so overrides must bear repeated calls.
    if (FinishedAnalysis())
        CompleteAnalysis();
}

void LabBoxBase::DeleteBox()
{
    // This drops the service's shared pointer to the box. The caller must hold one of its own, as
    // RevealBox does through its parameter, or the box would be gone before the next line reads
    // dao_.
    service_->RemoveBox(*this);
    service_->Persistence().DeleteBoxDao(dao_);
}

int LabBoxBase::GetInstantRevealHcCost()
{
    if (!LabService::HasFinishedFirstDino())
        return 0;
    // The full duration stands in when there is no lab service to ask for the time left.
    int secondsLeft = AnalysisDurationInSeconds();
    if (auto* lab = Lab())
        secondsLeft = lab->GetAnalysisTimeLeft(*this);
    // In single precision, as the price has always been worked out (0.1 × 10 s is 1, not 2).
    const float cost = std::ceil(GetHcCostPerSecond() * static_cast<float>(secondsLeft));
    // Written as a negation so that NaN, for which every comparison is false, also ends at the
    // minimum price of 1, as do zero and negative results.
    if (!(cost >= 1.0f))
        return 1;
    // Converting a float beyond the int range is undefined behaviour. The int maximum rounds up to
    // 2147483648 as a float, so >= catches every value that is too large.
    if (cost >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(cost);
}

engine::Task<bool> LabBoxBase::Reveal(std::function<void()> grantsOnceStored)
{
    // shared_from_this needs a box already owned by a shared_ptr, which the make_shared in Create
    // and Load provides. The running task then keeps the box alive even after DeleteBox takes it
    // out of the lab.
    return service_->RevealBox(shared_from_this(), std::move(grantsOnceStored));
}

// ---- LabBoxFossil ----

LabBoxFossil::LabBoxFossil(LabBoxService& service, int32_t dinoId, int32_t duration, int32_t expeditionId)
    : LabBoxBase(service, duration, expeditionId), dinoId_(dinoId)
{
    // Without a catalogue entry the name stays empty until the first AddCollectable sets it from
    // the fossil.
    if (auto manager = GameServices::GetService<Catalogue::DinossaurFossilManager>())
        if (auto config = manager->FindDino(dinoId))
            dinoName_ = config->dinossaurName;
}

LabBoxFossil::LabBoxFossil(LabBoxService& service, LabBoxDao row) : LabBoxBase(service, std::move(row))
{
    fossils_ = InventoryOf().GetOwnedFossils(true, false, -1, std::string_view(), Id());
    // One fossil is enough to identify the box, since they all share a dinosaur. With none found
    // the id stays -1 and the name empty.
    if (!fossils_.empty())
    {
        dinoId_ = fossils_.front()->DinosaurId();
        dinoName_ = fossils_.front()->Dinosaur();
    }
}

int32_t LabBoxFossil::AnalysisDurationOf(int32_t dinoId)
{
#if CRETAVALE_DEV_BUILD
    // Comes before the catalogue lookup, so it also covers boxes rebuilt by RecoverStrandedFinds.
    // The Create overload that is given a duration does not pass through here.
    if (quickLabTimer)
        return QuickLabTimerSeconds;
#endif
    auto manager = GameServices::GetService<Catalogue::DinossaurFossilManager>();
    auto config = manager ? manager->GetDino(dinoId) : nullptr;
    if (!config)
    {
        engine::Log::Error("[Lab] No analysis time for the dinosaur " + std::to_string(dinoId) +
                               " (no catalogue entry); its box analyses at once",
                           Channel);
        return 0;
    }
    return config->TimeToRevealInSeconds();
}

std::shared_ptr<LabBoxFossil> LabBoxFossil::Create(LabBoxService& service, int32_t dinoId, int32_t originalExpeditionId)
{
    return Create(service, dinoId, originalExpeditionId, AnalysisDurationOf(dinoId));
}

std::shared_ptr<LabBoxFossil> LabBoxFossil::Create(LabBoxService& service, int32_t dinoId, int32_t originalExpeditionId,
                                                   int32_t analysisDurationInSeconds)
{
    // The row is stored from here on, but the box is still empty. Finds have to follow through
    // AddCollectable: at the next start CreateBoxes removes a row that no find in the lab points
    // to.
    auto box = std::make_shared<LabBoxFossil>(service, dinoId, analysisDurationInSeconds, originalExpeditionId);
    service.AddBox(box);
    return box;
}

std::shared_ptr<LabBoxFossil> LabBoxFossil::Load(LabBoxService& service, LabBoxDao row)
{
    // Not registered here; LabBoxService puts the returned box into its map itself.
    return std::make_shared<LabBoxFossil>(service, std::move(row));
}

void LabBoxFossil::AddCollectable(std::shared_ptr<FossilData> fossil)
{
    if (!fossil)
        return;
    // The first fossil decides the box's dinosaur, replacing what the constructor was given; later
    // ones are not compared with it.
    if (fossils_.empty())
    {
        dinoId_ = fossil->DinosaurId();
        dinoName_ = fossil->Dinosaur();
    }
    // This id is the fossil's only link to its box after a restart. It is set before the push
    // because the move leaves the pointer null.
    fossil->SetBox(Id());
    fossils_.push_back(std::move(fossil));
}

std::vector<std::shared_ptr<CollectableData>> LabBoxFossil::Collectables() const
{
    return {fossils_.begin(), fossils_.end()};
}

float LabBoxFossil::GetHcCostPerSecond() const
{
    return ReadLabConfig().FossilInstantRevealHCCostPerSecond;
}

std::string LabBoxFossil::GroupNameLocaleKey() const
{
    if (InventoryOf().GetOwnedFossilsCount(true, false, dinoId_) > 0)
        if (auto manager = GameServices::GetService<Catalogue::DinossaurFossilManager>())
            if (auto config = manager->FindDino(dinoId_))
                return config->nameString;
    // Also the answer when the catalogue has no entry for the dinosaur.
    return QuillGames::TolmarLocalization::TextKey("LabCollectionNotRevealedLocaleKey");
}

// Keeps at most one new fossil per bone, and only if it is rarer than the best copy owned. Say the
// collection has a copy ranked 1 and the box holds 2, 3 and 2: the first replaces the owned one,
// the 3 replaces that, and the last is dropped. fossils_ itself is not changed, so Collectables
// still lists the dropped copies afterwards.
void LabBoxFossil::RevealCollectables()
{
    auto& inventory = InventoryOf();
    // Must be asked before the dinosaur is marked as unlocked at the end; GrantRevealed relies on
    // the remembered answer.
    newDinosaur_ = !fossils_.empty() && !inventory.HasDinoUnlocked(dinoId_);
    // The best fossil per bone owned so far, updated as the box goes: two copies of one bone in one box leave one.
    std::map<std::optional<std::string>, std::shared_ptr<FossilData>> bestPerBone;
    const std::set<const FossilData*> inBox = [this]
    {
        std::set<const FossilData*> own;
        for (const auto& fossil : fossils_)
            own.insert(fossil.get());
        return own;
    }();
    for (auto& owned : inventory.GetOwnedFossils(false, true, dinoId_, std::string_view(), -1))
    {
        if (inBox.contains(owned.get()))
            continue; // never its own finds, should they read revealed already
        // A bone seen for the first time gets a null entry, which means no copy is owned yet.
        auto& best = bestPerBone[owned->Fossil()];
        if (!best || owned->Rarity() > best->Rarity())
            best = owned;
    }
    for (const auto& fossil : fossils_)
    {
        auto& best = bestPerBone[fossil->Fossil()];
        // A tie keeps the copy already owned.
        if (best && best->Rarity() >= fossil->Rarity())
        {
            inventory.RemoveCollectableFromInventory(fossil);
            continue;
        }
        fossil->UpdateStatus(CollectableAnalysisState::REVEALED);
        inventory.AddCollectableToInventory(fossil);
        if (best)
            inventory.RemoveCollectableFromInventory(best);
        // best refers into the map, so this makes the new fossil the one that later copies in the
        // box are measured against.
        best = fossil;
    }
    // An empty box may have no dinosaur at all (id -1), so it unlocks nothing.
    if (!fossils_.empty())
        inventory.TryMarkDinoAsUnlocked(dinoId_);
}

void LabBoxFossil::GrantRevealed()
{
    auto manager = Catalogue::DinossaurFossilManager::Instance();
    if (newDinosaur_)
        manager->AddToMuseumInventory(dinoName_);
    // Runs for known dinosaurs too, unlike the museum grant above.
    manager->UpdateExpeditionFossil(dinoId_, OriginalExpeditionId());
}

// ---- LabBoxAmber ----

LabBoxAmber::LabBoxAmber(LabBoxService& service, int32_t duration, int32_t expeditionId)
    : LabBoxBase(service, duration, expeditionId)
{
}

LabBoxAmber::LabBoxAmber(LabBoxService& service, LabBoxDao row) : LabBoxBase(service, std::move(row))
{
    // Needs no filter for revealed finds: revealing an amber removes it from the inventory.
    ambers_ = InventoryOf().GetOwnedAmbers(Id());
}

int32_t LabBoxAmber::AnalysisDurationOf(int32_t expeditionId)
{
    auto remote = GameServices::GetService<QuillGames::IRemoteConfig>();
    const AmberAnalysisConfig config = ReadRemote<AmberAnalysisConfig>(remote.get()).value_or(AmberAnalysisConfig{});
    const auto& settings = config.DigsiteAmberSettings;
    if (settings.empty())
        return DEFAULT_ANALYSIS_TIME;
    // The first matching entry wins. With digsite 1 at 300 s and digsite 2 at 600 s, digsite 2
    // gives 600 and digsite 7 falls through to 300. RecoverStrandedFinds passes 0 for a dinosaur
    // the game does not list, which normally ends in that fallback.
    for (const auto& entry : settings)
        if (entry.DigsiteId == expeditionId)
            return entry.AnalysisTimeInSeconds;
    engine::Log::Error("Couldn't find digsite of id " + std::to_string(expeditionId) + " in DigsiteRemoteConfig",
                       Channel);
    return settings.front().AnalysisTimeInSeconds;
}

std::shared_ptr<LabBoxAmber> LabBoxAmber::Create(LabBoxService& service, int32_t originalExpeditionId)
{
    return Create(service, originalExpeditionId, AnalysisDurationOf(originalExpeditionId));
}

std::shared_ptr<LabBoxAmber> LabBoxAmber::Create(LabBoxService& service, int32_t originalExpeditionId,
                                                 int32_t analysisDurationInSeconds)
{
    // No dinosaur is passed in; DinoId takes it from the first amber added.
    auto box = std::make_shared<LabBoxAmber>(service, analysisDurationInSeconds, originalExpeditionId);
    service.AddBox(box);
    return box;
}

std::shared_ptr<LabBoxAmber> LabBoxAmber::Load(LabBoxService& service, LabBoxDao row)
{
    return std::make_shared<LabBoxAmber>(service, std::move(row));
}

void LabBoxAmber::AddCollectable(std::shared_ptr<AmberData> amber)
{
    if (!amber)
        return;
    amber->SetBox(Id());
    ambers_.push_back(std::move(amber));
}

int32_t LabBoxAmber::DinoId() const
{
    return ambers_.empty() ? -1 : ambers_.front()->DinosaurId();
}

std::vector<std::shared_ptr<CollectableData>> LabBoxAmber::Collectables() const
{
    return {ambers_.begin(), ambers_.end()};
}

std::string LabBoxAmber::GroupNameLocaleKey() const
{
    return QuillGames::TolmarLocalization::TextKey("AmberBoxLocaleKey");
}

float LabBoxAmber::GetHcCostPerSecond() const
{
    return ReadLabConfig().AmberInstantRevealHCCostPerSecond;
}

void LabBoxAmber::CompleteAnalysis()
{
    auto record = GameServices::GetService<IAmberAnalysisRecord>();
    // Checking the flag first keeps repeated calls from writing it again.
    if (record && !record->GetHasAnalyzedAnAmber())
        record->SetHasAnalyzedAnAmber(true);
}

// Ambers are used up and never join the collection. The box still holds them in ambers_, so the
// caller's grants can read them after the reveal.
void LabBoxAmber::RevealCollectables()
{
    auto& inventory = InventoryOf();
    for (const auto& amber : ambers_)
        inventory.RemoveCollectableFromInventory(amber);
}

// ---- LabBoxCollectionItem ----

LabBoxCollectionItem::LabBoxCollectionItem(LabBoxService& service, std::shared_ptr<CollectionItemData> item,
                                           int32_t duration, int32_t expeditionId)
    : LabBoxBase(service, duration, expeditionId), item_(std::move(item))
{
    // The base constructor has already given the box its id. A null item is accepted and leaves an
    // empty box.
    if (item_)
        item_->SetBox(Id());
}

LabBoxCollectionItem::LabBoxCollectionItem(LabBoxService& service, LabBoxDao row) : LabBoxBase(service, std::move(row))
{
    // Only the items still in the lab: a revealed item may carry an older box of the same id.
    auto items = InventoryOf().GetOwnedCollectionItems(true, false, {}, {}, Id());
    // A box holds one item, so the first match is taken; with none item_ stays null and
    // CollectableCount is 0.
    if (!items.empty())
        item_ = items.front();
}

int32_t LabBoxCollectionItem::AnalysisDuration()
{
    auto collections = GameServices::GetService<Collection::CollectionService>();
    if (!collections)
    {
        engine::Log::Error("[Lab] No collection service for the analysis time of a collection item; it analyses at "
                           "once",
                           Channel);
        return 0;
    }
    return collections->AnalysisDuration();
}

std::shared_ptr<LabBoxCollectionItem> LabBoxCollectionItem::Create(LabBoxService& service,
                                                                   std::shared_ptr<CollectionItemData> item,
                                                                   int32_t originalExpeditionId)
{
    return Create(service, std::move(item), originalExpeditionId, AnalysisDuration());
}

std::shared_ptr<LabBoxCollectionItem> LabBoxCollectionItem::Create(LabBoxService& service,
                                                                   std::shared_ptr<CollectionItemData> item,
                                                                   int32_t originalExpeditionId,
                                                                   int32_t analysisDurationInSeconds)
{
    auto box = std::make_shared<LabBoxCollectionItem>(service, std::move(item), analysisDurationInSeconds,
                                                      originalExpeditionId);
    service.AddBox(box);
    return box;
}

std::shared_ptr<LabBoxCollectionItem> LabBoxCollectionItem::Load(LabBoxService& service, LabBoxDao row)
{
    return std::make_shared<LabBoxCollectionItem>(service, std::move(row));
}

std::vector<std::shared_ptr<CollectableData>> LabBoxCollectionItem::Collectables() const
{
    // An empty list rather than a list with a null entry, so callers can use each element
    // directly.
    if (!item_)
        return {};
    return {item_};
}

std::string LabBoxCollectionItem::GroupNameLocaleKey() const
{
    return QuillGames::TolmarLocalization::TextKey("FossilizedObjectBoxLocaleKey");
}

float LabBoxCollectionItem::GetHcCostPerSecond() const
{
    return ReadLabConfig().CollectionItemInstantRevealHCCostPerSecond;
}

void LabBoxCollectionItem::RevealCollectables()
{
    if (!item_)
        return;
    auto& inventory = InventoryOf();
    // Unlike fossils, copies of an item are not ranked: once a revealed one is in the collection,
    // the one from the box is dropped.
    if (inventory.HasAnyOwnedCollectionItem(false, true, item_->CollectionId(), item_->ItemId()))
    {
        inventory.RemoveCollectableFromInventory(item_);
        return;
    }
    item_->UpdateStatus(CollectableAnalysisState::REVEALED);
    inventory.AddCollectableToInventory(item_);
}

} // namespace Cretavale::Lab
