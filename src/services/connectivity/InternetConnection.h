#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Life.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetworkReachability.h"
#include "services/ServiceLog.h"
#include "services/connectivity/IInternetConnection.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace QuillGames
{

// Probes a no-content endpoint every 5 s of game time for the whole run and raises connected/disconnected once
// per change. Only one probe runs at a time: a probe asked for while one is under way shares its result.
class InternetConnection final : public IInternetConnection
{
public:
    static constexpr const char* LOGGER_TAG = "InternetConnection";
    static constexpr double checkInterval = 5.0;
    static constexpr int retries = 3;
    static constexpr long noContentCode = 204;
    static constexpr int64_t requestTimeoutMs = 5000;
    static constexpr double pollingStep = 0.1;
    // The public endpoint; CRETAVALE_CONNECTIVITY_URL overrides it.
    static constexpr const char* DefaultConnectionTestUrl = "https://connectivitycheck.gstatic.com/generate_204";

    struct Options
    {
        std::string connectionTestUrl;       // empty: the default (or the environment's)
        engine::CancellationToken quitToken; // default: the application-wide quit token
        bool useApplicationQuitToken = true;
        int64_t requestTimeoutMs = InternetConnection::requestTimeoutMs;
        std::shared_ptr<ILogger> logger;
    };

    InternetConnection(std::shared_ptr<engine::IHttpClient> http,
                       std::shared_ptr<engine::INetworkReachability> reachability, Options options);
    InternetConnection(std::shared_ptr<engine::IHttpClient> http,
                       std::shared_ptr<engine::INetworkReachability> reachability);
    ~InternetConnection() override;
    // Member tasks are bound to it: they end (cancelled) with the service.
    const engine::LifePtr& Life() const { return life_.Life(); }
    InternetConnection(const InternetConnection&) = delete;
    InternetConnection& operator=(const InternetConnection&) = delete;

    engine::SubscriptionId AddOnInternetConnected(std::function<void()> handler) override;
    void RemoveOnInternetConnected(engine::SubscriptionId id) override;
    engine::SubscriptionId AddOnInternetDisconnected(std::function<void()> handler) override;
    void RemoveOnInternetDisconnected(engine::SubscriptionId id) override;
    bool IsInternetReachable() override;
    bool IsInternetReachableViaMobileData() override;
    bool IsInternetReachableViaWiFi() override;
    bool IsInternetAvailable() override;
    engine::Task<bool> IsInternetCurrentlyAvailable() override;

    const std::string& ConnectionTestUrl() const { return connectionTestUrl_; }
    int RequestCount() const { return requests_; }
    bool IsLoopRunning() const { return loop_.IsValid() && !loop_.IsCompleted(); }

private:
    engine::Task<void> CheckLoop();
    // The probe under way, or a new one.
    engine::Task<bool> CheckInternet();
    engine::Task<bool> RunProbe();

    std::shared_ptr<engine::IHttpClient> http_;
    std::shared_ptr<engine::INetworkReachability> reachability_;
    std::string connectionTestUrl_;
    engine::CancellationToken quitToken_;
    int64_t timeoutMs_;
    ServiceLog log_{LOGGER_TAG};
    std::atomic<bool> isInternetAvailable_{false};
    engine::Event<> onInternetConnected_;
    engine::Event<> onInternetDisconnected_;
    std::optional<engine::Task<bool>> probe_;
    engine::Task<void> loop_;
    int requests_ = 0;
    engine::LifeOwner life_; // last: member tasks end before the members they use go
};

} // namespace QuillGames
