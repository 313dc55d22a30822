#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "framework/Singleton.h"
#include "services/analytics/FirebaseAnalytics.h"

#include <memory>
#include <string>

namespace Cretavale
{

// Holds the cloud analytics backend and hands its user id to the game (loading screen, feedback mail).
class FirebaseManager final : public QuillGames::Singleton<FirebaseManager>
{
public:
    static constexpr double DefaultUserIdWaitSeconds = 30;

    void Init(std::shared_ptr<QuillGames::FirebaseAnalytics> firebaseAnalytics);
    QuillGames::FirebaseAnalytics* Analytics() const { return firebaseAnalytics_.get(); }

    // The user id once the backend has one, checked once per frame. Without one after `maxSeconds` of real
    // time (offline, failed sign-in) or on `cancel`, it gives the empty text, as an offline start would.
    engine::Task<std::string> GetUserId(engine::CancellationToken cancel = {},
                                        double maxSeconds = DefaultUserIdWaitSeconds);
    const std::string& CachedUserId() const { return userId_; }

private:
    std::shared_ptr<QuillGames::FirebaseAnalytics> firebaseAnalytics_;
    std::string userId_;
};

} // namespace Cretavale
