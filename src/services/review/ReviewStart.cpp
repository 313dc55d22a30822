#include "services/review/ReviewStart.h"

#include "services/review/InAppReviewManager.h"

namespace Cretavale
{

engine::Task<void> StartInAppReview(std::shared_ptr<BootContext>)
{
    InAppReviewManager::Instance()->Init();
    co_return;
}

} // namespace Cretavale
