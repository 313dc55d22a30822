#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace sdk
{

enum class ReviewErrorCode
{
    NoError,
    ErrorRequestingFlow,
    ErrorLaunchingFlow,
    InvalidRequest,
    PlayStoreNotFound,
    NoActiveNetwork,
};

std::string_view ReviewErrorCodeName(ReviewErrorCode code);

// What a review flow request hands to its launch.
struct ReviewInfo
{
    std::string token;
};

// One platform step, polled until done. The platform may complete it from any thread.
class ReviewOperation
{
public:
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    ReviewErrorCode Error() const
    {
        std::lock_guard lock(mutex_);
        return error_;
    }
    std::optional<ReviewInfo> Info() const
    {
        std::lock_guard lock(mutex_);
        return info_;
    }
    void Complete(ReviewErrorCode error, std::optional<ReviewInfo> info = std::nullopt)
    {
        {
            std::lock_guard lock(mutex_);
            error_ = error;
            info_ = std::move(info);
        }
        done_.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> done_{false};
    mutable std::mutex mutex_;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info_;
};

// The store's in-app review: first a flow is requested, then it is launched with what the request gave.
class IReviewPlatform
{
public:
    virtual ~IReviewPlatform() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

// The desktop has no store to review the game in: both steps succeed at once and the launch is logged, as a
// store that decides not to show its review card does.
class LocalReviewPlatform final : public IReviewPlatform
{
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;
};

// Tests: each step's outcome is scripted; manual steps stay pending until the test completes them.
class ScriptedReviewPlatform final : public IReviewPlatform
{
public:
    enum class Step
    {
        Succeed,
        Fail,
        Manual,
    };

    void ScriptRequest(Step step, ReviewErrorCode error = ReviewErrorCode::ErrorRequestingFlow);
    void ScriptLaunch(Step step, ReviewErrorCode error = ReviewErrorCode::ErrorLaunchingFlow);
    // The pending manual steps, completed as scripted or as given.
    std::shared_ptr<ReviewOperation> PendingRequest() const { return pendingRequest_; }
    std::shared_ptr<ReviewOperation> PendingLaunch() const { return pendingLaunch_; }
    int Requests() const { return requests_; }
    int Launches() const { return launches_; }

    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

private:
    Step request_ = Step::Succeed;
    ReviewErrorCode requestError_ = ReviewErrorCode::ErrorRequestingFlow;
    Step launch_ = Step::Succeed;
    ReviewErrorCode launchError_ = ReviewErrorCode::ErrorLaunchingFlow;
    std::shared_ptr<ReviewOperation> pendingRequest_;
    std::shared_ptr<ReviewOperation> pendingLaunch_;
    int requests_ = 0;
    int launches_ = 0;
};

} // namespace sdk
