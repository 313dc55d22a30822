/*
 * Builds the two visitor offers and puts them in the service locator. Each gets the shared
 * persistent data, a config read from remote config and the game's offer context. The persistent
 * data and remote config services are looked up first, so they have to be registered before this
 * runs.
 */
#include "museum/visitors/VisitorOffersStart.h"

#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "museum/visitors/VisitorOffers.h"
#include "persistent-data/IPersistentData.h"
#include "progression/quests/QuestSeams.h"
#include "services/remote-config/IRemoteConfig.h"

namespace Cretavale::Museum
{

using ServiceLocator::GameServices;

namespace
{
// Falls back to a default-constructed T, with an error logged, both when there is no remote config
// service and when it holds no value under T::Key.
template <class T> T ReadRemote(const std::shared_ptr<QuillGames::IRemoteConfig>& remote)
{
    if (remote)
        if (std::optional<T> value = remote->GetValue<T>(T::Key))
            return *value;
    engine::Log::Error(std::string("[VisitorOffers] No value for \"") + T::Key + "\"; its built-in values are used",
                       "visitors");
    return T{};
}
// A daily quest's "SOFT_VISITORSBOOST" reward pays what the visitor boost pays now.
class BoostRewardForQuests final : public DailyQuest::IVisitorBoostReward
{
public:
    explicit BoostRewardForQuests(std::shared_ptr<VisitorsBoostService> theBoost) : boost_(std::move(theBoost)) {}
    int32_t CurrentBoostReward() const override { return boost_->GetCurrencyRewardForCurrentLevel(); }

private:
    std::shared_ptr<VisitorsBoostService> boost_;
};
} // namespace

engine::Task<void> StartVisitorOffers()
{
    auto data = GameServices::GetService<QuillGames::Persistence::IPersistentData>();
    auto remote = GameServices::GetService<QuillGames::IRemoteConfig>();
    auto famous = std::make_shared<FamousVisitorService>(data, ReadRemote<FamousVisitorConfig>(remote),
                                                         VisitorOfferContext::Game());
    GameServices::RegisterService<FamousVisitorService>(famous);
    // The same object under a second interface, so both lookups see one state.
    GameServices::RegisterService<Widgets::IFamousVisitorCooldown>(famous);
    auto boost = std::make_shared<VisitorsBoostService>(data, ReadRemote<VisitorsBoostConfig>(remote),
                                                        VisitorOfferContext::Game());
    GameServices::RegisterService<VisitorsBoostService>(boost);
    // The adapter shares ownership of the boost and asks it at each call, so a quest's reward
    // follows the current level.
    GameServices::RegisterService<DailyQuest::IVisitorBoostReward>(std::make_shared<BoostRewardForQuests>(boost));
    co_return;
}

} // namespace Cretavale::Museum
