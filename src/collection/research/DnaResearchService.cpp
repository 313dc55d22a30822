/*
 * Answers questions about a dinosaur's research by comparing its saved DNA total with cumulative
 * thresholds, and asks the upgrade service which steps are owned. Construction prunes the
 * configured timelines; the first question about a dinosaur then builds its ordered step list,
 * which nearly every later query goes through. DNA changes pass through AddDna or SetDna, which
 * store the total before telling listeners and analytics. Reaching a step and acquiring it are
 * separate: DNA decides the first, PurchaseUpgrade brings about the second.
 */
#include "collection/research/DnaResearchService.h"

#include "collection/upgrades/DinoUpgradeService.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "services/remote-config/IRemoteConfig.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace Cretavale::Research
{

using Catalogue::UpgradeType;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "dna-research";
} // namespace

engine::Task<std::shared_ptr<DnaResearchService>>
DnaResearchService::Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
                           std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig,
                           std::shared_ptr<Upgrades::DinoUpgradeService> upgrades,
                           std::shared_ptr<const IPlayerLevels> levels)
{
    if (!upgrades)
        upgrades = GameServices::GetService<Upgrades::DinoUpgradeService>();
    if (!remoteConfig)
        remoteConfig = GameServices::GetService<QuillGames::IRemoteConfig>();
    if (!upgrades)
        throw std::logic_error("the DNA research needs the dinosaur upgrades");
    std::optional<DnaResearchConfig> config =
        remoteConfig ? remoteConfig->GetValue<DnaResearchConfig>(DnaResearchConfig::Key) : std::nullopt;
    // The record has been taken out by value, so the remote config need not be kept alive across
    // the await below.
    remoteConfig.reset();
    if (!config)
        engine::Log::Error("[DnaResearchService] The remote value \"DnaResearch\" has no record; no dinosaur has "
                           "research steps",
                           Channel);
    std::shared_ptr<DnaResearchSave> save = co_await DnaResearchSave::Create(std::move(databaseProvider));
    // An empty record still gives a working service: each maximum is 0, each step list is empty
    // and each fossil is worth 0 DNA.
    co_return std::make_shared<DnaResearchService>(config.value_or(DnaResearchConfig{}), std::move(save),
                                                   std::move(upgrades), std::move(levels));
}

// analytics_ keeps a bare pointer to this object, so a service copied or moved elsewhere would
// leave it pointing at the original; Create builds the object in its final place with make_shared.
DnaResearchService::DnaResearchService(DnaResearchConfig config, std::shared_ptr<DnaResearchSave> save,
                                       std::shared_ptr<Upgrades::DinoUpgradeService> upgrades,
                                       std::shared_ptr<const IPlayerLevels> levels)
    : config_(std::move(config)), save_(std::move(save)), upgrades_(std::move(upgrades)), levels_(std::move(levels)),
      analytics_(this)
{
    if (!upgrades_)
        throw std::logic_error("the DNA research needs the dinosaur upgrades");
    // Has to come before the first TimelineOf call, because a timeline once cached is not rebuilt
    // from the config.
    PruneTimelines();
}

// Leaves each timeline with as many ids as requirements, the rule that lets one position index
// steps, thresholds and costs alike. Dropping a step drops its DNA too: with needs of 10, 20 and
// 30, losing the middle step turns the thresholds 10, 30, 60 into 10, 40.
void DnaResearchService::PruneTimelines()
{
    for (auto& [dinoId, timeline] : config_.DinoDnaResearchConfigDict)
    {
        const std::string dino = std::to_string(dinoId);
        auto& ids = timeline.UpgradesPriority;
        auto& requirements = timeline.DnaUnlockRequirementsArray;
        if (ids.size() != requirements.size())
        {
            engine::Log::Error("[DnaResearchService] The timeline of the dinosaur " + dino + " has " +
                                   std::to_string(ids.size()) + " steps and " + std::to_string(requirements.size()) +
                                   " requirements; the positions past the shorter list are left out",
                               Channel);
            // Five ids with four requirements keep the first four pairs.
            size_t length = std::min(ids.size(), requirements.size());
            ids.resize(length);
            requirements.resize(length);
        }
        // A dinosaur without a definition loses every step; its entry stays in the config with two
        // empty lists.
        auto definition = upgrades_->GetDinoConfig(dinoId);
        std::vector<std::string> keptIds;
        std::vector<DnaUnlockRequirementsConfig> keptRequirements;
        std::set<std::string> seen;
        for (size_t i = 0; i < ids.size(); ++i)
        {
            const std::string& id = ids[i];
            const Catalogue::DinoUpgradeConfig* upgrade = definition ? definition->FindUpgrade(id) : nullptr;
            // Stays empty for a step that is kept. The duplicate test comes last in the chain, so
            // seen holds only ids that passed the other tests, and the first of two equal ids is
            // the one that stays.
            std::string missing;
            if (!upgrade)
                missing = "has no definition";
            else if (upgrade->type == UpgradeType::PoseFeature &&
                     !definition->FindPose(upgrade->poseToUnlockWhenPurchased))
                missing = "unlocks the pose \"" + upgrade->poseToUnlockWhenPurchased + "\", which is not there";
            else if (upgrade->type == UpgradeType::SkinFeature &&
                     !definition->FindSkin(upgrade->skinToUnlockWhenPurchased))
                missing = "unlocks the skin \"" + upgrade->skinToUnlockWhenPurchased + "\", which is not there";
            else if (!seen.insert(id).second)
                missing = "stands twice in the timeline";
            if (!missing.empty())
            {
                engine::Log::Warning("[DnaResearchService] The step " + id + " of the dinosaur " + dino + " " +
                                         missing + "; it is left out with its requirement",
                                     Channel);
                continue;
            }
            // Both lists grow in the same pass, so a kept id stays beside its own requirement.
            keptIds.push_back(id);
            keptRequirements.push_back(requirements[i]);
        }
        ids = std::move(keptIds);
        requirements = std::move(keptRequirements);
    }
}

// Without levels given at construction the lookup is repeated on each call, so a service
// registered later is still picked up.
std::shared_ptr<const IPlayerLevels> DnaResearchService::Levels() const
{
    return levels_ ? levels_ : GameServices::GetService<IPlayerLevels>();
}

bool DnaResearchService::IsDnaResearchEnabled() const
{
    auto levels = Levels();
    // With no levels to ask, the feature counts as open, which matches the activation level of 1
    // given below.
    return !levels || levels->GetCurrentLevel() >= levels->GetFeatureUnlockLevel(FeatureId);
}

int DnaResearchService::GetDnaResearchActivationLevel() const
{
    auto levels = Levels();
    return levels ? levels->GetFeatureUnlockLevel(FeatureId) : 1;
}

// Builds the step list on first use. Owned steps move to the front while requirements keep their
// places, so a step's threshold and price depend on its position. With steps A, B, C needing 10,
// 20, 30 and C already owned, the order is C, A, B with thresholds 10, 30, 60, and C now takes the
// first requirement. The returned reference stays valid, since std::map does not move its entries
// and none is erased.
const DnaResearchService::Timeline& DnaResearchService::TimelineOf(int32_t dinoId) const
{
    // A purchase made after this point does not reorder the list, so positions, thresholds and
    // prices hold still for the callers.
    auto cached = timelines_.find(dinoId);
    if (cached != timelines_.end())
        return cached->second;
    Timeline timeline;
    auto entry = config_.DinoDnaResearchConfigDict.find(dinoId);
    if (entry != config_.DinoDnaResearchConfigDict.end())
    {
        const auto& ids = entry->second.UpgradesPriority;
        // Two passes over the same ids, owned and then not owned, keep timeline order within each
        // group.
        for (const auto& id : ids)
            if (IsAcquired(dinoId, id))
                timeline.steps.push_back(id);
        for (const auto& id : ids)
            if (!IsAcquired(dinoId, id))
                timeline.steps.push_back(id);
        int threshold = 0;
        for (const auto& requirement : entry->second.DnaUnlockRequirementsArray)
        {
            threshold += requirement.DnaNeeded;
            timeline.thresholds.push_back(threshold);
            timeline.costs.push_back(requirement);
        }
    }
    return timelines_.emplace(dinoId, std::move(timeline)).first->second;
}

int DnaResearchService::PositionOf(const Timeline& timeline, const std::string& upgradeId) const
{
    // Pruning removed repeated ids, so the first match is the only one.
    auto found = std::find(timeline.steps.begin(), timeline.steps.end(), upgradeId);
    return found == timeline.steps.end() ? -1 : static_cast<int>(found - timeline.steps.begin());
}

bool DnaResearchService::IsAcquired(int32_t dinoId, const std::string& upgradeId) const
{
    return upgrades_->IsUpgradeAcquired(dinoId, upgradeId);
}

int DnaResearchService::GetCurrentDna(int32_t dinoId) const
{
    return save_->GetDna(dinoId);
}

int DnaResearchService::GetMaxDna(int32_t dinoId) const
{
    const Timeline& timeline = TimelineOf(dinoId);
    return timeline.thresholds.empty() ? 0 : timeline.thresholds.back();
}

bool DnaResearchService::HasMaxDna(int32_t dinoId) const
{
    // A dinosaur without steps has a maximum of 0 and therefore counts as full, which makes AddDna
    // ignore it.
    return GetCurrentDna(dinoId) >= GetMaxDna(dinoId);
}

bool DnaResearchService::DnaAmountWillMaxOutResearch(int32_t dinoId, int givenDnaAmount) const
{
    // Added in 64 bits so that a very large preview cannot wrap round to a negative sum.
    return static_cast<int64_t>(GetCurrentDna(dinoId)) + givenDnaAmount >= GetMaxDna(dinoId);
}

int DnaResearchService::GetDnaValue(Inventory::FossilRarity fossilQuality, bool isNewFossil) const
{
    // Only looks the amount up; no total changes until a caller passes it to AddDna.
    switch (fossilQuality)
    {
    case Inventory::FossilRarity::POOR:
        return isNewFossil ? config_.NewFossil1StarDnaAmount : config_.RepeatedFossil1StarDnaAmount;
    case Inventory::FossilRarity::AVERAGE:
        return isNewFossil ? config_.NewFossil2StarDnaAmount : config_.RepeatedFossil2StarDnaAmount;
    case Inventory::FossilRarity::SUPERB:
        return isNewFossil ? config_.NewFossil3StarDnaAmount : config_.RepeatedFossil3StarDnaAmount;
    default:
        return 0;
    }
}

// Splits a gain by whether it fills the meter. With a maximum of 60 and a total of 50, a gain of
// 20 is stored as 60 through SetDna, while a gain of 5 is added as it is.
void DnaResearchService::AddDna(int32_t dinoId, int amount)
{
    if (amount <= 0 || HasMaxDna(dinoId) || !IsDnaResearchEnabled())
        return;
    // Read before the save changes, because the report needs the old total to tell which
    // thresholds were crossed.
    const int from = GetCurrentDna(dinoId);
    const int max = GetMaxDna(dinoId);
    if (static_cast<int64_t>(from) + amount >= max)
    {
        // SetDna raises OnDnaAmountChanged and reports the thresholds itself, so only the quest
        // event is left to raise here.
        SetDna(dinoId, max);
        // A gain that fills the meter counts for the quests like any other.
        RaiseQuestProgress();
        return;
    }
    save_->AddDna(dinoId, amount);
    RaiseQuestProgress();
    OnDnaAmountChanged.Invoke();
    // The sum fits an int, since the 64-bit test above has shown it to be below the maximum.
    ReportNewlyReached(dinoId, from, from + amount);
}

// Unlike AddDna, it checks neither the player's level nor a full meter, raises no quest event, and
// can lower the total.
void DnaResearchService::SetDna(int32_t dinoId, int value)
{
    const int from = GetCurrentDna(dinoId);
    // std::clamp requires an upper bound no lower than the lower one, hence the inner max. With a
    // maximum of 60, 75 is stored as 60 and -5 as 0.
    const int stored = std::clamp(value, 0, std::max(0, GetMaxDna(dinoId)));
    // Stored before the event, so a listener that asks for the current DNA gets the new total.
    save_->SetDna(dinoId, stored);
    OnDnaAmountChanged.Invoke();
    ReportNewlyReached(dinoId, from, stored);
}

// Sends one event for each threshold above from and up to and including to. Going from 10 to 30
// past thresholds 10, 30, 60 reports only the step at 30. A lowered total reports nothing, but
// climbing back over a threshold reports it again.
void DnaResearchService::ReportNewlyReached(int32_t dinoId, int from, int to) const
{
    const Timeline& timeline = TimelineOf(dinoId);
    for (size_t i = 0; i < timeline.steps.size(); ++i)
    {
        const int threshold = timeline.thresholds[i];
        // Thresholds are running sums, so with no negative need the ones after this are at least
        // as high.
        if (threshold > to)
            break;
        if (threshold > from)
            analytics_.SendResearchUnlockedEvent(dinoId, timeline.steps[i]);
    }
}

void DnaResearchService::RaiseQuestProgress() const
{
    // Without a registered quest receiver the gain still counts and the event is dropped.
    if (auto quests = GameServices::GetService<IQuestProgressEvents>())
        quests->Raise(QuestProgressEventAddress);
}

const std::vector<std::string>& DnaResearchService::GetSortedUpgradeList(int32_t dinoId) const
{
    return TimelineOf(dinoId).steps;
}

int DnaResearchService::GetDnaNeeded(int32_t dinoId, const std::string& upgradeId) const
{
    const Timeline& timeline = TimelineOf(dinoId);
    int position = PositionOf(timeline, upgradeId);
    if (position < 0)
        throw std::invalid_argument("There is no upgrade '" + upgradeId + "' for DinoId " + std::to_string(dinoId) +
                                    " (Parameter 'upgradeId')");
    // A position found in steps also fits thresholds, because pruning left one requirement per id.
    return timeline.thresholds[static_cast<size_t>(position)];
}

std::optional<CreditAmount> DnaResearchService::GetPurchaseCost(int32_t dinoId, const std::string& upgradeId) const
{
    const Timeline& timeline = TimelineOf(dinoId);
    int position = PositionOf(timeline, upgradeId);
    if (position < 0)
        return std::nullopt;
    const auto& cost = timeline.costs[static_cast<size_t>(position)];
    return CreditAmount(cost.CurrencyType, cost.PurchaseCost);
}

int DnaResearchService::GetUpgradeLevel(int32_t dinoId, const std::string& upgradeId) const
{
    // The -1 of an absent step becomes 0, so 0 cannot be mistaken for the first step, which is 1.
    return PositionOf(TimelineOf(dinoId), upgradeId) + 1;
}

DnaResearchService::ReachStatus DnaResearchService::GetUpgradeReachStatus(int32_t dinoId,
                                                                          const std::string& upgradeId) const
{
    return GetCurrentDna(dinoId) >= GetDnaNeeded(dinoId, upgradeId) ? ReachStatus::REACHED : ReachStatus::NOT_REACHED;
}

DnaResearchService::AcquisitionStatus
DnaResearchService::GetUpgradeAcquisitionStatus(int32_t dinoId, const std::string& upgradeId) const
{
    // Ownership is asked first, so an owned step stays ACQUIRED even when the total lies below its
    // threshold.
    if (IsAcquired(dinoId, upgradeId))
        return AcquisitionStatus::ACQUIRED;
    // Steps open one at a time: with thresholds 10, 30, 60, a total of 35 and nothing owned, the
    // first is ACQUIRABLE, while the second is reached but LOCKED until the first is acquired.
    if (GetUpgradeReachStatus(dinoId, upgradeId) == ReachStatus::REACHED &&
        IsPreviousUpgradeAcquired(dinoId, upgradeId))
        return AcquisitionStatus::ACQUIRABLE;
    return AcquisitionStatus::LOCKED;
}

// An id outside the list has no predecessor either and gives true, so this answer alone does not
// show that the step exists.
bool DnaResearchService::IsPreviousUpgradeAcquired(int32_t dinoId, const std::string& upgradeId) const
{
    std::optional<std::string> previous = GetPreviousUpgrade(dinoId, upgradeId);
    return !previous || IsAcquired(dinoId, *previous);
}

std::optional<std::string> DnaResearchService::GetPreviousUpgrade(int32_t dinoId, const std::string& upgradeId) const
{
    const Timeline& timeline = TimelineOf(dinoId);
    int position = PositionOf(timeline, upgradeId);
    if (position <= 0)
        return std::nullopt;
    return timeline.steps[static_cast<size_t>(position - 1)];
}

bool DnaResearchService::HasAnyAcquirableUpgrades(int32_t dinoId) const
{
    // The ids come from the list itself, so the threshold lookup behind the status does not throw.
    for (const auto& id : GetSortedUpgradeList(dinoId))
        if (GetUpgradeAcquisitionStatus(dinoId, id) == AcquisitionStatus::ACQUIRABLE)
            return true;
    return false;
}

std::optional<std::string> DnaResearchService::GetLastReachedUpgradeId(int32_t dinoId) const
{
    const auto& steps = GetSortedUpgradeList(dinoId);
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (GetUpgradeReachStatus(dinoId, *it) == ReachStatus::REACHED)
            return *it;
    return std::nullopt;
}

std::optional<std::string> DnaResearchService::GetLastAcquiredUpgradeId(int32_t dinoId) const
{
    const auto& steps = GetSortedUpgradeList(dinoId);
    // Gaps do not stop the scan: with only the first and third steps owned, the third is returned.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (IsAcquired(dinoId, *it))
            return *it;
    return std::nullopt;
}

bool DnaResearchService::TryGetNextNotReachedUpgradeId(int32_t dinoId, std::optional<std::string>& upgradeId) const
{
    upgradeId.reset();
    for (const auto& id : GetSortedUpgradeList(dinoId))
    {
        // Set before the test, so that a loop that runs out leaves the last step in upgradeId
        // beside the false result.
        upgradeId = id;
        if (GetUpgradeReachStatus(dinoId, id) == ReachStatus::NOT_REACHED)
            return true;
    }
    return false;
}

bool DnaResearchService::TryGetNextNotAcquiredUpgradeId(int32_t dinoId, std::optional<std::string>& upgradeId) const
{
    upgradeId.reset();
    for (const auto& id : GetSortedUpgradeList(dinoId))
    {
        upgradeId = id;
        if (!IsAcquired(dinoId, id))
            return true;
    }
    return false;
}

// Gives the fraction of the way between two thresholds. From 10 to 30 with a total of 15 and a
// preview of 5, it is (20 - 10) / (30 - 10) = 0.5.
float DnaResearchService::GetProgressBetweenUpgrades(int32_t dinoId, const std::optional<std::string>& lastUpgradeId,
                                                     const std::optional<std::string>& nextUpgradeId,
                                                     int dnaPreviewToGain) const
{
    // Returns before any threshold is looked up, since GetDnaNeeded throws for an id it does not
    // find.
    if (!nextUpgradeId || nextUpgradeId->empty())
        return 1;
    const int64_t next = GetDnaNeeded(dinoId, *nextUpgradeId);
    const int64_t last = lastUpgradeId && !lastUpgradeId->empty() ? GetDnaNeeded(dinoId, *lastUpgradeId) : 0;
    const int64_t total = static_cast<int64_t>(GetCurrentDna(dinoId)) + dnaPreviewToGain;
    // A step that needs no DNA of its own is all the way there once its threshold is.
    if (next <= last)
        return total >= next ? 1.0f : 0.0f;
    // The branch above has removed next <= last, so the divisor is positive. A total below last
    // gives a negative fraction, which the clamp turns into 0.
    const double progress = static_cast<double>(total - last) / static_cast<double>(next - last);
    return static_cast<float>(std::clamp(progress, 0.0, 1.0));
}

// Both steps are picked from the stored total; the preview moves only the fraction. With
// thresholds 10, 30, 60, a total of 35 and a preview of 40, the span stays 30 to 60 and the result
// is 1.
float DnaResearchService::GetProgressFromLastReachedToNextNotReached(int32_t dinoId, int dnaPreviewToGain) const
{
    std::optional<std::string> next;
    if (!TryGetNextNotReachedUpgradeId(dinoId, next))
        return 1;
    return GetProgressBetweenUpgrades(dinoId, GetLastReachedUpgradeId(dinoId), next, dnaPreviewToGain);
}

// Reads 1 while a reached step waits to be bought: with thresholds 10, 30, 60, a total of 35 and
// only the first step owned, the span is 10 to 30 and already full.
float DnaResearchService::GetProgressFromLastAcquiredToNextNotAcquired(int32_t dinoId, int dnaPreviewToGain) const
{
    std::optional<std::string> next;
    if (!TryGetNextNotAcquiredUpgradeId(dinoId, next))
        return 1;
    return GetProgressBetweenUpgrades(dinoId, GetLastAcquiredUpgradeId(dinoId), next, dnaPreviewToGain);
}

bool DnaResearchService::PurchaseUpgrade(int32_t dinoId, const std::string& upgradeId)
{
    // Neither the status nor the price is checked here. The event goes out only after the upgrade
    // service has accepted, so a refused purchase leaves no trace in analytics.
    if (!upgrades_->AcquireUpgrade(dinoId, upgradeId))
        return false;
    analytics_.SendResearchBoughtEvent(dinoId, upgradeId);
    return true;
}

std::string DnaResearchService::DinoName(int32_t dinoId) const
{
    // Looked up on each call from the same upgrade service that pruning used, and returned by
    // value.
    auto definition = upgrades_->GetDinoConfig(dinoId);
    return definition ? definition->dinossaurName : std::string();
}

} // namespace Cretavale::Research
