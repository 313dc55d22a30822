/*
 * Decides whether amber is unlocked and may appear, and works out the rewards of an analysed amber
 * box. Rewards are computed against a Projection: a snapshot of DNA, pose parts, acquired poses
 * and streaks that each Make method reads and then advances. This lets a later amber of the same
 * box see what earlier ones will have given, while the collection and the saves stay unchanged.
 * Because of that shared snapshot, the order of the Make calls affects the result.
 */
#include "digsite/expedition/amber/AmberService.h"

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "lab/LabBoxes.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelInfosService.h"
#include "services/remote-config/IRemoteConfig.h"

#include <algorithm>
#include <map>
#include <set>

namespace Cretavale::AmberSystem
{

using ServiceLocator::GameServices;

namespace
{
constexpr const char* kChannel = "amber";

// Equality counts as success, so a probability equal to the drawn value passes.
bool RollChance(float probability)
{
    return probability >= engine::Random::Shared().Value();
}

// Callers pass the size of a non-empty list; a count of 0 would leave no valid index.
size_t UniformIndex(size_t count)
{
    return static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int32_t>(count)));
}
} // namespace

// What the dinosaur will have once the rewards worked out so far are applied.
struct AmberService::Projection
{
    int dna = 0;
    int maxDna = 0;
    std::map<std::string, int> progress;
    std::set<std::string> acquired;
    CosmeticRewardStreaks streaks;

    // A maximum of 0 counts as full, so such a dinosaur gets the currency replacement from the
    // start.
    bool HasMaxDna() const { return dna >= maxDna; }
};

engine::Task<std::shared_ptr<AmberService>>
AmberService::NewAsync(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
                       std::shared_ptr<const ProgressionTrack::LevelInfosService> levelInfosService,
                       std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig,
                       std::shared_ptr<IAmberCollection> collection)
{
    // The provider is copied into both calls because the second load still needs it after the
    // first.
    std::shared_ptr<AmberAppearanceSave> appearance = co_await AmberAppearanceSave::Create(databaseProvider);
    std::shared_ptr<AmberRewardStreakSave> streaks = co_await AmberRewardStreakSave::AsyncInit(databaseProvider);
    if (!remoteConfig)
        remoteConfig = GameServices::GetService<QuillGames::IRemoteConfig>();
    // The balance is read once into a value the service keeps; the remote configuration itself is
    // not passed on.
    AmberConfig config = AmberConfig::Read(remoteConfig.get());
    if (!collection)
        collection = std::make_shared<GameAmberCollection>();
    co_return std::make_shared<AmberService>(std::move(config), std::move(appearance), std::move(streaks),
                                             std::move(levelInfosService), std::move(collection));
}

// appearance_ is built from config_ and appearanceSave_, and members are initialised in
// declaration order, so those two must stay declared before it in the class.
AmberService::AmberService(AmberConfig config, std::shared_ptr<AmberAppearanceSave> appearanceSave,
                           std::shared_ptr<AmberRewardStreakSave> rewardStreakSave,
                           std::shared_ptr<const ProgressionTrack::LevelInfosService> levelInfosService,
                           std::shared_ptr<IAmberCollection> collection)
    : config_(std::move(config)), appearanceSave_(std::move(appearanceSave)),
      rewardStreakSave_(std::move(rewardStreakSave)), levelInfos_(std::move(levelInfosService)),
      collection_(std::move(collection)), appearance_(config_, appearanceSave_)
{
}

bool AmberService::GetHasUnlockedAmberFeature() const
{
    // Checked before the level, so a player who has analysed an amber keeps the feature even below
    // the unlock level or without a level table.
    if (GetHasAnalyzedAnAmber())
        return true;
    if (!levelInfos_)
        return false;
    return ProgressionTrack::ExperienceManager::Instance()->GetCurrentLevel() >=
           levelInfos_->GetFeatureUnlockLevel(FeatureId);
}

bool AmberService::TryLuckProtectAmberAppearance(float appearChanceInDigsite)
{
#if CRETAVALE_DEV_BUILD
    if (forceAmberAppearanceOnDigsites)
        return true;
#endif
    return appearance_.TryLuckProtectCollectableAppearance(appearChanceInDigsite);
}

const DigsiteAmberConfig* AmberService::GetDigsiteAmberConfigFromExpeditionId(int32_t expeditionId) const
{
    const DigsiteAmberConfig* entry = config_.FindDigsite(expeditionId);
    if (!entry)
        engine::Log::Error("[AmberService] \"Amber\" has no entry for digsite " + std::to_string(expeditionId),
                           kChannel);
    return entry;
}

AmberService::Projection AmberService::Project(int32_t dinoId) const
{
    Projection projection;
    projection.dna = collection_->GetCurrentDna(dinoId);
    projection.maxDna = collection_->GetMaxDna(dinoId);
    // A copy of the saved streaks: picks made during the projection advance it without touching
    // the save.
    projection.streaks = rewardStreakSave_->Streaks();
    for (const std::string& pose : collection_->GetPoseCandidates(dinoId))
    {
        projection.progress[pose] = collection_->GetPoseAcquisitionProgress(pose);
        if (collection_->IsPoseAcquired(pose))
            projection.acquired.insert(pose);
    }
    return projection;
}

// Fullness is tested before this DNA is added. With 90 of 100 and an amount of 20, the reward
// carries 20 and no replacement, and the projection stops at 100; the next call then finds the
// research full and attaches currency. The sum is taken in 64 bits so it cannot overflow before
// the cap.
std::shared_ptr<IAmberReward> AmberService::MakeDna(int32_t dinoId, const DigsiteAmberConfig& entry,
                                                    Projection& projection)
{
    std::shared_ptr<IAmberReward> replacement;
    if (projection.HasMaxDna())
        replacement = std::make_shared<AmberRewardCurrency>(collection_, entry.CurrencyTypeWhenRepeated,
                                                            entry.CurrencyAmountWhenRepeated);
    else
        projection.dna = static_cast<int>(
            std::min<int64_t>(projection.maxDna, static_cast<int64_t>(projection.dna) + entry.DnaAmount));
    return std::make_shared<AmberRewardDna>(collection_, dinoId, entry.DnaAmount, std::move(replacement));
}

std::shared_ptr<IAmberReward> AmberService::MakeAlreadyAcquired(int32_t dinoId, const DigsiteAmberConfig& entry,
                                                                bool maxedOut, Projection& projection)
{
    // maxedOut covers DNA the caller has promised but the projection may not include. Past this
    // test the research has room, so the DNA made below carries no replacement of its own.
    if (maxedOut || projection.HasMaxDna())
        return std::make_shared<AmberRewardCurrency>(collection_, entry.CurrencyTypeWhenRepeated,
                                                     entry.CurrencyAmountWhenRepeated);
    return MakeDna(dinoId, entry, projection);
}

std::shared_ptr<IAmberReward> AmberService::MakeCosmetic(int32_t dinoId, const DigsiteAmberConfig& entry, bool maxedOut,
                                                         Projection& projection)
{
    std::vector<std::string> candidates = collection_->GetPoseCandidates(dinoId);
    if (candidates.empty())
    {
        // Only the default and the upgrade's pose: the parts would have nowhere to go.
        engine::Log::Warning("[AmberService] Dinosaur " + std::to_string(dinoId) +
                                 " has no pose amber can give; it gets the already-acquired reward",
                             kChannel);
        return MakeAlreadyAcquired(dinoId, entry, maxedOut, projection);
    }
    const CosmeticRewardStreaks& streaks = projection.streaks;
    // The limit must be exceeded: with a limit of 2, a pose may come three times in a row and is
    // left out of the fourth pick. A single candidate is kept, as there is nothing else to choose.
    if (candidates.size() >= 2 && streaks.lastCosmeticReceivedId &&
        streaks.sameCosmeticReceivedStreak > config_.SameRewardReceivedStreakLimit)
        std::erase(candidates, *streaks.lastCosmeticReceivedId);

    std::vector<std::string> complete;
    std::vector<std::string> incomplete;
    // Sorted by the projection, so a pose that an earlier amber of this box completes already
    // counts as complete here.
    for (const std::string& pose : candidates)
        (projection.acquired.count(pose) ? complete : incomplete).push_back(pose);

    const int limit = config_.SameRewardNoveltyCategoryStreakLimit;
    bool amongComplete;
    // Too long a run of new poses forces a repeat, and too long a run of repeats forces a new one,
    // but only if the list needed has an entry. Otherwise the roll below decides.
    if (!complete.empty() && streaks.newCosmeticReceivedStreak > limit)
        amongComplete = true;
    else if (!incomplete.empty() && streaks.repeatedCosmeticReceivedStreak > limit)
        amongComplete = false;
    else
    {
        // An empty list overrides the roll: without incomplete poses the pick is a repeat, without
        // complete ones it is new. One of the lists has an entry, so the chosen one is never
        // empty.
        const bool repeat = RollChance(config_.RepeatedCosmeticProbability) || incomplete.empty();
        amongComplete = !complete.empty() && repeat;
    }

    std::string chosen;
    if (amongComplete)
        chosen = complete[UniformIndex(complete.size())];
    else if (incomplete.size() == 1)
        chosen = incomplete.front();
    else
    {
        // Finds the pose with the most parts; the strict comparison keeps the first on a tie. For
        // parts 5, 8, 8 it is index 1, and if the roll below fails, the pick is evenly between
        // indexes 0 and 2.
        size_t most = 0;
        for (size_t i = 1; i < incomplete.size(); ++i)
            if (projection.progress[incomplete[i]] > projection.progress[incomplete[most]])
                most = i;
        if (RollChance(config_.MostCompletedCosmeticProbability))
            chosen = incomplete[most];
        else
        {
            // At least two poses are incomplete here, so one remains after the erase.
            std::vector<std::string> others = incomplete;
            others.erase(others.begin() + static_cast<std::ptrdiff_t>(most));
            chosen = others[UniformIndex(others.size())];
        }
    }
    // Must follow all the streak checks above, since streaks refers to this same object, and it
    // must come before chosen is moved into the reward.
    projection.streaks.RegisterRewardReceived(chosen, amongComplete);

    std::shared_ptr<IAmberReward> replacement;
    // Only a pose already complete gets a replacement, and if that is DNA, it counts in the
    // projection for the next amber.
    if (projection.acquired.count(chosen))
        replacement = MakeAlreadyAcquired(dinoId, entry, maxedOut, projection);
    else
    {
        int& parts = projection.progress[chosen];
        parts = static_cast<int>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(parts) + entry.CosmeticPartsAmount));
        // With 8 parts, 3 more and 10 required, the pose reaches 11 and counts as acquired for the
        // next amber. Without a required count it is never marked here.
        if (auto required = collection_->GetPosePartsRequired(dinoId, chosen); required && parts >= *required)
            projection.acquired.insert(chosen);
    }
    return std::make_shared<AmberRewardCosmeticParts>(collection_, rewardStreakSave_, dinoId, entry.DigsiteId,
                                                      std::move(chosen), amongComplete, entry.CosmeticPartsAmount,
                                                      maxedOut, std::move(replacement));
}

std::vector<std::shared_ptr<IAmberReward>> AmberService::GetRewardsForAmber(const Lab::LabBoxAmber& box)
{
    if (box.Ambers().empty() || !box.Ambers().front())
    {
        engine::Log::Error("[AmberService] The amber box " + std::to_string(box.Id()) + " holds no amber", kChannel);
        return {};
    }
    // The first amber's dinosaur stands for the whole box; the others only add to the count.
    return GetRewardsForAmber(box.Ambers().front()->DinosaurId(), box.OriginalExpeditionId(),
                              static_cast<int>(box.Ambers().size()));
}

std::vector<std::shared_ptr<IAmberReward>> AmberService::GetRewardsForAmber(int32_t dinoId, int32_t expeditionId,
                                                                            int amberCount)
{
    std::vector<std::shared_ptr<IAmberReward>> rewards;
    const DigsiteAmberConfig* entry = GetDigsiteAmberConfigFromExpeditionId(expeditionId);
    if (!entry)
        return rewards;
    Projection projection = Project(dinoId);
    const bool poses = collection_->IsPoseFeatureAvailable(dinoId);
    for (int amber = 0; amber < amberCount; ++amber)
    {
        // DNA comes first because the pose reward depends on it: if it fills the research, a
        // repeated pose in the same amber is replaced by currency, not more DNA. Two ambers with
        // poses open give DNA, parts, DNA, parts.
        rewards.push_back(MakeDna(dinoId, *entry, projection));
        if (poses)
        {
            // The DNA of this same amber fills the research.
            const bool maxedOut = projection.HasMaxDna();
            rewards.push_back(MakeCosmetic(dinoId, *entry, maxedOut, projection));
        }
    }
    return rewards;
}

std::shared_ptr<IAmberReward> AmberService::GetRewardForAlreadyAcquiredCosmetic(int32_t dinoId, int32_t expeditionId,
                                                                                bool receivedDnaThatWillMaxOutResearch)
{
    const DigsiteAmberConfig* entry = GetDigsiteAmberConfigFromExpeditionId(expeditionId);
    if (!entry)
        return nullptr;
    // A fresh snapshot, used for this one reward and dropped. It lacks DNA not yet applied, which
    // is why the caller passes the flag.
    Projection projection = Project(dinoId);
    return MakeAlreadyAcquired(dinoId, *entry, receivedDnaThatWillMaxOutResearch, projection);
}

} // namespace Cretavale::AmberSystem
