#pragma once

#include "engine/async/Task.h"
#include "sdk/remote-config/ICloudPlatform.h"
#include "sdk/remote-config/IMessagingPlatform.h"

#include <memory>

namespace QuillGames
{

// Makes sure the cloud platform's pieces are present, once per process, and then sets up messaging once.
class FirebaseInitializer
{
public:
    // The platform pieces every caller shares; set once at start (the desktop ones when never set).
    static void Configure(std::shared_ptr<sdk::ICloudPlatform> cloud, std::shared_ptr<sdk::IMessagingPlatform> messaging);
    static engine::Task<bool> CheckFirebaseDependencies();
    static bool AreDependenciesInitialized();
    // Back to a fresh process (tests).
    static void Reset();

private:
    static void SetupFirebaseCloudMessaging();
};

} // namespace QuillGames
