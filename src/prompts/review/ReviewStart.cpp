/*
 * Runs the review manager's Init inside a task that awaits nothing.
 */
#include "prompts/review/ReviewStart.h"

#include "prompts/review/InAppReviewManager.h"

namespace Cretavale
{

engine::Task<void> StartInAppReview()
{
    InAppReviewManager::Instance()->Init();
    co_return;
}

} // namespace Cretavale
