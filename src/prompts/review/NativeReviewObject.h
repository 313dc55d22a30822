#pragma once

#include "engine/core/Behaviour.h"
#include "prompts/review/INativeReviewObject.h"
#include "sdk/review/IReviewPlatform.h"

#include <functional>
#include <memory>
#include <optional>

namespace QLNativeReview
{

// Runs the platform's review flow on the frame loop, one step per platform operation; at most one at a time.
// A flow cut short (the object disabled or destroyed) completes with false.
class NativeReviewObject final : public engine::Behaviour, public INativeReviewObject
{
public:
    // Makes the platform's review manager; the desktop's unless a test sets another.
    static inline std::function<std::shared_ptr<sdk::IReviewPlatform>()> PlatformFactory;

    engine::Task<bool> RequestReview() override;
    bool FlowRunning() const { return reviewFlow.has_value(); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void MakeReviewManager();
    void RequestReviewAndroid();
    engine::Routine AndroidReviewFlow();
    void Finish(bool result);

    std::optional<engine::CompletionSource<bool>> reviewFlow;
    std::shared_ptr<sdk::IReviewPlatform> reviewManager;
};

} // namespace QLNativeReview
