/*
 * Turns the platform's two polled review operations, request and launch, into one awaitable
 * result. RequestReview opens a completion source and starts the routine, and callers that arrive
 * meanwhile get a task of the same source. The routine's exits and a disable all go through
 * Finish, which closes the source.
 */
#include "prompts/review/NativeReviewObject.h"

#include "engine/async/Awaitables.h"
#include "engine/log/Log.h"

namespace QLNativeReview
{

void NativeReviewObject::Awake()
{
    MakeReviewManager();
}

void NativeReviewObject::MakeReviewManager()
{
    if (!reviewManager)
        reviewManager = PlatformFactory ? PlatformFactory() : std::make_shared<sdk::LocalReviewPlatform>();
}

engine::Task<bool> NativeReviewObject::RequestReview()
{
    if (reviewFlow)
        return reviewFlow->GetTask();
    // The source and its task come before the routine starts, so a routine that ends at once still
    // finds a flow to complete.
    reviewFlow.emplace();
    auto task = reviewFlow->GetTask();
    RequestReviewAndroid();
    return task;
}

void NativeReviewObject::RequestReviewAndroid()
{
    // Asked for before the object woke (an inactive holder): the manager is made now.
    MakeReviewManager();
    StartRoutine(AndroidReviewFlow());
}

void NativeReviewObject::Finish(bool result)
{
    if (!reviewFlow)
        return;
    // Moving out of the optional leaves it engaged, so it is reset as well, and before completing:
    // a waiter resumed by the result can then start a new flow.
    auto flow = std::move(*reviewFlow);
    reviewFlow.reset();
    flow.TrySetResult(result);
}

engine::Routine NativeReviewObject::AndroidReviewFlow()
{
    auto request = reviewManager->RequestReviewFlow();
    while (!request->IsDone())
        co_await engine::NextFrame();
    if (request->Error() != sdk::ReviewErrorCode::NoError || !request->Info())
    {
        engine::Log::Error(sdk::ReviewErrorCodeName(request->Error()));
        Finish(false);
        co_return;
    }

    auto launch = reviewManager->LaunchReviewFlow(*request->Info());
    while (!launch->IsDone())
        co_await engine::NextFrame();
    if (launch->Error() == sdk::ReviewErrorCode::NoError)
    {
        Finish(true);
        co_return;
    }
    engine::Log::Error(sdk::ReviewErrorCodeName(launch->Error()));
    Finish(false);
}

void NativeReviewObject::OnDisable()
{
    // Its routine ends with it; whoever waits on the flow hears that it did not run.
    Finish(false);
}

} // namespace QLNativeReview
