#pragma once

#include "engine/core/Event.h"
#include "engine/time/DateTime.h"
#include "widgets/MuseumSeams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace QuillGames
{
class IRemoteConfig;
namespace Persistence
{
class IPersistentData;
}
} // namespace QuillGames

namespace Cretavale::Museum
{

// Remote value "VisitorsBoost".
struct VisitorsBoostConfig
{
    static constexpr const char* Key = "VisitorsBoost";
    std::vector<int32_t> LevelRewardThresholds; // soft currency by level, entry 0 for level 1
    int32_t NewVisitorsMaxTourDuration = 60;     // seconds before the extra visitors head out
    int32_t IntervalBetweenBoosts = 1800;        // seconds
    int32_t VisitorsSpawned = 6;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(VisitorsBoostConfig, LevelRewardThresholds, NewVisitorsMaxTourDuration,
                                                IntervalBetweenBoosts, VisitorsSpawned)

// Remote value "FamousVisitor".
struct FamousVisitorConfig
{
    static constexpr const char* Key = "FamousVisitor";
    std::vector<int32_t> HcRewardAmountPerLevel;
    int32_t VisitorAppearDelayFromStartup = 180;
    int32_t VisitorStayForSeconds = 90;
    int32_t IntervalBetweenAppearances = 3600;
    int32_t MaxDailyAppearances = 3;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FamousVisitorConfig, HcRewardAmountPerLevel,
                                                VisitorAppearDelayFromStartup, VisitorStayForSeconds,
                                                IntervalBetweenAppearances, MaxDailyAppearances)

// Entry min(level, count) - 1: levels beyond the list get the last entry; 0 for an empty list.
int32_t RewardForLevel(const std::vector<int32_t>& perLevel, int level);

// What the offers ask of the game: whether the guided tutorial is over, whether a rewarded advertisement can be
// shown (or the currency trinket makes it unnecessary), the player's level, paying the reward, the clocks.
struct VisitorOfferContext
{
    std::function<bool()> onboardingFinished;
    std::function<bool()> rewardedReachable;
    std::function<int()> playerLevel;
    std::function<void(const char* credit, int32_t amount, const char* placement)> grant;
    std::function<void(const std::string& event)> analytics;
    std::function<engine::DateTime()> utcNow;      // the device's clock
    std::function<double()> secondsSinceStartup;   // the application's run time

    // The game's own: the tutorial service, the ads manager and the trinkets, the experience, the credits.
    static VisitorOfferContext Game();
};

// The visitor boost offer: soft currency and a group of extra visitors, once the cooldown has run out and an
// advertisement can pay for it. Its start time is kept in the key-value store ("visitors-boost-last-use").
class VisitorsBoostService
{
public:
    static constexpr const char* LastUseKey = "visitors-boost-last-use";

    VisitorsBoostService(std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData,
                         VisitorsBoostConfig config, VisitorOfferContext context);

    void CheckAvailability();
    bool IsAvailable() const { return isAvailable; }
    // Whether a reward may be paid now: the tutorial is over and the cooldown has run out. (Availability also
    // needs an advertisement; one being watched is no longer loaded, so the payment does not ask for it.)
    bool CanClaim() const;
    // Pays the boost and starts the cooldown, once: false (and nothing paid) when it cannot be claimed, so a
    // repeated ad callback or a double tap pays nothing more.
    bool StartBoost();
    // The return to availability once the cooldown is over (called on the frame loop); it asks the ads again.
    void Tick();
    // The button's shows in this run, for "boost_visitors_icon".
    int32_t CountButtonShown() { return ++uiButtonShowCount_; }
    int32_t GetCurrencyRewardForCurrentLevel() const;
    double GetRemainingCoolDownTime() const;
    bool IsInBoostCooldown() const { return GetRemainingCoolDownTime() > 0; }
    int32_t GetSpawnedVisitorsAmmount() const { return VisitorsBoostConfigValue.VisitorsSpawned; }

    VisitorsBoostConfig VisitorsBoostConfigValue;
    engine::Event<bool> OnAvailabilityChange;
    engine::Event<int32_t> OnBoostTrigger;

private:
    void SetAvailable(bool available);

    std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData;
    VisitorOfferContext context;
    engine::DateTime lastBoostStart;
    bool isAvailable = false;
    bool waitingForCooldown = false;
    int32_t uiButtonShowCount_ = 0;
};

// The famous visitor offer: hard currency and one special visitor, after a start-up delay, with a cooldown and a
// daily cap kept in the key-value store. It answers the currency purchase's IFamousVisitorCooldown: a failed
// purchase ends the cooldown for this run, so the player has a way to earn gems.
class FamousVisitorService final : public Widgets::IFamousVisitorCooldown
{
public:
    static constexpr const char* LastUseKey = "famous-visitor-last-use";
    static constexpr const char* DailyAppearancesKey = "famous-visitor-daily-appearances";

    FamousVisitorService(std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData,
                         FamousVisitorConfig config, VisitorOfferContext context);

    void CheckAvailability();
    bool IsAvailable() const { return isAvailable; }
    // Whether a reward may be paid now: the tutorial is over, the start-up delay and the cooldown have passed
    // and the daily cap is not reached (the advertisement is not asked again, as for the boost).
    bool CanClaim() const;
    // Pays the famous visitor and counts the appearance, once: false (and nothing paid) when it cannot be
    // claimed.
    bool StartBoost();
    int32_t GetHCRewardForCurrentLevel() const;
    bool IsInCooldown() const;
    bool IsUnderMaxDailyAppearances() const;
    // The UTC date of now differs from that of the last reward (no reward yet: a new day).
    bool IsNewDay() const;
    void ResetCooldown() override { lastAppearance = 0; }

    const FamousVisitorConfig& Config() const { return config; }
    engine::Event<bool> OnAvailabilityChange;
    engine::Event<int32_t> OnBoostTrigger;

private:
    void SetAvailable(bool available);

    std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData;
    FamousVisitorConfig config;
    VisitorOfferContext context;
    int64_t lastAppearance = 0;
    bool isAvailable = false;
};

// Which of the two offer buttons shows: the famous visitor's when it is available, else the boost's.
struct VisitorOfferButtons
{
    bool famousShown = false;
    bool boostShown = false;
};
VisitorOfferButtons ChooseVisitorOfferButtons(bool famousAvailable, bool boostAvailable);

} // namespace Cretavale::Museum
