/*
 * Plays back scripted ad outcomes and records what it was asked. The SDK calls, all but
 * BuiltInUnits, first pass through Enter, which logs them and may throw. Loads and shows go on to
 * DoLoad or DoShow, which take the outcome from the unit's state and use the same CompleteLoad and
 * Raise methods a test calls by hand. Those pick the event group by the unit's rewarded flag and
 * raise through Deliver on the chosen thread. mutex_ guards the shared state and is not recursive,
 * so it is released before an event is raised or a locking helper is called.
 */
#include "sdk/ads/ScriptedAdNetwork.h"

namespace sdk
{

// Read by the next InitializeSdk; nothing is raised here.
void ScriptedAdNetwork::ScriptInitialization(Initialization initialization, AdSdkConfiguration configuration)
{
    std::lock_guard lock(mutex_);
    initialization_ = initialization;
    configuration_ = configuration;
}

// Replaces what was left of an earlier script. An empty list brings back the default, where loads
// succeed.
void ScriptedAdNetwork::ScriptLoads(const std::string& unit, std::vector<Load> outcomes)
{
    std::lock_guard lock(mutex_);
    auto& state = units_[unit];
    state.loads.assign(outcomes.begin(), outcomes.end());
}

void ScriptedAdNetwork::ScriptShow(const std::string& unit, Show outcome)
{
    std::lock_guard lock(mutex_);
    units_[unit].show = outcome;
}

void ScriptedAdNetwork::SetCallbackThread(CallbackThread thread)
{
    std::lock_guard lock(mutex_);
    thread_ = thread;
}

// The name is matched against the bare method name, not the recorded text with its arguments. A
// second order for the same name replaces the first message.
void ScriptedAdNetwork::ThrowOnNext(std::string call, std::string message)
{
    std::lock_guard lock(mutex_);
    throwOnNext_[std::move(call)] = std::move(message);
}

void ScriptedAdNetwork::SetBuiltInUnits(std::optional<BuiltInAdUnits> units)
{
    std::lock_guard lock(mutex_);
    builtInUnits_ = std::move(units);
}

std::optional<BuiltInAdUnits> ScriptedAdNetwork::BuiltInUnits() const
{
    std::lock_guard lock(mutex_);
    return builtInUnits_;
}

void ScriptedAdNetwork::SetReady(const std::string& unit, bool rewarded, bool ready)
{
    std::lock_guard lock(mutex_);
    auto& state = units_[unit];
    state.rewarded = rewarded;
    state.ready = ready;
}

// Records before it throws, so a call that fails still shows up in Calls.
void ScriptedAdNetwork::Enter(const std::string& call, const std::string& recorded)
{
    std::lock_guard lock(mutex_);
    calls_.push_back(recorded);
    auto it = throwOnNext_.find(call);
    if (it == throwOnNext_.end())
        return;
    // Moved out first, as erase destroys the entry. Erasing it makes the order good for one throw;
    // the call after that works again.
    std::string message = std::move(it->second);
    throwOnNext_.erase(it);
    throw AdSdkError(message);
}

// Call it with mutex_ held: it does not lock, and locking here would deadlock its callers. The
// unit is created on first use and takes the format of the latest load or show.
ScriptedAdNetwork::Unit& ScriptedAdNetwork::UnitOf(const std::string& unit, bool rewarded)
{
    auto& state = units_[unit];
    state.rewarded = rewarded;
    return state;
}

AdFormatEvents& ScriptedAdNetwork::EventsOf(const std::string& unit)
{
    std::lock_guard lock(mutex_);
    auto it = units_.find(unit);
    // A unit that was never loaded, shown or set ready counts as an interstitial one.
    return it != units_.end() && it->second.rewarded ? Rewarded : Interstitial;
}

AdInfo ScriptedAdNetwork::InfoOf(const std::string& unit, double revenue)
{
    std::lock_guard lock(mutex_);
    AdInfo info;
    info.adUnitIdentifier = unit;
    info.networkName = NetworkName;
    // The placement of the unit's last show, so it is empty before the first one. Indexing creates
    // an unknown unit.
    info.placement = units_[unit].placement;
    info.revenue = revenue;
    return info;
}

void ScriptedAdNetwork::Deliver(const std::function<void()>& raise)
{
    // Copied out under the lock, which is then let go: run takes it again, and listeners may call
    // back into the network.
    CallbackThread thread;
    {
        std::lock_guard lock(mutex_);
        thread = thread_;
    }
    auto run = [this, &raise]
    {
        {
            std::lock_guard lock(mutex_);
            lastCallbackThread_ = std::this_thread::get_id();
        }
        raise();
    };
    if (thread == CallbackThread::Caller)
    {
        run();
        return;
    }
    std::thread worker(run);
    // Joining keeps a show's events in order and the locals captured by reference alive. A
    // listener must not wait for the calling thread, which is blocked here until the listener
    // returns.
    worker.join();
}

void ScriptedAdNetwork::CompleteInitialization(AdSdkConfiguration configuration)
{
    Deliver([&] { OnSdkInitializedEvent.Raise(configuration); });
}

// Does not ask whether a load is pending, so a test can also call it unprompted. The error is used
// only when loaded is false.
void ScriptedAdNetwork::CompleteLoad(const std::string& unit, bool loaded, AdErrorInfo error)
{
    {
        std::lock_guard lock(mutex_);
        auto& state = units_[unit];
        // The state changes before the event, so a listener that asks for readiness sees the new
        // value.
        state.loadPending = false;
        state.ready = loaded;
    }
    // Outside the locked block, because EventsOf and InfoOf both lock mutex_ themselves.
    auto& events = EventsOf(unit);
    AdInfo info = InfoOf(unit);
    if (loaded)
        Deliver([&] { events.OnAdLoadedEvent.Raise(unit, info); });
    else
        Deliver([&] { events.OnAdLoadFailedEvent.Raise(unit, error); });
}

// Like the other Raise methods, it leaves readiness and the request counts alone and does not
// check that a show took place.
void ScriptedAdNetwork::RaiseDisplayed(const std::string& unit)
{
    auto& events = EventsOf(unit);
    AdInfo info = InfoOf(unit);
    Deliver([&] { events.OnAdDisplayedEvent.Raise(unit, info); });
}

void ScriptedAdNetwork::RaiseDisplayFailed(const std::string& unit, AdErrorInfo error)
{
    auto& events = EventsOf(unit);
    AdInfo info = InfoOf(unit);
    Deliver([&] { events.OnAdDisplayFailedEvent.Raise(unit, error, info); });
}

void ScriptedAdNetwork::RaiseClicked(const std::string& unit)
{
    auto& events = EventsOf(unit);
    AdInfo info = InfoOf(unit);
    Deliver([&] { events.OnAdClickedEvent.Raise(unit, info); });
}

void ScriptedAdNetwork::RaiseReward(const std::string& unit)
{
    auto& events = EventsOf(unit);
    AdInfo info = InfoOf(unit);
    AdReward reward{"reward", 1};
    Deliver([&] { events.OnAdReceivedRewardEvent.Raise(unit, reward, info); });
}

void ScriptedAdNetwork::RaiseHidden(const std::string& unit)
{
    auto& events = EventsOf(unit);
    AdInfo info = InfoOf(unit);
    Deliver([&] { events.OnAdHiddenEvent.Raise(unit, info); });
}

void ScriptedAdNetwork::RaiseRevenue(const std::string& unit, double revenue)
{
    auto& events = EventsOf(unit);
    AdInfo info = InfoOf(unit, revenue);
    Deliver([&] { events.OnAdRevenuePaidEvent.Raise(unit, info); });
}

std::vector<std::string> ScriptedAdNetwork::Calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> ScriptedAdNetwork::CallsStartingWith(const std::string& prefix) const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> found;
    // rfind from position 0 can match only at the start: "LoadRewarded" finds
    // "LoadRewardedAd(unit)", and an empty prefix finds every call.
    for (const auto& call : calls_)
        if (call.rfind(prefix, 0) == 0)
            found.push_back(call);
    return found;
}

std::string ScriptedAdNetwork::SdkKey() const
{
    std::lock_guard lock(mutex_);
    return sdkKey_;
}

int ScriptedAdNetwork::LoadRequests(const std::string& unit) const
{
    std::lock_guard lock(mutex_);
    // find instead of indexing, so asking about an unknown unit does not create it.
    auto it = units_.find(unit);
    return it == units_.end() ? 0 : it->second.loadRequests;
}

int ScriptedAdNetwork::ShowRequests(const std::string& unit) const
{
    std::lock_guard lock(mutex_);
    auto it = units_.find(unit);
    return it == units_.end() ? 0 : it->second.showRequests;
}

bool ScriptedAdNetwork::LoadPending(const std::string& unit) const
{
    std::lock_guard lock(mutex_);
    auto it = units_.find(unit);
    return it != units_.end() && it->second.loadPending;
}

bool ScriptedAdNetwork::Ready(const std::string& unit) const
{
    std::lock_guard lock(mutex_);
    auto it = units_.find(unit);
    return it != units_.end() && it->second.ready;
}

std::thread::id ScriptedAdNetwork::LastCallbackThread() const
{
    std::lock_guard lock(mutex_);
    return lastCallbackThread_;
}

void ScriptedAdNetwork::SetCreativeDebuggerEnabled(bool enabled)
{
    Enter("SetCreativeDebuggerEnabled",
          std::string("SetCreativeDebuggerEnabled(") + (enabled ? "true" : "false") + ")");
}

void ScriptedAdNetwork::SetSdkKey(std::string sdkKey)
{
    // Enter comes first, so a call told to throw stores no key. The lock follows it, as Enter
    // takes the same mutex.
    Enter("SetSdkKey", "SetSdkKey");
    std::lock_guard lock(mutex_);
    sdkKey_ = std::move(sdkKey);
}

void ScriptedAdNetwork::InitializeSdk()
{
    Enter("InitializeSdk", "InitializeSdk");
    Initialization initialization;
    AdSdkConfiguration configuration;
    {
        std::lock_guard lock(mutex_);
        initialization = initialization_;
        configuration = configuration_;
    }
    // With Manual the call returns without an event, and CompleteInitialization has to supply the
    // answer.
    if (initialization == Initialization::Immediate)
        CompleteInitialization(configuration);
}

void ScriptedAdNetwork::SetHasUserConsent(bool hasUserConsent)
{
    Enter("SetHasUserConsent", std::string("SetHasUserConsent(") + (hasUserConsent ? "true" : "false") + ")");
}

void ScriptedAdNetwork::SetDoNotSell(bool doNotSell)
{
    Enter("SetDoNotSell", std::string("SetDoNotSell(") + (doNotSell ? "true" : "false") + ")");
}

void ScriptedAdNetwork::SetIsAgeRestrictedUser(bool isAgeRestrictedUser)
{
    Enter("SetIsAgeRestrictedUser",
          std::string("SetIsAgeRestrictedUser(") + (isAgeRestrictedUser ? "true" : "false") + ")");
}

void ScriptedAdNetwork::ShowMediationDebugger()
{
    Enter("ShowMediationDebugger", "ShowMediationDebugger");
}

void ScriptedAdNetwork::DoLoad(const std::string& unit, bool rewarded)
{
    Load outcome = Load::Succeed;
    {
        std::lock_guard lock(mutex_);
        auto& state = UnitOf(unit, rewarded);
        ++state.loadRequests;
        if (!state.loads.empty())
        {
            outcome = state.loads.front();
            // The last entry is kept. With {Fail, Succeed} the first load fails, the second
            // succeeds, and so do the ones after it.
            if (state.loads.size() > 1)
                state.loads.pop_front();
        }
        // A manual load stays pending until CompleteLoad clears this.
        state.loadPending = outcome == Load::Manual;
    }
    if (outcome == Load::Succeed)
        CompleteLoad(unit, true);
    else if (outcome == Load::Fail)
        CompleteLoad(unit, false);
}

void ScriptedAdNetwork::DoShow(const std::string& unit, bool rewarded, const std::string& placement)
{
    bool wasReady = false;
    Show outcome = rewarded ? Show::PayOut : Show::Close;
    {
        std::lock_guard lock(mutex_);
        auto& state = UnitOf(unit, rewarded);
        ++state.showRequests;
        // Stored before the events below, since InfoOf reads the placement from here.
        state.placement = placement;
        wasReady = state.ready;
        // Used up whatever the outcome, so after a DisplayFail or Manual show the unit also needs
        // a new load or SetReady.
        state.ready = false;
        if (state.show)
            outcome = *state.show;
    }
    // Readiness outweighs the script: a unit scripted to PayOut but not ready reports a failed
    // display and nothing else, though the request is counted.
    if (!wasReady)
    {
        RaiseDisplayFailed(unit, {-24, "No ad is ready"});
        return;
    }
    switch (outcome)
    {
    // The reward comes before hidden, so a listener that settles up when the ad closes already has
    // it.
    case Show::PayOut:
        RaiseDisplayed(unit);
        RaiseRevenue(unit, 0.01);
        RaiseReward(unit);
        RaiseHidden(unit);
        break;
    case Show::Close:
        RaiseDisplayed(unit);
        RaiseRevenue(unit, 0.01);
        RaiseHidden(unit);
        break;
    case Show::DisplayFail:
        // Reports the default error, -23, which tells a scripted failure from the -24 of a unit
        // that was not ready.
        RaiseDisplayFailed(unit);
        break;
    case Show::Manual:
        break;
    }
}

void ScriptedAdNetwork::LoadInterstitial(const std::string& adUnitId)
{
    Enter("LoadInterstitial", "LoadInterstitial(" + adUnitId + ")");
    DoLoad(adUnitId, false);
}

bool ScriptedAdNetwork::IsInterstitialReady(const std::string& adUnitId)
{
    Enter("IsInterstitialReady", "IsInterstitialReady(" + adUnitId + ")");
    // Enter has released the mutex by now, so Ready can lock it.
    return Ready(adUnitId);
}

void ScriptedAdNetwork::ShowInterstitial(const std::string& adUnitId, const std::string& placement)
{
    Enter("ShowInterstitial", "ShowInterstitial(" + adUnitId + ", " + placement + ")");
    DoShow(adUnitId, false, placement);
}

void ScriptedAdNetwork::LoadRewardedAd(const std::string& adUnitId)
{
    Enter("LoadRewardedAd", "LoadRewardedAd(" + adUnitId + ")");
    DoLoad(adUnitId, true);
}

bool ScriptedAdNetwork::IsRewardedAdReady(const std::string& adUnitId)
{
    Enter("IsRewardedAdReady", "IsRewardedAdReady(" + adUnitId + ")");
    return Ready(adUnitId);
}

void ScriptedAdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement)
{
    Enter("ShowRewardedAd", "ShowRewardedAd(" + adUnitId + ", " + placement + ")");
    DoShow(adUnitId, true, placement);
}

} // namespace sdk
