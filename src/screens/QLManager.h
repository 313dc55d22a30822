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

// The objects the start publishes for features that reach them without the service locator. The locator
// holds the same objects.
struct QLManager
{
    static inline std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig;
    static inline std::shared_ptr<QuillGames::IAnalytics> analytics;
    static inline std::shared_ptr<QuillGames::Shop::IShop> shop;

    static void Reset()
    {
        remoteConfig.reset();
        analytics.reset();
        shop.reset();
    }
};

} // namespace Cretavale
