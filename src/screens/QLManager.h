#pragma once

#include <memory>

namespace QuillGames
{
class IRemoteConfig;
class IAnalytics;
namespace Shop
{
class IShop;
}
} // namespace QuillGames

namespace Cretavale
{

// The static holder of the objects the start publishes, for features that reach them without the service
// locator. It keeps no copy of its own: it reads the current run's locator, so both paths give the same objects
// and both go with the run.
struct QLManager
{
    static std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig();
    static std::shared_ptr<QuillGames::IAnalytics> analytics();
    static std::shared_ptr<QuillGames::Shop::IShop> shop();
};

} // namespace Cretavale
