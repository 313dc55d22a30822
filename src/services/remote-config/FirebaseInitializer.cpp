/*
 * Runs the dependency check of the cloud platform, tries one repair when it fails, and subscribes
 * to messaging after a success. The public calls look up one state object in the current services
 * container; Check carries it through its awaits and records success there, so later calls return
 * at once. Configure belongs before the first check, because it clears none of that record.
 */
#include "services/remote-config/FirebaseInitializer.h"

#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"

#include <utility>
#include <vector>

namespace QuillGames
{

struct FirebaseInitializerState
{
    bool areDependenciesInitialized = false;
    bool messagingSetUp = false;
    std::shared_ptr<sdk::ICloudPlatform> cloudPlatform;
    std::shared_ptr<sdk::IMessagingPlatform> messagingPlatform;
    std::vector<engine::Subscription> messagingHandlers;
    engine::LifeOwner life; // last: a check under way ends with the run

    const engine::LifePtr& Life() const { return life.Life(); }
    // Creates the local platform on first use, so a null given to Configure has the same effect as
    // no Configure call.
    std::shared_ptr<sdk::ICloudPlatform> Cloud()
    {
        if (!cloudPlatform)
            cloudPlatform = std::make_shared<sdk::LocalCloudPlatform>();
        return cloudPlatform;
    }
    std::shared_ptr<sdk::IMessagingPlatform> Messaging()
    {
        if (!messagingPlatform)
            messagingPlatform = std::make_shared<sdk::LocalMessagingPlatform>();
        return messagingPlatform;
    }
};

namespace
{
FirebaseInitializerState& State()
{
    return ServiceLocator::ServiceContainer::Require("FirebaseInitializer").State<FirebaseInitializerState>();
}
} // namespace

void FirebaseInitializer::Configure(std::shared_ptr<sdk::ICloudPlatform> cloud,
                                    std::shared_ptr<sdk::IMessagingPlatform> messaging)
{
    auto& state = State();
    state.cloudPlatform = std::move(cloud);
    state.messagingPlatform = std::move(messaging);
}

bool FirebaseInitializer::AreDependenciesInitialized()
{
    return State().areDependenciesInitialized;
}

engine::Task<bool> FirebaseInitializer::CheckFirebaseDependencies()
{
    // The state is looked up here, once, so a check that resumes later still works on the state it
    // started with, whichever container is current by then.
    return Check(&State());
}

engine::Task<bool> FirebaseInitializer::Check(FirebaseInitializerState* state)
{
    if (state->areDependenciesInitialized)
        co_return true;
    engine::Log::Info("[Firebase] Checking dependencies ...");
    // This copy of the pointer keeps the platform alive across the awaits below, even if Configure
    // replaces the shared one meanwhile.
    auto cloud = state->Cloud();
    sdk::DependencyStatus status = co_await cloud->CheckDependenciesAsync();
    if (status == sdk::DependencyStatus::Available)
    {
        engine::Log::Info("[Firebase] dependencies ok.");
        // Set on success alone: after a failed check the flag stays false and the next call runs
        // the whole check again.
        state->areDependenciesInitialized = true;
        SetupFirebaseCloudMessaging(*state);
        co_return true;
    }
    engine::Log::Info("[QLFirebase] Dependencies not ok, Fixing dependencies ...");
    co_await cloud->FixDependenciesAsync();
    // The repair reports nothing here, so a second check decides; there is no third try.
    status = co_await cloud->CheckDependenciesAsync();
    if (status != sdk::DependencyStatus::Available)
    {
        engine::Log::Error(std::string("[Firebase] Could not resolve all Firebase dependencies: ") +
                           sdk::ToString(status));
        co_return false;
    }
    engine::Log::Info("[QLFirebase] All Firebase dependencies resolved.");
    state->areDependenciesInitialized = true;
    SetupFirebaseCloudMessaging(*state);
    co_return true;
}

void FirebaseInitializer::SetupFirebaseCloudMessaging(FirebaseInitializerState& state)
{
    // Two checks that overlap may both succeed; messaging is still set up once.
    if (std::exchange(state.messagingSetUp, true))
        return;
    auto messaging = state.Messaging();
    // Reached after a successful check, never before one.
    messaging->SetTokenRegistrationOnInitEnabled(true);
    // The token itself is a credential of this device: it is never written out.
    state.messagingHandlers.push_back(messaging->TokenReceived().Subscribe(
        [](const std::string&) { engine::Log::Info("[Firebase] Received a registration token."); }));
    state.messagingHandlers.push_back(messaging->MessageReceived().Subscribe(
        [](const std::string& sender) { engine::Log::Info("[Firebase] Received a new message from: " + sender); }));
}

} // namespace QuillGames
