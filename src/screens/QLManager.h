#pragma once

#include <memory>

namespace QuillGames
{
class IRemoteConfig;
class IAnalytics;
} // namespace QuillGames

namespace Cretavale
{

// The static holder of the objects the start publishes, for features that reach them without the service
// locator. It keeps no copy of its own: it reads the current run's locator, so both paths give the same objects
// and both go with the run. The shop joins when the economy is built.
struct QLManager
{
    static std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig();
    static std::shared_ptr<QuillGames::IAnalytics> analytics();
};

} // namespace Cretavale
