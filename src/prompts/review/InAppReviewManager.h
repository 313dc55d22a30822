#pragma once

#include "framework/Singleton.h"

#include <cstdint>
#include <string>

namespace Cretavale
{

// Decides when the player may be asked for a store review: not before the stored show date, not below the
// minimum level, never after a good answer. Either the rate-us popup asks first, or the store's review flow
// runs straight away. The state lives in the session record (SaveManager::userInfoSaveData).
class InAppReviewManager final : public QuillGames::Singleton<InAppReviewManager>
{
public:
    static constexpr const char* ReviewObjectName = "InAppReviewObject";

    bool rateUsShowPreFlow = false;
    int32_t rateUsMinLevel = 0;
    int32_t rateUsDeclineReviewCooldown = 0; // days
    int32_t rateUsBadReviewCooldown = 0;     // days
    std::string location;

    // The review object (kept across scenes, published in QLManager) and the settings from the game constants.
    void Init();
    bool CanShowRateUs() const;
    void TryShowingRateUsPopup(const std::string& newLocation);
    // Runs the store's flow, then sends "inappreview_called" with the location and the outcome.
    void ShowNativeInAppReview();
    // The pause after the popup was left without an answer; it never shortens a longer pause already set.
    void OnDeclineReview();
    void OnNegativeReview();
    void OnPositiveReview();
};

} // namespace Cretavale
