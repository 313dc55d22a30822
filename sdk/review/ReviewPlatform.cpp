/*
 * Supplies the two review back ends, one for the desktop and one for tests, plus the printable
 * names of the error codes. Both answer a step with a fresh operation that the caller polls. The
 * desktop one completes it before returning; the scripted one completes it, fails it or leaves it
 * open, as set beforehand.
 */
#include "engine/log/Log.h"
#include "sdk/review/IReviewPlatform.h"

namespace sdk
{

std::string_view ReviewErrorCodeName(ReviewErrorCode code)
{
    switch (code)
    {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::ErrorRequestingFlow:
        return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
        return "ErrorLaunchingFlow";
    case ReviewErrorCode::InvalidRequest:
        return "InvalidRequest";
    case ReviewErrorCode::PlayStoreNotFound:
        return "PlayStoreNotFound";
    case ReviewErrorCode::NoActiveNetwork:
        return "NoActiveNetwork";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. Without a default
    // case, compilers can warn when a new enumerator is left out above.
    return "Unknown";
}

std::shared_ptr<ReviewOperation> LocalReviewPlatform::RequestReviewFlow()
{
    auto operation = std::make_shared<ReviewOperation>();
    operation->Complete(ReviewErrorCode::NoError, ReviewInfo{"desktop"});
    return operation;
}

std::shared_ptr<ReviewOperation> LocalReviewPlatform::LaunchReviewFlow(const ReviewInfo&)
{
    engine::Log::Info("In-app review asked for; the desktop has no store to review the game in", "review");
    auto operation = std::make_shared<ReviewOperation>();
    operation->Complete(ReviewErrorCode::NoError);
    return operation;
}

void ScriptedReviewPlatform::ScriptRequest(Step step, ReviewErrorCode error)
{
    // Holds for every later request until scripted again; operations already handed out are not
    // touched.
    request_ = step;
    requestError_ = error;
}

void ScriptedReviewPlatform::ScriptLaunch(Step step, ReviewErrorCode error)
{
    launch_ = step;
    launchError_ = error;
}

std::shared_ptr<ReviewOperation> ScriptedReviewPlatform::RequestReviewFlow()
{
    // Counted before the token is built, so a successful first request carries "scripted-1";
    // failed and manual requests use up numbers too.
    ++requests_;
    auto operation = std::make_shared<ReviewOperation>();
    if (request_ == Step::Succeed)
        operation->Complete(ReviewErrorCode::NoError, ReviewInfo{"scripted-" + std::to_string(requests_)});
    else if (request_ == Step::Fail)
        operation->Complete(requestError_);
    else
        pendingRequest_ = operation;
    return operation;
}

std::shared_ptr<ReviewOperation> ScriptedReviewPlatform::LaunchReviewFlow(const ReviewInfo&)
{
    ++launches_;
    auto operation = std::make_shared<ReviewOperation>();
    if (launch_ == Step::Succeed)
        operation->Complete(ReviewErrorCode::NoError);
    else if (launch_ == Step::Fail)
        operation->Complete(launchError_);
    else
        pendingLaunch_ = operation;
    return operation;
}

} // namespace sdk
