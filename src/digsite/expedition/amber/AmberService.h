#pragma once

#include "collection/collections/CollectableAppearanceController.h"
#include "digsite/expedition/amber/AmberCollection.h"
#include "digsite/expedition/amber/AmberConfig.h"
#include "digsite/expedition/amber/AmberRewards.h"
#include "digsite/expedition/amber/AmberSaves.h"
#include "engine/async/Task.h"
#include "lab/LabSeams.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QuillGames
{
class IRemoteConfig;
}
namespace QuillGames::Database
{
class IDatabaseProvider;
}
namespace Cretavale::ProgressionTrack
{
class LevelInfosService;
}
namespace Cretavale::Lab
{
class LabBoxAmber;
}

namespace Cretavale::AmberSystem
{

// Amber in the game: whether it may appear in a digsite being generated (the feature's unlock and the luck
// protection), the remote balance "Amber", and the rewards of an analysed amber box. Registered under its own
// type and as the lab's Lab::IAmberAnalysisRecord by the start. Main thread only.
class AmberService final : public Lab::IAmberAnalysisRecord
{
public:
    static constexpr const char* FeatureId = "Amber";

#if CRETAVALE_DEV_BUILD
    // QA switch: amber is placed in every digsite, and nothing is recorded of it.
    static inline bool forceAmberAppearanceOnDigsites = false;
#endif

    // Loads the appearance row, then the reward-streak row (a failed read fails the task), reads "Amber" from
    // the remote configuration given or registered, and takes the collection given or the game's.
    static engine::Task<std::shared_ptr<AmberService>>
    NewAsync(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
             std::shared_ptr<const ProgressionTrack::LevelInfosService> levelInfosService,
             std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig = nullptr,
             std::shared_ptr<IAmberCollection> collection = nullptr);
    AmberService(AmberConfig config, std::shared_ptr<AmberAppearanceSave> appearanceSave,
                 std::shared_ptr<AmberRewardStreakSave> rewardStreakSave,
                 std::shared_ptr<const ProgressionTrack::LevelInfosService> levelInfosService,
                 std::shared_ptr<IAmberCollection> collection);

    // An amber was analysed once, or the player's level has reached the level table's "Amber".
    bool GetHasUnlockedAmberFeature() const;
    // The luck-protected roll of the digsite's chance (recorded in the appearance row).
    bool TryLuckProtectAmberAppearance(float appearChanceInDigsite);
    // The digsite's entry by its id; null (logged) when "Amber" has none.
    const DigsiteAmberConfig* GetDigsiteAmberConfigFromExpeditionId(int32_t expeditionId) const;

    // Per amber of the box, in order: its DNA, then, while the dinosaur's pose feature is open, parts of one of
    // its poses. Each reward is worked out against what the rewards before it will have given (DNA so far, pose
    // parts so far, the pose streaks so far), so none overflows the research or adds parts to a pose an earlier
    // one completes. Nothing is granted or recorded until a reward is applied. Empty (logged) for a box without
    // ambers or a digsite without an entry.
    std::vector<std::shared_ptr<IAmberReward>> GetRewardsForAmber(const Lab::LabBoxAmber& box);
    std::vector<std::shared_ptr<IAmberReward>> GetRewardsForAmber(int32_t dinoId, int32_t expeditionId, int amberCount);
    // Currency when the research is full (or the DNA given with it fills it), else the digsite's DNA.
    std::shared_ptr<IAmberReward> GetRewardForAlreadyAcquiredCosmetic(int32_t dinoId, int32_t expeditionId,
                                                                      bool receivedDnaThatWillMaxOutResearch);

    bool GetHasAnalyzedAnAmber() const override
    {
        return appearanceSave_->GetHasAnalyzedACollectable();
    }
    void SetHasAnalyzedAnAmber(bool analyzed) override
    {
        appearanceSave_->SetHasAnalyzedACollectable(analyzed);
    }

    std::optional<std::string> GetLastCosmeticRewardId() const
    {
        return rewardStreakSave_->GetLastCosmeticRewardId();
    }
    int GetSameCosmeticReceivedStreak() const
    {
        return rewardStreakSave_->GetSameCosmeticReceivedStreak();
    }
    int GetNewCosmeticReceivedStreak() const
    {
        return rewardStreakSave_->GetNewCosmeticReceivedStreak();
    }
    int GetRepeatedCosmeticReceivedStreak() const
    {
        return rewardStreakSave_->GetRepeatedCosmeticReceivedStreak();
    }
    void RegisterCosmeticRewardReceived(const std::string& cosmeticId, bool wasRepeated)
    {
        rewardStreakSave_->RegisterRewardReceived(cosmeticId, wasRepeated);
    }

    const AmberConfig& Config() const
    {
        return config_;
    }
    const std::shared_ptr<IAmberCollection>& Collection() const
    {
        return collection_;
    }
    // The appearance row, for the dig to put its streaks back when a "yes" placed nothing.
    AmberAppearanceSave& AppearanceSave() const
    {
        return *appearanceSave_;
    }

private:
    struct Projection;
    std::shared_ptr<IAmberReward> MakeDna(int32_t dinoId, const DigsiteAmberConfig& entry, Projection& projection);
    std::shared_ptr<IAmberReward> MakeAlreadyAcquired(int32_t dinoId, const DigsiteAmberConfig& entry, bool maxedOut,
                                                      Projection& projection);
    std::shared_ptr<IAmberReward> MakeCosmetic(int32_t dinoId, const DigsiteAmberConfig& entry, bool maxedOut,
                                               Projection& projection);
    Projection Project(int32_t dinoId) const;

    AmberConfig config_;
    std::shared_ptr<AmberAppearanceSave> appearanceSave_;
    std::shared_ptr<AmberRewardStreakSave> rewardStreakSave_;
    std::shared_ptr<const ProgressionTrack::LevelInfosService> levelInfos_;
    std::shared_ptr<IAmberCollection> collection_;
    Digsite::Collectables::CollectableAppearanceController appearance_;
};

} // namespace Cretavale::AmberSystem
