#include "services/remote-config/FirebaseInitializer.h"

#include "engine/log/Log.h"

#include <atomic>
#include <mutex>

namespace QuillGames
{
namespace
{
std::atomic<bool> areDependenciesInitialized{false};
std::atomic<bool> messagingSetUp{false};
std::mutex platformMutex;
std::shared_ptr<sdk::ICloudPlatform> cloudPlatform;
std::shared_ptr<sdk::IMessagingPlatform> messagingPlatform;

std::shared_ptr<sdk::ICloudPlatform> Cloud()
{
    std::lock_guard lock(platformMutex);
    if (!cloudPlatform)
        cloudPlatform = std::make_shared<sdk::LocalCloudPlatform>();
    return cloudPlatform;
}

std::shared_ptr<sdk::IMessagingPlatform> Messaging()
{
    std::lock_guard lock(platformMutex);
    if (!messagingPlatform)
        messagingPlatform = std::make_shared<sdk::LocalMessagingPlatform>();
    return messagingPlatform;
}
} // namespace

void FirebaseInitializer::Configure(std::shared_ptr<sdk::ICloudPlatform> cloud,
                                    std::shared_ptr<sdk::IMessagingPlatform> messaging)
{
    std::lock_guard lock(platformMutex);
    cloudPlatform = std::move(cloud);
    messagingPlatform = std::move(messaging);
}

bool FirebaseInitializer::AreDependenciesInitialized()
{
    return areDependenciesInitialized.load();
}

void FirebaseInitializer::Reset()
{
    areDependenciesInitialized = false;
    messagingSetUp = false;
    std::lock_guard lock(platformMutex);
    cloudPlatform.reset();
    messagingPlatform.reset();
}

engine::Task<bool> FirebaseInitializer::CheckFirebaseDependencies()
{
    if (areDependenciesInitialized.load())
        co_return true;
    engine::Log::Info("[Firebase] Checking dependencies ...");
    auto cloud = Cloud();
    sdk::DependencyStatus status = co_await cloud->CheckDependenciesAsync();
    if (status == sdk::DependencyStatus::Available)
    {
        engine::Log::Info("[Firebase] dependencies ok.");
        areDependenciesInitialized = true;
        SetupFirebaseCloudMessaging();
        co_return true;
    }
    engine::Log::Info("[QLFirebase] Dependencies not ok, Fixing dependencies ...");
    co_await cloud->FixDependenciesAsync();
    status = co_await cloud->CheckDependenciesAsync();
    if (status != sdk::DependencyStatus::Available)
    {
        engine::Log::Error(std::string("[Firebase] Could not resolve all Firebase dependencies: ") +
                           sdk::ToString(status));
        co_return false;
    }
    engine::Log::Info("[QLFirebase] All Firebase dependencies resolved.");
    areDependenciesInitialized = true;
    SetupFirebaseCloudMessaging();
    co_return true;
}

void FirebaseInitializer::SetupFirebaseCloudMessaging()
{
    // Two checks that overlap may both succeed; messaging is still set up once.
    if (messagingSetUp.exchange(true))
        return;
    auto messaging = Messaging();
    messaging->SetTokenRegistrationOnInitEnabled(true);
    // The token itself is a credential of this device: it is never written out.
    (void)messaging->TokenReceived().Subscribe([](const std::string&)
                                               { engine::Log::Info("[Firebase] Received a registration token."); });
    (void)messaging->MessageReceived().Subscribe(
        [](const std::string& sender) { engine::Log::Info("[Firebase] Received a new message from: " + sender); });
}

} // namespace QuillGames
