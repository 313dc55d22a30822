#pragma once

#include "engine/async/Task.h"
#include "sdk/remote-config/ICloudPlatform.h"
#include "sdk/remote-config/IMessagingPlatform.h"

#include <memory>

namespace QuillGames
{

struct FirebaseInitializerState;

// Makes sure the cloud platform's pieces are present, once per run, and then sets up messaging once. Its state
// belongs to the current services container.
class FirebaseInitializer
{
public:
    // The platform pieces every caller shares; set once at start (the desktop ones when never set).
    static void Configure(std::shared_ptr<sdk::ICloudPlatform> cloud,
                          std::shared_ptr<sdk::IMessagingPlatform> messaging);
    static engine::Task<bool> CheckFirebaseDependencies();
    static bool AreDependenciesInitialized();

private:
    static engine::Task<bool> Check(FirebaseInitializerState* state);
    static void SetupFirebaseCloudMessaging(FirebaseInitializerState& state);
};

} // namespace QuillGames
