#pragma once

#include "sdk/ads/IAdNetwork.h"

#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk
{

// An ad network for tests. What initialisation, each load and each show do is scripted; manual outcomes wait
// until the test raises them. Events come on the calling thread, or on a thread of their own (joined before the
// call returns). Every call is recorded; the SDK key is kept apart, for the tests that check where it goes.
class ScriptedAdNetwork final : public IAdNetwork
{
public:
    enum class Initialization
    {
        Immediate, // answers within InitializeSdk
        Manual,    // answers when CompleteInitialization is called: never, unless a test does
    };
    enum class Load
    {
        Succeed,
        Fail,
        Manual, // waits for CompleteLoad
    };
    enum class Show
    {
        PayOut,      // displayed, revenue, reward, hidden
        Close,       // displayed, revenue, hidden
        DisplayFail, // display failed
        Manual,      // nothing until the test raises the events
    };
    enum class CallbackThread
    {
        Caller,
        Foreign,
    };

    static constexpr const char* NetworkName = "ScriptedNetwork";

    void ScriptInitialization(Initialization initialization, AdSdkConfiguration configuration = {});
    // The outcomes of the unit's next loads, in order; the last one repeats. Succeed by default.
    void ScriptLoads(const std::string& unit, std::vector<Load> outcomes);
    // What every show of the unit does. PayOut for rewarded units, Close for interstitial ones by default.
    void ScriptShow(const std::string& unit, Show outcome);
    void SetCallbackThread(CallbackThread thread);
    // The next call of that name ("LoadInterstitial", "IsRewardedAdReady", "ShowRewardedAd", ...) throws
    // AdSdkError with the message.
    void ThrowOnNext(std::string call, std::string message);
    // The units it answers from BuiltInUnits (none by default, as a real network).
    void SetBuiltInUnits(std::optional<BuiltInAdUnits> units);
    // Makes a unit ready (or not) without any event, as an ad loaded earlier.
    void SetReady(const std::string& unit, bool rewarded, bool ready);

    // Manual outcomes.
    void CompleteInitialization(AdSdkConfiguration configuration = {});
    void CompleteLoad(const std::string& unit, bool loaded, AdErrorInfo error = {204, "No fill"});
    void RaiseDisplayed(const std::string& unit);
    void RaiseDisplayFailed(const std::string& unit, AdErrorInfo error = {-23, "Display failed"});
    void RaiseClicked(const std::string& unit);
    void RaiseReward(const std::string& unit);
    void RaiseHidden(const std::string& unit);
    void RaiseRevenue(const std::string& unit, double revenue);

    // What was asked, in order ("InitializeSdk", "SetHasUserConsent(true)", "LoadRewardedAd(unit)"); the key call
    // shows as "SetSdkKey" without the key.
    std::vector<std::string> Calls() const;
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
    std::string SdkKey() const;
    int LoadRequests(const std::string& unit) const;
    int ShowRequests(const std::string& unit) const;
    bool LoadPending(const std::string& unit) const;
    bool Ready(const std::string& unit) const;
    std::thread::id LastCallbackThread() const;

    void SetCreativeDebuggerEnabled(bool enabled) override;
    void SetSdkKey(std::string sdkKey) override;
    void InitializeSdk() override;
    void SetHasUserConsent(bool hasUserConsent) override;
    void SetDoNotSell(bool doNotSell) override;
    void SetIsAgeRestrictedUser(bool isAgeRestrictedUser) override;
    void ShowMediationDebugger() override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;
    std::optional<BuiltInAdUnits> BuiltInUnits() const override;

private:
    struct Unit
    {
        bool rewarded = false;
        bool ready = false;
        bool loadPending = false;
        std::deque<Load> loads;
        std::optional<Show> show;
        std::string placement;
        int loadRequests = 0;
        int showRequests = 0;
    };

    // Records the call and throws when it was told to.
    void Enter(const std::string& call, const std::string& recorded);
    Unit& UnitOf(const std::string& unit, bool rewarded);
    void DoLoad(const std::string& unit, bool rewarded);
    void DoShow(const std::string& unit, bool rewarded, const std::string& placement);
    AdFormatEvents& EventsOf(const std::string& unit);
    AdInfo InfoOf(const std::string& unit, double revenue = 0);
    // Runs `raise` on the scripted thread.
    void Deliver(const std::function<void()>& raise);

    mutable std::mutex mutex_;
    Initialization initialization_ = Initialization::Immediate;
    AdSdkConfiguration configuration_;
    CallbackThread thread_ = CallbackThread::Caller;
    std::map<std::string, Unit> units_;
    std::map<std::string, std::string> throwOnNext_;
    std::vector<std::string> calls_;
    std::string sdkKey_;
    std::thread::id lastCallbackThread_;
    std::optional<BuiltInAdUnits> builtInUnits_;
};

} // namespace sdk
