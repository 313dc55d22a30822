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
namespace QLNativeReview
{
class INativeReviewObject;
}

namespace Cretavale
{

// The static holder of the objects the start publishes, for features that reach them without the service
// locator. It keeps no copy of its own: it reads the current run's locator, so both paths give the same objects
// and both go with the run. The native review object is a component of a scene object, not a service: the run
// holds it weakly, so it reads as empty once that object is gone.
struct QLManager
{
    static std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig();
    static std::shared_ptr<QuillGames::IAnalytics> analytics();
    static std::shared_ptr<QuillGames::Shop::IShop> shop();
    static std::shared_ptr<QLNativeReview::INativeReviewObject> nativeReview();
    static void SetNativeReview(const std::shared_ptr<QLNativeReview::INativeReviewObject>& review);
};

} // namespace Cretavale
