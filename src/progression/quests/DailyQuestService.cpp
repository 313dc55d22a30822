/*
 * Runs the daily quests from unlock to payout. Create reads the settings and either starts the
 * cycle or leaves a level-up subscription that tries again. From then on control comes from two
 * sides, the one-second loop and the callers, and CheckDayEnd stands in front of both, so that a
 * finished day is replaced before its quests are listed or paid. The day lives in persistent data
 * under four keys, with copies of the end time, the slots and the reward object in memory;
 * SetupNewDailyQuest replaces all of them together. Objectives report completion through handlers,
 * while collecting is a separate step made by the caller.
 */
#include "progression/quests/DailyQuestService.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "framework/epoch-time/Epoch.h"
#include "persistent-data/IPersistentData.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelFeatures.h"
#include "progression/levels/LevelInfosService.h"
#include "progression/quests/QuestProviders.h"
#include "services/analytics/IAnalytics.h"
#include "services/remote-config/IRemoteConfig.h"

#include <algorithm>

namespace Cretavale::DailyQuest
{

using QuillGames::AnalyticsParameter;
using QuillGames::EpochTime::Epoch;
using QuillGames::Quests::QuestPtr;
using QuillGames::Quests::QuestRewardConfig;
using QuillGames::Quests::QuestRewardPtr;
using ProgressionTrack::ExperienceManager;

namespace
{
constexpr int32_t FallbackAmountLimit = 3;
const QuestRewardConfig FallbackReward{"HARD", 50};

// A missing or null key leaves the field at its default, so a partial remote value is still
// usable. A value of the wrong type makes get_to throw.
template <class T> void Read(const nlohmann::json& json, const char* key, T& field)
{
    if (auto it = json.find(key); it != json.end() && !it->is_null())
        it->get_to(field);
}

// A reward counts as buildable only if the provider returns an object: a null result and an
// invalid_argument both mean no, and other exceptions pass through.
bool Buildable(const QuestRewardConfig& config)
{
    try
    {
        return QuestRewardProvider::GetRewardFromConfig(config) != nullptr;
    }
    catch (const std::invalid_argument&)
    {
        return false;
    }
}
} // namespace

void from_json(const nlohmann::json& json, DailyQuestConfig& record)
{
    Read(json, "DailyQuestAmountLimit", record.DailyQuestAmountLimit);
    Read(json, "PossibleRewards", record.PossibleRewards);
}

// ---- analytics ----

void DailyQuestAnalytics::SendOpen()
{
    // Without an analytics service the events are dropped silently, here and in the other senders,
    // so the callers need no check of their own.
    if (analytics_)
        analytics_->SendEvent("quest_open", {});
}

void DailyQuestAnalytics::SendAvailable(const std::string& questId)
{
    if (analytics_)
        analytics_->SendEvent("quest_available", {AnalyticsParameter("quest_id", questId)});
}

void DailyQuestAnalytics::SendCompleted(const std::string& questId, double timeLeft)
{
    if (analytics_)
        analytics_->SendEvent("quest_completed",
                              {AnalyticsParameter("quest_id", questId), AnalyticsParameter("time_left", timeLeft)});
}

void DailyQuestAnalytics::SendCollected(const std::string& questId, double timeLeft, const std::string& creditName,
                                        int amount)
{
    if (analytics_)
        analytics_->SendEvent("quest_collected",
                              {AnalyticsParameter("quest_id", questId), AnalyticsParameter("time_left", timeLeft),
                               AnalyticsParameter("currency_type", creditName),
                               AnalyticsParameter("currency_qty", amount)});
}

void DailyQuestAnalytics::SendCollectedAll(double timeLeft, const std::string& rewardType, int amount)
{
    if (analytics_)
        analytics_->SendEvent("quest_collected_all",
                              {AnalyticsParameter("time_left", timeLeft), AnalyticsParameter("reward_type", rewardType),
                               AnalyticsParameter("reward_qty", amount)});
}

// ---- the service ----

std::shared_ptr<DailyQuestService>
DailyQuestService::Create(std::shared_ptr<QuillGames::Quests::IQuestService> questService,
                          std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData,
                          QuillGames::IRemoteConfig& remoteConfig, std::shared_ptr<QuillGames::IAnalytics> analytics)
{
    DailyQuestConfig config;
    try
    {
        // An absent value and an unreadable one end the same way, with a default config of limit 0
        // and no rewards, which the constructor then turns into 3 quests and the fallback reward.
        config = remoteConfig.GetValue<DailyQuestConfig>("DailyQuest").value_or(DailyQuestConfig{});
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(std::string("The remote value \"DailyQuest\" cannot be read: ") + error.what(), LogTag);
    }
    auto service = std::make_shared<DailyQuestService>(std::move(questService), std::move(persistentData),
                                                       std::move(config), std::move(analytics));
    // This cannot move into the constructor: weak_from_this gives an empty pointer until
    // make_shared has finished, and the subscriptions made here would then never reach the
    // service.
    service->InitializeIfFeatureIsUnlocked();
    return service;
}

DailyQuestService::DailyQuestService(std::shared_ptr<QuillGames::Quests::IQuestService> questService,
                                     std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData,
                                     DailyQuestConfig config, std::shared_ptr<QuillGames::IAnalytics> analytics)
    : questService_(std::move(questService)), persistentData_(std::move(persistentData)), config_(std::move(config)),
      analytics_(std::move(analytics))
{
    // A day without quests or without a reward would be a day the player cannot finish.
    if (config_.DailyQuestAmountLimit < 1)
    {
        engine::Log::Error("\"DailyQuest\" asks for " + std::to_string(config_.DailyQuestAmountLimit) +
                               " quests a day; " + std::to_string(FallbackAmountLimit) + " are given",
                           LogTag);
        config_.DailyQuestAmountLimit = FallbackAmountLimit;
    }
    // Filtering once here lets the later random draws take any entry without checking it, and the
    // fallback below keeps the list from being empty, which the draws rely on for a valid index.
    std::erase_if(config_.PossibleRewards, [](const QuestRewardConfig& reward) { return !Buildable(reward); });
    if (config_.PossibleRewards.empty())
    {
        engine::Log::Error("\"DailyQuest\" has no daily reward the game can give; the day pays 50 HARD", LogTag);
        config_.PossibleRewards.push_back(FallbackReward);
    }
}

// The quest service is shared and can outlive this object, so the handlers placed on its
// objectives are taken off again.
DailyQuestService::~DailyQuestService()
{
    life_.End();
    if (questService_)
        for (const auto& quest : questService_->ActiveQuests())
            if (quest->Objective())
                quest->Objective()->OnQuestCompleted() = nullptr;
}

// A missing level table or an error while asking for the level counts as locked, so the service
// then waits for the next level-up instead of failing.
bool DailyQuestService::IsFeatureUnlocked() const
{
    auto levels = ServiceLocator::GameServices::GetService<ProgressionTrack::LevelInfosService>();
    if (!levels)
        return false;
    try
    {
        return ExperienceManager::Instance()->GetCurrentLevel() >=
               levels->GetFeatureUnlockLevel(ProgressionTrack::FeatureIds::Quests);
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(std::string("The level of the daily quests is unknown: ") + error.what(), LogTag);
        return false;
    }
}

void DailyQuestService::InitializeIfFeatureIsUnlocked()
{
    // Dropped first because this method also runs from the level-up handler: each pass leaves
    // either no subscription, once unlocked, or exactly one new one.
    levelUpSubscription_.Reset();
    if (IsFeatureUnlocked())
    {
        Initialize();
        return;
    }
    // The handler holds a weak pointer, so a waiting subscription does not keep the service alive.
    std::weak_ptr<DailyQuestService> self = weak_from_this();
    levelUpSubscription_ = ExperienceManager::Instance()->OnLevelUp.Subscribe(
        [self]
        {
            if (auto service = self.lock())
                service->InitializeIfFeatureIsUnlocked();
        });
}

void DailyQuestService::Initialize()
{
    // Set before anything else, since CheckDayEnd does nothing while this is false.
    running_ = true;
    const bool noQuests = !questService_->HasActiveQuests() || questService_->ActiveQuests().empty();
    // A player without a stored end time has a limit of 0, so nothing remains and a first day
    // starts here. A day still under way keeps its quests and only needs its handlers again, as
    // those are not stored.
    if (noQuests || GetTimeLimitRemaining() <= 0)
        SetupNewDailyQuest();
    else
        SubscribeCompletion();
    // Guards against a second loop, which would check the day twice a second.
    if (!watching_)
    {
        watching_ = true;
        WatchDayEnd().Forget();
    }
}

engine::Task<void> DailyQuestService::WatchDayEnd()
{
    // Wall-clock time, not frame time: a day also ends while frames were held (paused, scaled).
    for (;;)
    {
        co_await engine::RealDelay(1);
        CheckDayEnd();
    }
}

// Does nothing before the unlock, so callers may ask at any time without starting a day for a
// player who has no quests yet.
void DailyQuestService::CheckDayEnd()
{
    if (!running_ || GetTimeLimitRemaining() > 0)
        return;
    OnDailyQuestTimeLimitReached.Invoke();
    SetupNewDailyQuest();
}

void DailyQuestService::SetupNewDailyQuest()
{
    // The end of day goes last: a new day interrupted before it is started again at the next start.
    std::vector<QuestPtr> picked = questService_->PickNewActiveQuestsAndStartTracking(config_.DailyQuestAmountLimit);
    // Sized by what was really picked, which can be fewer than the limit: with a limit of 3 and
    // two quests picked there are two slots, and collecting both completes the day.
    collectedQuests_ = std::vector<bool>(picked.size(), false);
    StoreSlots();
    for (const auto& quest : picked)
        analytics_.SendAvailable(quest->Id());

    const auto& rewards = config_.PossibleRewards;
    const QuestRewardConfig& reward =
        rewards[static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int32_t>(rewards.size())))];
    // The config is stored as well as built, because the object in currentReward_ is gone after a
    // restart and GetDailyReward rebuilds it from this value.
    persistentData_->SetValue(RewardKey, reward);
    currentReward_ = QuestRewardProvider::GetRewardFromConfig(reward);

    const int64_t now = Epoch::Now();
    // Seconds since 00:00 UTC. The second modulo keeps the result in 0 to 86399 for negative times
    // too: -1 % 86400 is -1, which becomes 86399. At 01:00 it is 3600, leaving a span of 82800; at
    // exactly midnight it is 0 and the day gets its full 86400.
    const int64_t intoDay = ((now % DaySeconds) + DaySeconds) % DaySeconds;
    const int64_t span = DebugTimeLimit ? 60 : DaySeconds - intoDay;
    persistentData_->SetValue(RewardCollectedKey, false);
    debugProgress_ = 0;
    dailyQuestTimeLimit_ = now + span;
    engine::Log::Info("SetNewTimeLimit | timeLimit: " + Epoch::ToDateTimeUtc(dailyQuestTimeLimit_).ToString(), LogTag);
    persistentData_->SetValue(TimeLimitKey, dailyQuestTimeLimit_);

    SubscribeCompletion();
    // Raised last, so listeners that read the quests, the reward or the time left find the new day
    // complete.
    OnNewDailyQuestStarted.Invoke();
}

// Assigning replaces the previous handler, so calling this again still leaves one per objective.
// The weak pointer avoids a cycle, as this service owns the quest service whose quests hold these
// handlers.
void DailyQuestService::SubscribeCompletion()
{
    std::weak_ptr<DailyQuestService> self = weak_from_this();
    for (const auto& quest : questService_->ActiveQuests())
        if (quest->Objective())
            quest->Objective()->OnQuestCompleted() = [self](const std::string& questId)
            {
                if (auto service = self.lock())
                    service->OnObjectiveCompleted(questId);
            };
}

// The handler is removed at the first report, so a quest sends "quest_completed" once per
// subscription. Nothing is paid here; that waits for TryCollectQuest.
void DailyQuestService::OnObjectiveCompleted(const std::string& questId)
{
    for (const auto& quest : questService_->ActiveQuests())
        if (quest->Id() == questId && quest->Objective())
            quest->Objective()->OnQuestCompleted() = nullptr;
    analytics_.SendCompleted(questId, static_cast<double>(GetTimeLimitRemaining()));
    OnDailyQuestProgressChanged.Invoke();
}

const std::vector<QuestPtr>& DailyQuestService::GetDailyQuests()
{
    CheckDayEnd();
    if (running_ && !questService_->HasActiveQuests())
        questService_->PickNewActiveQuestsAndStartTracking(config_.DailyQuestAmountLimit);
    return questService_->ActiveQuests();
}

std::optional<QuestRewardConfig> DailyQuestService::GetDailyRewardConfig() const
{
    QuestRewardConfig stored;
    if (persistentData_->TryGetValue(RewardKey, stored))
        return stored;
    return std::nullopt;
}

// Looks in three places in turn: the object in memory, the stored config, and finally a new random
// draw, which is stored so that later calls and restarts give the same reward.
QuestRewardPtr DailyQuestService::GetDailyReward()
{
    if (currentReward_)
        return currentReward_;
    if (auto stored = GetDailyRewardConfig())
    {
        try
        {
            currentReward_ = QuestRewardProvider::GetRewardFromConfig(*stored);
            return currentReward_;
        }
        catch (const std::invalid_argument&)
        {
            // Logged by the provider; a reward the game can give is chosen instead.
        }
    }
    const auto& rewards = config_.PossibleRewards;
    const QuestRewardConfig& reward =
        rewards[static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int32_t>(rewards.size())))];
    persistentData_->SetValue(RewardKey, reward);
    currentReward_ = QuestRewardProvider::GetRewardFromConfig(reward);
    return currentReward_;
}

// Loads the slots on first use and fits them to the quests. With three active quests, a stored
// {true} becomes {true, false, false}, and five stored slots lose their last two. Callers get a
// copy, so changing it records nothing.
std::vector<bool> DailyQuestService::GetCollectedQuests()
{
    if (!collectedQuests_)
    {
        std::vector<bool> stored;
        if (persistentData_->TryGetValue(QuestsCollectedKey, stored))
            collectedQuests_ = std::move(stored);
    }
    // One slot per active quest: a stored array of another length (an earlier limit) is cut or filled up.
    const size_t slots =
        questService_->HasActiveQuests() ? questService_->ActiveQuests().size() : size_t(config_.DailyQuestAmountLimit);
    if (!collectedQuests_ || collectedQuests_->size() != slots)
    {
        std::vector<bool> resized = collectedQuests_.value_or(std::vector<bool>{});
        resized.resize(slots, false);
        collectedQuests_ = std::move(resized);
        StoreSlots();
    }
    return *collectedQuests_;
}

bool DailyQuestService::IsQuestCollected(int index)
{
    std::vector<bool> slots = GetCollectedQuests();
    return index >= 0 && static_cast<size_t>(index) < slots.size() && slots[static_cast<size_t>(index)];
}

void DailyQuestService::StoreSlots()
{
    if (collectedQuests_)
        persistentData_->SetValue(QuestsCollectedKey, *collectedQuests_);
}

// The day is checked before the slots are read, since a new day replaces both slots and quests and
// the index then refers to the new set. The index is held against both lists because, with no
// active quests, the slots are sized by the limit and can outnumber the quests.
bool DailyQuestService::TryCollectQuest(int index)
{
    CheckDayEnd();
    std::vector<bool> slots = GetCollectedQuests();
    const auto& quests = questService_->ActiveQuests();
    if (index < 0 || static_cast<size_t>(index) >= slots.size() || static_cast<size_t>(index) >= quests.size())
        return false;
    const QuestPtr& quest = quests[static_cast<size_t>(index)];
    if (slots[static_cast<size_t>(index)] || !quest->IsQuestObjectiveComplete())
        return false;
    // Recorded before it is given: a second press, or a restart, finds it collected.
    (*collectedQuests_)[static_cast<size_t>(index)] = true;
    StoreSlots();
    // A quest without a reward still counts as collected; the event then carries the default name
    // and amount.
    CreditAmount given;
    if (!quest->Rewards().empty() && quest->Rewards().front())
    {
        quest->Rewards().front()->Give();
        given = QuestRewardProvider::Describe(*quest->Rewards().front());
    }
    analytics_.SendCollected(quest->Id(), static_cast<double>(GetTimeLimitRemaining()), given.Name, given.Amount);
    OnQuestCollected.Invoke();
    return true;
}

int DailyQuestService::GetQuestsCollectedAmount()
{
    if (DebugProgressEnabled)
        return debugProgress_;
    std::vector<bool> slots = GetCollectedQuests();
    return static_cast<int>(std::count(slots.begin(), slots.end(), true));
}

bool DailyQuestService::AreAllDailyQuestsCollected()
{
    if (DebugProgressEnabled)
        return debugProgress_ == config_.DailyQuestAmountLimit;
    std::vector<bool> slots = GetCollectedQuests();
    // The empty case is excluded because all_of is true for an empty range, which would pay the
    // daily reward for no quests at all.
    return !slots.empty() && std::all_of(slots.begin(), slots.end(), [](bool collected) { return collected; });
}

// A missing value is read as not collected and written back as false.
bool DailyQuestService::GetRewardCollected()
{
    bool collected = false;
    if (!persistentData_->TryGetValue(RewardCollectedKey, collected))
        persistentData_->SetValue(RewardCollectedKey, false);
    return collected;
}

// Past the end of the day the check starts a new one with every slot open, so an old day's reward
// cannot be collected late.
bool DailyQuestService::OnDailyQuestCollected()
{
    CheckDayEnd();
    if (!AreAllDailyQuestsCollected() || GetRewardCollected())
        return false;
    // Fetched before the flag is set, so an exception while building the reward does not mark the
    // day as paid. The flag in turn is stored before Give, so a second call finds it set.
    QuestRewardPtr reward = GetDailyReward();
    persistentData_->SetValue(RewardCollectedKey, true);
    if (reward)
        reward->Give();
    if (auto stored = GetDailyRewardConfig())
        analytics_.SendCollectedAll(static_cast<double>(GetTimeLimitRemaining()), stored->RewardId, stored->Amount);
    OnDailyQuestProgressChanged.Invoke();
    return true;
}

int64_t DailyQuestService::GetTimeLimit()
{
    // Zero stands for "not read yet"; while nothing is stored, each call asks the persistent data
    // again.
    if (dailyQuestTimeLimit_ == 0)
        dailyQuestTimeLimit_ = persistentData_->GetValue<int64_t>(TimeLimitKey, 0);
    return dailyQuestTimeLimit_;
}

int64_t DailyQuestService::GetTimeLimitRemaining()
{
    // Never negative: with a limit of 1000 it gives 60 at 940 and 0 at 1100.
    return std::max<int64_t>(0, GetTimeLimit() - Epoch::Now());
}

void DailyQuestService::SetDebugProgress(int value)
{
    // The constructor keeps the limit at 1 or more, so the bounds are valid for clamp. With a
    // limit of 3, a value of 7 becomes 3, which counts as all collected in debug mode.
    debugProgress_ = std::clamp(value, 0, config_.DailyQuestAmountLimit);
    OnDailyQuestProgressChanged.Invoke();
}

} // namespace Cretavale::DailyQuest
