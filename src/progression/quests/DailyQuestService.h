#pragma once

#include "engine/async/Life.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "progression/quests/QuestInterfaces.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace QuillGames
{
class IAnalytics;
class IRemoteConfig;
namespace Persistence
{
class IPersistentData;
}
} // namespace QuillGames

namespace Cretavale::DailyQuest
{

// The remote value "DailyQuest".
struct DailyQuestConfig
{
    int32_t DailyQuestAmountLimit = 0;                            // quests a day
    std::vector<QuillGames::Quests::QuestRewardConfig> PossibleRewards; // candidates for the daily reward
};
void from_json(const nlohmann::json& json, DailyQuestConfig& record);

// "quest_open", "quest_available", "quest_completed", "quest_collected", "quest_collected_all".
class DailyQuestAnalytics
{
public:
    explicit DailyQuestAnalytics(std::shared_ptr<QuillGames::IAnalytics> analytics) : analytics_(std::move(analytics)) {}
    void SendOpen();
    void SendAvailable(const std::string& questId);
    void SendCompleted(const std::string& questId, double timeLeft);
    void SendCollected(const std::string& questId, double timeLeft, const std::string& creditName, int amount);
    void SendCollectedAll(double timeLeft, const std::string& rewardType, int amount);

private:
    std::shared_ptr<QuillGames::IAnalytics> analytics_;
};

// The daily quest cycle over the quests package: from the level that unlocks "Quests" on, a set of quests for the
// current day, one daily reward for collecting them all, the end of the day (the next 00:00 UTC) and which quests'
// rewards were collected. The stored end of day decides everything: a day ends only once the wall clock reaches
// it (checked every second and on every question), so a game closed over midnight starts one new day at its next
// start, and a clock set back keeps the day it has (never a second set for one day). Each reward pays once: the
// service checks before it gives, and records the collection before the reward is given. Main thread only.
class DailyQuestService : public std::enable_shared_from_this<DailyQuestService>
{
public:
    static constexpr const char* LogTag = "DailyQuestService";
    static constexpr const char* TimeLimitKey = "DailyQuestTimeLimit";
    static constexpr const char* RewardKey = "DailyQuestReward";
    static constexpr const char* RewardCollectedKey = "DailyQuestRewardCollected";
    static constexpr const char* QuestsCollectedKey = "DailyQuestQuestsCollected";
    static constexpr int64_t DaySeconds = 86400;

    // Reads "DailyQuest" (a limit below 1 becomes 3; rewards the game cannot give are left out, and with none left
    // the day pays 50 gems, each logged), then unlocks at once or waits for the level-ups.
    static std::shared_ptr<DailyQuestService> Create(std::shared_ptr<QuillGames::Quests::IQuestService> questService,
                                                     std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData,
                                                     QuillGames::IRemoteConfig& remoteConfig,
                                                     std::shared_ptr<QuillGames::IAnalytics> analytics);
    DailyQuestService(std::shared_ptr<QuillGames::Quests::IQuestService> questService,
                      std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData, DailyQuestConfig config,
                      std::shared_ptr<QuillGames::IAnalytics> analytics);
    ~DailyQuestService();
    DailyQuestService(const DailyQuestService&) = delete;
    DailyQuestService& operator=(const DailyQuestService&) = delete;

    int DailyQuestAmountLimit() const { return config_.DailyQuestAmountLimit; }
    bool IsFeatureUnlocked() const;
    bool IsRunning() const { return running_; }

    const std::vector<QuillGames::Quests::QuestPtr>& GetDailyQuests();
    QuillGames::Quests::QuestRewardPtr GetDailyReward();
    // The stored daily reward's id and amount, when there is one.
    std::optional<QuillGames::Quests::QuestRewardConfig> GetDailyRewardConfig() const;
    // One slot per active quest, in their order.
    std::vector<bool> GetCollectedQuests();
    bool IsQuestCollected(int index);
    // Gives the reward of the quest in slot `index` when its objective is complete and it was not collected yet:
    // true when it paid. Sends "quest_collected" and raises OnQuestCollected.
    bool TryCollectQuest(int index);
    int GetQuestsCollectedAmount();
    bool AreAllDailyQuestsCollected();
    bool GetRewardCollected();
    // Gives the daily reward when every quest is collected and the reward was not: true when it paid.
    bool OnDailyQuestCollected();
    // Seconds left of the day (0 once it ended).
    int64_t GetTimeLimitRemaining();
    int64_t GetTimeLimit();
    // "quest_open": the popup shows.
    void SendOpenAnalytics() { analytics_.SendOpen(); }
    // Starts the new day when the stored end has come.
    void CheckDayEnd();

    // Test-build controls.
    int DebugProgress() const { return debugProgress_; }
    void SetDebugProgress(int value);
    bool DebugProgressEnabled = false;
    bool DebugTimeLimit = false;
    QuillGames::Quests::IQuestService& QuestService() { return *questService_; }

    engine::Event<> OnNewDailyQuestStarted;
    engine::Event<> OnDailyQuestProgressChanged;
    engine::Event<> OnDailyQuestTimeLimitReached;
    engine::Event<> OnQuestCollected;

    const engine::LifePtr& Life() const { return life_.Life(); }

private:
    void InitializeIfFeatureIsUnlocked();
    void Initialize();
    void SetupNewDailyQuest();
    void SubscribeCompletion();
    void OnObjectiveCompleted(const std::string& questId);
    void StoreSlots();
    engine::Task<void> WatchDayEnd();

    std::shared_ptr<QuillGames::Quests::IQuestService> questService_;
    std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData_;
    DailyQuestConfig config_;
    DailyQuestAnalytics analytics_;
    std::optional<std::vector<bool>> collectedQuests_;
    QuillGames::Quests::QuestRewardPtr currentReward_;
    int64_t dailyQuestTimeLimit_ = 0;
    int debugProgress_ = 0;
    bool running_ = false;
    bool watching_ = false;
    engine::Subscription levelUpSubscription_;
    engine::LifeOwner life_; // last
};

} // namespace Cretavale::DailyQuest
