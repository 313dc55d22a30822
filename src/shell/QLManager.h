#pragma once

#include <memory>

namespace QuillGames
{
class IRemoteConfig;
class IAnalytics;
} // namespace QuillGames
namespace QLNativeReview
{
class INativeReviewObject;
}

namespace Cretavale
{

// The objects the start publishes for features that reach them without the service locator. The locator
// holds the same objects. The shop joins when the economy is built. The native review object is a component of
// a scene object: held weakly, it reads as empty once that object is gone.
struct QLManager
{
    static inline std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig;
    static inline std::shared_ptr<QuillGames::IAnalytics> analytics;
    static inline std::weak_ptr<QLNativeReview::INativeReviewObject> nativeReview;

    static void Reset()
    {
        remoteConfig.reset();
        analytics.reset();
        nativeReview.reset();
    }
};

} // namespace Cretavale
