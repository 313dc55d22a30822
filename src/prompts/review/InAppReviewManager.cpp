/*
 * Gates the store-review prompt and records how the player reacted to it. A request passes the
 * date, answer and level checks, then opens the rate-us popup or starts the native flow, depending
 * on a setting copied in Init. The popup reports back through the decline, negative and positive
 * handlers, which change the saved record that the next check reads. Init has to run first,
 * because it publishes the review object and loads the thresholds.
 */
#include "prompts/review/InAppReviewManager.h"

#include "balance/GameBalanceManager.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "prompts/review/NativeReviewObject.h"
#include "ql-manager/QLManager.h"
#include "screens/ModalService.h"
#include "services/analytics/IAnalytics.h"

#include <algorithm>
#include <optional>

namespace Cretavale
{

namespace
{

// The review object's flow; the waiting frame does not hold the object, which owns the flow it waits on.
std::optional<engine::Task<bool>> RequestNativeReview()
{
    auto review = QLManager::nativeReview();
    if (!review)
        return std::nullopt;
    return review->RequestReview();
}

// Takes the location by value: the task runs detached, so its frame needs a copy that stays the
// same if the manager's location changes during the wait.
engine::Task<void> RunNativeReview(std::string location)
{
    std::optional<engine::Task<bool>> flow = RequestNativeReview();
    if (!flow)
    {
        engine::Log::Error("The in-app review was asked for before its review object exists", "review");
        co_return;
    }
    const bool reviewed = co_await *flow;
    if (auto analytics = QLManager::analytics())
        analytics->SendEvent("inappreview_called", {QuillGames::AnalyticsParameter("location", location),
                                                    QuillGames::AnalyticsParameter("status", reviewed ? 1 : 0)});
}

} // namespace

void InAppReviewManager::Init()
{
    auto* holder = engine::GameObject::Create(ReviewObjectName);
    engine::GameObject::DontDestroyOnLoad(holder);
    auto* review = holder->AddComponent<QLNativeReview::NativeReviewObject>();
    QLManager::SetNativeReview(
        std::dynamic_pointer_cast<QLNativeReview::INativeReviewObject>(review->shared_from_this()));

    const GameConstantsBalance constants = GameBalanceManager::GameConstants();
    rateUsShowPreFlow = constants.rateUsShowPreFlow;
    rateUsMinLevel = constants.rateUsMinLevel;
    rateUsDeclineReviewCooldown = constants.rateUsDeclineReviewCooldown;
    rateUsBadReviewCooldown = constants.rateUsBadReviewCooldown;
}

bool InAppReviewManager::CanShowRateUs() const
{
    const UserInfoSaveData& record = SaveManager::userInfoSaveData;
    // Both limits are inclusive: a show date equal to now passes, and with a minimum of 10, level
    // 10 may be asked while level 9 may not.
    return record.GetInAppReviewShowDate() <= engine::DateTime::Now() && !record.HasGivenGoodReview() &&
           SaveManager::experienceSaveData.GetCurrentLevel() >= rateUsMinLevel;
}

void InAppReviewManager::TryShowingRateUsPopup(const std::string& newLocation)
{
    // Stored before the checks, so it changes even on a refused request; the native flow started
    // later from the popup reads it from here.
    location = newLocation;
    if (!CanShowRateUs())
        return;
    if (rateUsShowPreFlow)
    {
        if (auto modals = ServiceLocator::GameServices::GetService<ModalService>())
            modals->ShowRateUsModal(location);
        else
            engine::Log::Error("The rate-us popup needs the modal service", "review");
        return;
    }
    ShowNativeInAppReview();
}

void InAppReviewManager::ShowNativeInAppReview()
{
    RunNativeReview(location).Forget();
}

void InAppReviewManager::OnDeclineReview()
{
    UserInfoSaveData& record = SaveManager::userInfoSaveData;
    const engine::DateTime declined = engine::DateTime::Now().AddDays(rateUsDeclineReviewCooldown);
    // The later date wins. A bad answer followed by the exit button runs OnNegativeReview and then
    // this: with cooldowns of 30 and 3 days, the date 30 days ahead stays.
    record.SetInAppReviewShowDate(std::max(record.GetInAppReviewShowDate(), declined));
}

void InAppReviewManager::OnNegativeReview()
{
    SaveManager::userInfoSaveData.SetInAppReviewShowDate(engine::DateTime::Now().AddDays(rateUsBadReviewCooldown));
}

void InAppReviewManager::OnPositiveReview()
{
    SaveManager::userInfoSaveData.SetGivenGoodReview();
}

} // namespace Cretavale
