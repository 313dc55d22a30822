/*
 * Watches whether the internet really answers by requesting a test URL in a loop that the
 * constructor starts. CheckLoop and IsInternetCurrentlyAvailable both go through CheckInternet,
 * which hands out the probe under way or starts a new one. RunProbe makes the requests, stores the
 * result and raises an event when it differs from the previous one. The loop runs until the engine
 * is gone, a quit is requested or the quit token is cancelled.
 */
#include "services/connectivity/InternetConnection.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SystemClock.h"
#include "engine/log/Log.h"
#include "framework/ThreadingUtility.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QuillGames
{

InternetConnection::InternetConnection(std::shared_ptr<engine::IHttpClient> http,
                                       std::shared_ptr<engine::INetworkReachability> reachability)
    : InternetConnection(std::move(http), std::move(reachability), Options{})
{
}

// A token in the options counts only when useApplicationQuitToken is false; otherwise the
// application's token replaces it.
InternetConnection::InternetConnection(std::shared_ptr<engine::IHttpClient> http,
                                       std::shared_ptr<engine::INetworkReachability> reachability, Options options)
    : http_(std::move(http)), reachability_(std::move(reachability)), connectionTestUrl_(options.connectionTestUrl),
      quitToken_(options.useApplicationQuitToken ? ThreadingUtility::QuitToken() : options.quitToken),
      timeoutMs_(options.requestTimeoutMs)
{
    log_.SetLogger(options.logger);
    if (connectionTestUrl_.empty())
    {
        const char* fromEnvironment = std::getenv("CRETAVALE_CONNECTIVITY_URL");
        // An environment variable that is set but empty counts as unset.
        connectionTestUrl_ = fromEnvironment && *fromEnvironment ? fromEnvironment : DefaultConnectionTestUrl;
    }
    if (!reachability_)
        reachability_ = std::make_shared<engine::SystemNetworkReachability>();
    // Comes last, because the first probe already uses the URL, the reachability object and the
    // logger.
    loop_ = CheckLoop();
}

InternetConnection::~InternetConnection() = default;

engine::SubscriptionId InternetConnection::AddOnInternetConnected(std::function<void()> handler)
{
    return onInternetConnected_.Subscribe(std::move(handler)).Release();
}

void InternetConnection::RemoveOnInternetConnected(engine::SubscriptionId id)
{
    onInternetConnected_.Unsubscribe(id);
}

engine::SubscriptionId InternetConnection::AddOnInternetDisconnected(std::function<void()> handler)
{
    return onInternetDisconnected_.Subscribe(std::move(handler)).Release();
}

void InternetConnection::RemoveOnInternetDisconnected(engine::SubscriptionId id)
{
    onInternetDisconnected_.Unsubscribe(id);
}

bool InternetConnection::IsInternetReachable()
{
    return reachability_->Reachability() != engine::NetworkReachability::NotReachable;
}

bool InternetConnection::IsInternetReachableViaMobileData()
{
    return reachability_->Reachability() == engine::NetworkReachability::ReachableViaCarrierDataNetwork;
}

bool InternetConnection::IsInternetReachableViaWiFi()
{
    return reachability_->Reachability() == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool InternetConnection::IsInternetAvailable()
{
    // Combines the current network state with the last probe, so losing the network shows at once,
    // though the disconnected event waits for the next probe.
    return IsInternetReachable() && isInternetAvailable_.load();
}

engine::Task<bool> InternetConnection::IsInternetCurrentlyAvailable()
{
    if (!IsInternetReachable())
        return engine::Task<bool>::FromResult(false);
    return CheckInternet();
}

engine::Task<bool> InternetConnection::CheckInternet()
{
    // A completed probe is replaced, while a running one is shared, so two callers at once cause
    // one set of requests and one event.
    if (!probe_ || probe_->IsCompleted())
        probe_ = RunProbe();
    return *probe_;
}

engine::Task<bool> InternetConnection::RunProbe()
{
    // Starts out false, so a first successful probe raises connected, while a first failed one
    // raises nothing.
    bool previous = isInternetAvailable_.load();
    long code = 0;
    // Only status 204 counts as online; a 200, such as a login page might send, is tried again, up
    // to three requests in all.
    for (int attempt = 0; code != noContentCode && attempt < retries; ++attempt)
    {
        ++requests_;
        engine::Task<engine::HttpResponse> request = http_->Get(connectionTestUrl_, timeoutMs_);
        // Looked at from the next poll on, however fast the answer: a probe never ends inside the call that started
        // it (the constructor's), before anyone could listen for its change.
        do
            co_await engine::Delay(pollingStep);
        while (!request.IsCompleted());
        code = request.Result().status;
    }
    bool available = code == noContentCode;
    // Stored before the events, so a handler that asks IsInternetAvailable sees the new result.
    isInternetAvailable_ = available;
    if (!previous && available)
    {
        log_.Info(" Connected to the internet!");
        onInternetConnected_.Invoke();
    }
    else if (previous && !available)
    {
        log_.Info(" Disconnected from the internet!");
        onInternetDisconnected_.Invoke();
    }
    co_return available;
}

engine::Task<void> InternetConnection::CheckLoop()
{
    while (engine::Engine::TryCurrent() && !engine::Engine::Current().QuitRequested() &&
           !quitToken_.IsCancellationRequested())
    {
        int64_t started = engine::SystemClock::EpochSeconds();
        try
        {
            (void)co_await CheckInternet();
        }
        catch (const engine::OperationCanceled&)
        {
            // Cancellation ends the loop instead of being treated as a failed probe.
            throw;
        }
        catch (const std::exception& error)
        {
            // One bad probe does not end the watching.
            log_.Error(std::string(" The connectivity probe failed: ") + error.what());
        }
        int64_t elapsed = engine::SystemClock::EpochSeconds() - started;
        // The probe's own time counts towards the interval: one that took 2 s leaves a wait of 3
        // s, and one that took 7 s gives 0, so the next begins without a delay.
        double wait = std::max<double>(0.0, checkInterval - static_cast<double>(elapsed));
        if (wait > 0)
            co_await engine::Delay(std::ceil(wait * 1000.0) / 1000.0, quitToken_);
    }
}

} // namespace QuillGames
