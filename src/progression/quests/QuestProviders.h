#pragma once

#include "economy/game-credits/CreditAmount.h"
#include "progression/quests/QuestInterfaces.h"
#include "progression/quests/QuestProgressEvent.h"

#include <map>
#include <memory>
#include <string>

namespace Cretavale::DailyQuest
{

// The progress events the game raises, by objective kind.
struct QuestEventAddresses
{
    static constexpr const char* CollectedNewFossil = "QuestsProgressEvents/CollectedNewFossilProgressEvent";
    static constexpr const char* CollectedOldFossil = "QuestsProgressEvents/CollectedOldFossilProgressEvent";
    static constexpr const char* CollectedAmber = "QuestsProgressEvents/CollectedAmberProgressEvent";
    static constexpr const char* DnaAcquire = "QuestsProgressEvents/DnaAcquireProgressEvent";
    static constexpr const char* OpenLabBox = "QuestsProgressEvents/OpenLabBoxProgressEvent";
    static constexpr const char* RadarUse = "QuestsProgressEvents/RadarUseProgressEvent";
    static constexpr const char* AdWatchedVisitorBoost = "QuestsProgressEvents/AdWatchedVisitorBoostProgressEvent";
    static constexpr const char* AdWatchedFamousVisitor = "QuestsProgressEvents/AdWatchedFamousVisitorProgressEvent";
    static constexpr const char* AdWatchedHurryLab = "QuestsProgressEvents/AdWatchedHurryLabProgressEvent";
    static constexpr const char* MuseumSafeCollect = "QuestsProgressEvents/MuseumSafeCollectProgressEvent";
    static constexpr const char* LabAnalysisStart = "QuestsProgressEvents/LabAnalysisStartProgressEvent";
};

// Binds each objective kind to the game's progress event of that kind.
class QuestObjectiveProvider final : public QuillGames::Quests::IQuestObjectiveProvider
{
public:
    explicit QuestObjectiveProvider(std::shared_ptr<QuillGames::Quests::QuestProgressEvents> events);

    static const std::map<std::string, std::string>& QuestIdToEventPath();
    QuillGames::Quests::QuestObjectivePtr
    GetObjectiveFromConfig(const std::string& questId, const QuillGames::Quests::QuestObjectiveConfig& config,
                           std::shared_ptr<QuillGames::Quests::QuestProgressSave> progressSave) override;

private:
    std::shared_ptr<QuillGames::Quests::QuestProgressEvents> events_;
};

// Currency, credited with the placement "QuestReward".
class QuestRewardCredit final : public QuillGames::Quests::IQuestReward
{
public:
    explicit QuestRewardCredit(CreditAmount creditReward) : creditReward_(std::move(creditReward)) {}
    const CreditAmount& CreditReward() const { return creditReward_; }
    void Give() override;

private:
    CreditAmount creditReward_;
};

// Radar power-ups, through the dig's power-ups (IQuestPowerUps); without them the grant is logged as lost.
class QuestRewardRadar final : public QuillGames::Quests::IQuestReward
{
public:
    static constexpr const char* RADAR_USE_QUEST_ICON_KEY = "QuestIcon_RADAR_USE";
    explicit QuestRewardRadar(int32_t amount) : amount_(amount) {}
    int32_t Amount() const { return amount_; }
    void Give() override;

private:
    int32_t amount_ = 0;
};

// Turns reward kinds into rewards: "SOFT", "RESEARCH", "HARD", "RADAR" and "SOFT_VISITORSBOOST" (what the visitor
// boost pays at the level the reward is built at).
class QuestRewardProvider final : public QuillGames::Quests::IQuestRewardProvider
{
public:
    std::vector<QuillGames::Quests::QuestRewardPtr>
    GetRewardsFromConfig(const std::vector<QuillGames::Quests::QuestRewardConfig>& configs) override;
    // Fails (std::invalid_argument, logged) for an unknown reward id.
    static QuillGames::Quests::QuestRewardPtr GetRewardFromConfig(const QuillGames::Quests::QuestRewardConfig& rewardConfig);
    // The credit name and amount a reward gives: "POWER_UP_RADAR" for the radar.
    static CreditAmount Describe(const QuillGames::Quests::IQuestReward& reward);
};

} // namespace Cretavale::DailyQuest
