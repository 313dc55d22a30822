#pragma once

#include "economy/income-vault/IIncomeVault.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/events/IPointerClickHandler.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui
namespace Cretavale
{
class CameraController;
}

namespace Cretavale::Museum
{

// The guided first collect, once per installation after the guided onboarding: the professor says what the safe
// is, the camera pans to it, only the safe takes a tap, the safe's popup opens with a single collect button and
// only that takes a tap; the collect then pays at least the configured minimum. A walk-through that stops midway
// leaves the seen flag unset, so the next start begins it again.
class MuseumSafeOnboarding final : public std::enable_shared_from_this<MuseumSafeOnboarding>
{
public:
    static constexpr const char* safeOnboardingSeenKey = "museum-safe-onboarding-seen";
    static constexpr const char* SpeakerKey = "profTriciaCharacterName";
    static constexpr const char* MessageKey = "MuseumSafeOnboardingMessageLocaleKey";

    // `safePivot` is the safe's tap target (and the camera's goal when it is a world object); `collect` pays.
    MuseumSafeOnboarding(CameraController* cameraController, engine::GameObject* safePivot,
                         std::function<void(int32_t)> collect);
    // A walk-through dropped before its end lets the idle hints show again.
    ~MuseumSafeOnboarding();
    MuseumSafeOnboarding(const MuseumSafeOnboarding&) = delete;
    MuseumSafeOnboarding& operator=(const MuseumSafeOnboarding&) = delete;

    // The seen flag.
    static bool IsDone();
    // False when the guided onboarding is not finished or this one was seen; else starts it.
    bool TryShowOnboarding();
    // The popup's turn: only its collect button takes a tap, which finishes with `collectBonus`.
    void ForceTapOnCollect(engine::GameObject* collectButton, int32_t collectBonus);
    void FinishOnboarding(int32_t collectBonus);

private:
    void ShowDialogue();
    void PanToSafe();
    void BlockAllButSafe();
    void ReleaseIdleCues();

    CameraController* cameraController;
    engine::GameObject* safePivot;
    std::function<void(int32_t)> onboardingCollectCallback;
    // Set by the first finish: the blocker's tap and the button both lead there, and closing the blocker runs
    // its tap once more.
    bool finished = false;
    // The idle hints are held from the start of the walk-through to its end.
    bool holdsIdleCues_ = false;
};

// The museum safe in the scene: how much the vault holds (the full-safe text instead once it is full), a marker
// while there is something to collect, and its popup on a tap. The scene controller tells it the edit and
// first-person modes.
class MuseumSafe final : public engine::Behaviour, public engine::ui::IPointerClickHandler
{
public:
    static constexpr const char* FullLocaleKey = "MuseumSafeAmountIndicatorFullLocaleKey";
    static constexpr const char* AvailableEvent = "vault_available";

    engine::GameObject* hasRewardToCollectIndicator = nullptr;
    engine::GameObject* safePivot = nullptr;
    CameraController* cameraController = nullptr;
    engine::Color normalBgColor{0.20f, 0.16f, 0.12f, 0.85f};
    engine::Color fullBgColor{0.62f, 0.30f, 0.22f, 0.95f};
    engine::ui::Image* indicatorBackground = nullptr;
    engine::ui::Text* amountText = nullptr;
    engine::GameObject* barAmountHolder = nullptr;
    engine::ui::Image* barAmount = nullptr;

    void OnCustomizationModeChange(bool inEditMode);
    void OnFirstPersonModeChange(bool inFirstPerson);
    void OnSafeClicked();
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    // Starts the guided first collect when it is due (a frame later); the HUD asks every safe.
    void TryShowOnboarding();

    void UpdateVaultAmount();
    int32_t ShownAmount() const;
    bool IsCollectAvailable() const { return isCollectAvailable; }
    const std::shared_ptr<MuseumSafeOnboarding>& Onboarding() const { return onboarding; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SafeCollectCallback();
    void OnboardingCollectCallback(int32_t collectedAmount);
    void StartOnboarding();

    std::shared_ptr<MuseumSafeOnboarding> onboarding;
    bool isCollectAvailable = false;
    bool isMuseumInCustomizationMode = false;
    bool isInFirstPerson = false;
    std::shared_ptr<QuillGames::IncomeVault::IIncomeVault> vault;
    int32_t minOnboardingScAmount = 0;
    bool isOnboardingDone = true;
    engine::SubscriptionId vaultListener = 0;
    int onboardingFrames = -1;
};

} // namespace Cretavale::Museum
