/*
 * Delivers analytics calls to the cloud platform once an anonymous sign-in has settled, and copies
 * error log lines to crash reporting. Initialize starts a task that checks dependencies and signs
 * in; until it calls MarkReady, Run stores each call as a closure in pending_, and afterwards Run
 * executes it directly. Sign-ins that fail for reasons other than the network are retried while
 * events already flow. The log sink is added in the constructor and removed in the destructor,
 * with a mutex-guarded set showing which reporters are covered.
 */
#include "services/analytics/FirebaseAnalytics.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "services/remote-config/FirebaseInitializer.h"

#include <mutex>
#include <set>

namespace QuillGames
{
namespace
{

// Every error and exception line goes to crash reporting, from whichever thread wrote it.
class CrashLogSink final : public engine::ILogSink
{
public:
    explicit CrashLogSink(std::shared_ptr<sdk::ICrashReporter> crash) : crash_(std::move(crash)) {}
    void Write(const engine::LogEntry& entry) override
    {
        if (entry.level != engine::LogLevel::Error && entry.level != engine::LogLevel::Exception)
            return;
        // Per thread, so a reporter that logs an error from inside these calls does not recurse,
        // while other threads' lines still go through.
        thread_local bool inside = false;
        if (inside)
            return; // a line written by the reporter itself
        inside = true;
        crash_->Log(entry.message);
        crash_->RecordException(entry.message);
        inside = false;
    }

private:
    std::shared_ptr<sdk::ICrashReporter> crash_;
};

// The reporters error lines are forwarded to at this moment (one entry per live backend).
std::mutex forwardedMutex;
// Allocated once and not freed, so it stays usable while other statics are destroyed at exit.
// Callers hold forwardedMutex.
std::multiset<const sdk::ICrashReporter*>& Forwarded()
{
    static auto* reporters = new std::multiset<const sdk::ICrashReporter*>;
    return *reporters;
}

std::string ActiveSceneName()
{
    if (auto* running = engine::Engine::TryCurrent())
    {
        if (auto* scene = running->Scenes().GetActiveScene())
            return scene->name();
    }
    return {};
}
} // namespace

FirebaseAnalytics::FirebaseAnalytics(std::shared_ptr<sdk::ICloudAnalyticsPlatform> analytics,
                                     std::shared_ptr<sdk::IAuthPlatform> auth,
                                     std::shared_ptr<sdk::ICrashReporter> crash)
    : FirebaseAnalytics(std::move(analytics), std::move(auth), std::move(crash), Options{})
{
}

FirebaseAnalytics::FirebaseAnalytics(std::shared_ptr<sdk::ICloudAnalyticsPlatform> analytics,
                                     std::shared_ptr<sdk::IAuthPlatform> auth,
                                     std::shared_ptr<sdk::ICrashReporter> crash, Options options)
    : analytics_(std::move(analytics)), auth_(std::move(auth)), crash_(std::move(crash)), options_(std::move(options))
{
    log_.SetLogger(options_.logger);
    if (crash_)
    {
        logSink_ = std::make_shared<CrashLogSink>(crash_);
        engine::Log::AddSink(logSink_);
        std::lock_guard lock(forwardedMutex);
        Forwarded().insert(crash_.get());
    }
}

FirebaseAnalytics::~FirebaseAnalytics()
{
    if (logSink_)
    {
        engine::Log::RemoveSink(logSink_);
        std::lock_guard lock(forwardedMutex);
        // Erases by iterator to remove a single entry; erasing by value would also drop those of
        // other backends sharing the reporter.
        Forwarded().erase(Forwarded().find(crash_.get()));
    }
}

bool FirebaseAnalytics::ForwardsErrorLinesTo(const sdk::ICrashReporter* crash)
{
    std::lock_guard lock(forwardedMutex);
    return crash && Forwarded().contains(crash);
}

void FirebaseAnalytics::Initialize()
{
    start_ = InitializeAsync();
}

engine::Task<void> FirebaseAnalytics::InitializeAsync()
{
    analytics_->SetAnalyticsCollectionEnabled(true);
    (void)co_await FirebaseInitializer::CheckFirebaseDependencies();
    if (auto user = auth_->CurrentUser())
    {
        SetSignedInUser(*user);
        MarkReady();
        co_return;
    }
    SignIn result = co_await SignInOnce();
    // Only Failed starts retries; a network error does not. The task is kept in retry_ rather than
    // awaited, so MarkReady does not wait for it.
    if (result == SignIn::Failed && !options_.retryDelaysSeconds.empty())
        retry_ = RetrySignIn();
    // Signed in, offline, or failed: from here on nothing waits for the sign-in any more.
    MarkReady();
}

// Makes one attempt and sorts its outcome. With a scheduler it polls every half second, so the
// default 10-second limit allows 20 waits; the count adds up requested delays, not measured time.
// Without a scheduler it awaits the sign-in directly, with no limit.
engine::Task<FirebaseAnalytics::SignIn> FirebaseAnalytics::SignInOnce()
{
    engine::Task<sdk::AuthUser> signIn = auth_->SignInAnonymouslyAsync();
    if (engine::Scheduler::TryCurrent())
    {
        double waited = 0;
        while (!signIn.IsCompleted() && waited < options_.signInTimeoutSeconds)
        {
            co_await engine::RealDelay(0.5);
            waited += 0.5;
        }
        if (!signIn.IsCompleted())
        {
            engine::Log::Error("SignInAnonymouslyAsync did not finish in time.");
            co_return SignIn::Failed;
        }
    }
    try
    {
        sdk::AuthUser user = co_await signIn;
        SetSignedInUser(user);
        co_return SignIn::Succeeded;
    }
    catch (const engine::OperationCanceled&)
    {
        engine::Log::Error("SignInAnonymouslyAsync was canceled.");
        co_return SignIn::Failed;
    }
    catch (const std::exception& error)
    {
        std::string text = error.what();
        engine::Log::Error("SignInAnonymouslyAsync encountered an error: " + text);
        // The choice rests on the message containing OFFLINE_ERROR, matched case-sensitively;
        // other texts count as Failed and so allow retries.
        co_return text.find(OFFLINE_ERROR) != std::string::npos ? SignIn::NetworkError : SignIn::Failed;
    }
}

// Tries once after each delay. The defaults give up to five more attempts, with 5 + 15 + 45 + 120
// + 300 = 485 seconds of waiting between them. Success or a network error ends the loop.
engine::Task<void> FirebaseAnalytics::RetrySignIn()
{
    for (double delay : options_.retryDelaysSeconds)
    {
        co_await engine::RealDelay(delay);
        SignIn result = co_await SignInOnce();
        if (result != SignIn::Failed)
            co_return;
    }
}

// On the first sign-in this runs before MarkReady, so the platforms have the id before queued
// events go out, while GetUserId still returns an empty text to listeners.
void FirebaseAnalytics::SetSignedInUser(const sdk::AuthUser& user)
{
    // An anonymous user has no display name.
    engine::Log::Info("User signed in successfully: " + (user.displayName.empty() ? "" : user.displayName + " ") + "(" +
                      user.userId + ")");
    userId_ = user.userId;
    analytics_->SetUserId(user.userId);
    if (crash_)
        crash_->SetUserId(user.userId);
    onUserIdChanged_.Invoke(user.userId);
}

void FirebaseAnalytics::MarkReady()
{
    // Raised before the queue is drained, so a Run call made inside an operation executes at once,
    // ahead of those still waiting; the SetUserProperty inside IncrementUserProperty goes this
    // way.
    initialized_ = true;
    // Operations may queue more while they run; take them in order until none is left.
    while (!pending_.empty())
    {
        auto operation = std::move(pending_.front());
        pending_.pop_front();
        operation();
    }
}

void FirebaseAnalytics::Run(std::function<void()> operation)
{
    if (initialized_.load())
    {
        operation();
        return;
    }
    // At the default cap of 1000, call 1001 pushes out call 1. The warning comes with the first
    // drop only, while dropped_ keeps counting.
    if (pending_.size() >= options_.maxPendingOperations)
    {
        pending_.pop_front();
        if (dropped_++ == 0)
            log_.Warning("Analytics is not ready yet: the oldest waiting calls are being dropped");
    }
    pending_.push_back(std::move(operation));
}

// Catches here so that one rejected event does not stop MarkReady's loop over the queue.
void FirebaseAnalytics::Log(const std::string& eventType, const std::vector<sdk::EventParameter>& parameters)
{
    try
    {
        analytics_->LogEvent(eventType, parameters);
    }
    catch (const std::exception& error)
    {
        log_.Error(error.what());
    }
}

// Converts at once and captures copies, since the caller's arguments may be gone when the queue is
// delivered.
void FirebaseAnalytics::SendEvent(const std::string& eventType, const std::vector<AnalyticsParameter>& parameters)
{
    std::vector<sdk::EventParameter> converted;
    converted.reserve(parameters.size());
    for (const auto& parameter : parameters)
    {
        if (parameter.parameterType == ParameterType::STRING)
            converted.push_back({parameter.parameterKey, std::get<std::string>(parameter.parameterValue)});
        else
            converted.push_back({parameter.parameterKey, std::get<double>(parameter.parameterValue)});
    }
    Run([this, eventType, converted = std::move(converted)] { Log(eventType, converted); });
}

// The values go as text, and the parameters come out sorted by name, as std::map iterates.
void FirebaseAnalytics::SendEvent(const std::string& eventType, const std::map<std::string, std::string>& parameters)
{
    std::vector<sdk::EventParameter> converted;
    for (const auto& [name, value] : parameters)
        converted.push_back({name, value});
    Run([this, eventType, converted = std::move(converted)] { Log(eventType, converted); });
}

void FirebaseAnalytics::SetUserProperty(const std::string& propertyName, const std::string& propertyValue)
{
    Run(
        [this, propertyName, propertyValue]
        {
            log_.Info("Setting user property " + propertyName + " to " + propertyValue);
            analytics_->SetUserProperty(propertyName, propertyValue);
        });
}

// Keeps the running total on the device and sends it as a plain property: a stored 10 with an
// increment of 5 saves 15 and sends "15". The total changes only when the closure runs, so a call
// dropped from the queue leaves it untouched.
void FirebaseAnalytics::IncrementUserProperty(const std::string& propertyName, int value)
{
    Run(
        [this, propertyName, value]
        {
            std::string key = PROPERTY_PREFIX + propertyName;
            int sum = engine::PlayerPrefs::GetInt(key, 0) + value;
            engine::PlayerPrefs::SetInt(key, sum);
            engine::PlayerPrefs::Save();
            SetUserProperty(propertyName, std::to_string(sum));
        });
}

void FirebaseAnalytics::SetScreen(const std::string& screenName)
{
    Run(
        [this, screenName]
        {
            // The scene name is read when the closure runs, so a queued call reports the scene
            // active at delivery.
            Log(sdk::ICloudAnalyticsPlatform::EventScreenView,
                {{sdk::ICloudAnalyticsPlatform::ParameterScreenName, screenName},
                 {sdk::ICloudAnalyticsPlatform::ParameterScreenClass, ActiveSceneName()}});
        });
}

// Empty until ready, and after that for as long as no sign-in has succeeded.
std::string FirebaseAnalytics::GetUserId()
{
    return initialized_.load() ? userId_ : std::string();
}

void FirebaseAnalytics::SetUserId(const std::string& userId)
{
    Run(
        [this, userId]
        {
            if (crash_)
                crash_->SetUserId(userId);
            analytics_->SetUserId(userId);
            onUserIdChanged_.Invoke(userId);
        });
}

} // namespace QuillGames
