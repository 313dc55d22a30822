/*
 * Runs the review manager's Init() and finishes without awaiting anything.
 */
#include "services/review/ReviewStart.h"

#include "services/review/InAppReviewManager.h"

namespace Cretavale
{

engine::Task<void> StartInAppReview()
{
    InAppReviewManager::Instance()->Init();
    co_return;
}

} // namespace Cretavale
