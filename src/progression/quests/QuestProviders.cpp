/*
 * Builds the working parts of a quest from its config: an objective bound to a game event, and
 * rewards that pay credits or radar power-ups. Unknown objective or reward ids are logged and then
 * thrown as std::invalid_argument while the quest is being built. The services that pay out are
 * looked up only when Give runs, so a reward can be built before they exist; a service missing at
 * that moment is logged and nothing is given.
 */
#include "progression/quests/QuestProviders.h"

#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsPlacements.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "progression/quests/Quest.h"
#include "progression/quests/QuestSeams.h"

#include <stdexcept>

namespace Cretavale::DailyQuest
{

using namespace QuillGames::Quests;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "DailyQuestService";
} // namespace

QuestObjectiveProvider::QuestObjectiveProvider(std::shared_ptr<QuestProgressEvents> events) : events_(std::move(events))
{
}

// Keyed by the config's ObjectiveId, not by a quest's id. Key and address may word the same action
// differently, as MUSEUM_VAULT and MuseumSafeCollect do, so a new objective kind needs its own
// entry here.
const std::map<std::string, std::string>& QuestObjectiveProvider::QuestIdToEventPath()
{
    static const std::map<std::string, std::string> table = {
        {"COLLECT_NEW_FOSSIL", QuestEventAddresses::CollectedNewFossil},
        {"COLLECT_REPEATED_FOSSIL", QuestEventAddresses::CollectedOldFossil},
        {"COLLECT_AMBER", QuestEventAddresses::CollectedAmber},
        {"DNA_ACQUIRE", QuestEventAddresses::DnaAcquire},
        {"OPEN_LAB_BOX", QuestEventAddresses::OpenLabBox},
        {"RADAR_USE", QuestEventAddresses::RadarUse},
        {"AD_WATCHED_VISITOR_BOOST", QuestEventAddresses::AdWatchedVisitorBoost},
        {"AD_WATCHED_FAMOUS_VISITOR", QuestEventAddresses::AdWatchedFamousVisitor},
        {"AD_WATCHED_HURRY_LAB", QuestEventAddresses::AdWatchedHurryLab},
        {"MUSEUM_VAULT", QuestEventAddresses::MuseumSafeCollect},
        {"START_LAB_ANALYSIS", QuestEventAddresses::LabAnalysisStart},
    };
    return table;
}

QuestObjectivePtr QuestObjectiveProvider::GetObjectiveFromConfig(const std::string& questId,
                                                                 const QuestObjectiveConfig& config,
                                                                 std::shared_ptr<QuestProgressSave> progressSave)
{
    auto it = QuestIdToEventPath().find(config.ObjectiveId);
    if (it == QuestIdToEventPath().end())
    {
        engine::Log::Error("Could not find objective: " + config.ObjectiveId, Channel);
        throw std::invalid_argument("Could not find objective: " + config.ObjectiveId);
    }
    // Quests of the same kind share one event, so a single raise counts for each of them that is
    // tracking. The new objective starts at 0 and does not listen until StartTracking is called.
    return std::make_shared<QuestObjective>(questId, config.ProgressAmountToComplete, events_->Get(it->second),
                                            std::move(progressSave));
}

void QuestRewardCredit::Give()
{
    auto credits = GameServices::GetService<CreditsService>();
    if (!credits)
    {
        engine::Log::Error("A quest reward of " + creditReward_.Name + " cannot be credited: there is no credits service",
                           Channel);
        return;
    }
    // The name and amount were fixed when the reward was built; nothing is recalculated at payout.
    credits->AddCredits(creditReward_.Name, creditReward_.Amount, CreditsPlacements::QUEST_REWARD);
}

void QuestRewardRadar::Give()
{
    auto powerUps = GameServices::GetService<IQuestPowerUps>();
    if (!powerUps)
    {
        engine::Log::Error("A quest reward of " + std::to_string(amount_) +
                               " radar power-ups cannot be given: there are no power-ups in this game",
                           Channel);
        return;
    }
    powerUps->AcquireRadar(amount_);
}

std::vector<QuestRewardPtr> QuestRewardProvider::GetRewardsFromConfig(const std::vector<QuestRewardConfig>& configs)
{
    std::vector<QuestRewardPtr> rewards;
    rewards.reserve(configs.size());
    // One unknown id throws out of the loop and the whole list is lost, so a caller never gets a
    // partial set of rewards.
    for (const auto& config : configs)
        rewards.push_back(GetRewardFromConfig(config));
    return rewards;
}

QuestRewardPtr QuestRewardProvider::GetRewardFromConfig(const QuestRewardConfig& rewardConfig)
{
    const std::string& id = rewardConfig.RewardId;
    // For these three kinds the reward id is itself the credit name, and it is passed on
    // unchanged.
    if (id == CreditsNames::SC || id == CreditsNames::MC || id == CreditsNames::HC)
        return std::make_shared<QuestRewardCredit>(CreditAmount(id, rewardConfig.Amount));
    if (id == "RADAR")
        return std::make_shared<QuestRewardRadar>(rewardConfig.Amount);
    if (id == "SOFT_VISITORSBOOST")
    {
        // 0 means that no boost amount is known. It stays 0 without a boost service, and the check
        // below then falls back to the config.
        int32_t amount = 0;
        if (auto boost = GameServices::GetService<IVisitorBoostReward>())
            amount = boost->CurrentBoostReward();
        else
            engine::Log::Warning("The visitor boost's reward is unknown (no visitor boost in this game); the quest "
                                 "pays its listed amount",
                                 Channel);
        // With a listed amount of 500, a boost reward of 1200 pays 1200, while a boost reward of 0
        // or less pays 500.
        if (amount <= 0)
            amount = rewardConfig.Amount;
        // The result is an ordinary soft credit reward holding the amount of this moment; a later
        // change of the boost does not alter it.
        return std::make_shared<QuestRewardCredit>(CreditAmount(CreditsNames::SC, amount));
    }
    engine::Log::Error("GetRewardFromConfig: Unrecognized reward id " + id, Channel);
    throw std::invalid_argument("GetRewardFromConfig: Unrecognized reward id " + id);
}

// Tells rewards apart by their concrete type, so a visitor boost reward is described as plain soft
// credits. A new reward class needs its own branch, or it comes back as a default CreditAmount.
CreditAmount QuestRewardProvider::Describe(const IQuestReward& reward)
{
    if (auto* credit = dynamic_cast<const QuestRewardCredit*>(&reward))
        return credit->CreditReward();
    // This name is for describing only: GetRewardFromConfig knows the radar as "RADAR" and would
    // throw on "POWER_UP_RADAR".
    if (auto* radar = dynamic_cast<const QuestRewardRadar*>(&reward))
        return CreditAmount("POWER_UP_RADAR", radar->Amount());
    return {};
}

} // namespace Cretavale::DailyQuest
