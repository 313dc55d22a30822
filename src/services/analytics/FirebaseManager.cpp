/*
 * Waits frame by frame for the analytics backend to report a user id, up to a deadline, and caches
 * it.
 */
#include "services/analytics/FirebaseManager.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Time.h"

namespace Cretavale
{

void FirebaseManager::Init(std::shared_ptr<QuillGames::FirebaseAnalytics> firebaseAnalytics)
{
    firebaseAnalytics_ = std::move(firebaseAnalytics);
}

engine::Task<std::string> FirebaseManager::GetUserId(engine::CancellationToken cancel, double maxSeconds)
{
    double until = engine::Time::realtimeSinceStartup() + maxSeconds;
    // The pointer is read again each frame, so Init may come during the wait. If the wait fails,
    // an id cached by an earlier call is returned.
    while (!cancel.IsCancellationRequested() && engine::Time::realtimeSinceStartup() < until &&
           (!firebaseAnalytics_ || firebaseAnalytics_->GetUserId().empty()))
        co_await engine::NextFrame();
    if (firebaseAnalytics_ && !firebaseAnalytics_->GetUserId().empty())
        userId_ = firebaseAnalytics_->GetUserId();
    co_return userId_;
}

} // namespace Cretavale
