#pragma once

#include <memory>

namespace QuillGames
{
class IRemoteConfig;
class IAnalytics;
} // namespace QuillGames

namespace Cretavale
{

// The objects the start publishes for features that reach them without the service locator. The locator
// holds the same objects. The shop joins when the economy is built.
struct QLManager
{
    static inline std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig;
    static inline std::shared_ptr<QuillGames::IAnalytics> analytics;

    static void Reset()
    {
        remoteConfig.reset();
        analytics.reset();
    }
};

} // namespace Cretavale
