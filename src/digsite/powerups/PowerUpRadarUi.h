#pragma once

#include "digsite/powerups/PowerUpTypes.h"
#include "engine/async/Routine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine
namespace engine::ui
{
class Button;
class Image;
class Text;
} // namespace engine::ui
namespace Cretavale::Widgets
{
class CurrencyModal;
}
namespace Cretavale::Digsite
{
class DigsiteController;
}
namespace Cretavale::Digsite::Collectables
{
class DiggingCollectableController;
}

namespace Cretavale::PowerUps
{

class PowerUpService;
class PowerUpPurchasePanel;
class PowerUpRadarOnboarding;

// The pointing finger of the tutorial, registered by the tutorial's start row; the radar's onboarding points
// with it when there is one and goes on without it otherwise.
class ITutorialFinger
{
public:
    virtual ~ITutorialFinger() = default;
    virtual void LoadFingerAssets() = 0;
    virtual void SetFingerPosition(engine::GameObject* target) = 0;
    virtual void DespawnFinger() = 0;
    virtual void ReleaseFingerAssets() = 0;
};

// The radar's button in the dig screen: the charges, the use button, the buy button while there is no charge, and
// the show of a target: the camera flies out to the zoom-out point, the target is marked, the camera flies back
// centred on it; the screen takes no touch meanwhile. Hidden until the visit's power-ups are set up and the radar
// is unlocked.
class PowerUpRadarUi final : public engine::Behaviour
{
public:
    static constexpr const char* RADAR_LAYER_NAME = "RadarEffect";
    static constexpr const char* QuestProgressEventAddress = "QuestsProgressEvents/RadarUseProgressEvent";

    engine::GameObject* buttonRoot = nullptr; // what shows and hides
    engine::ui::Button* useButton = nullptr;
    engine::GameObject* buyButton = nullptr;
    engine::ui::Text* amountText = nullptr;
    engine::ui::Text* nameText = nullptr;
    engine::ui::Image* background = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::GameObject* cameraVfx = nullptr; // the flash over the screen while the camera flies out
    engine::Transform* zoomOutPoint = nullptr; // made over the grid when unset
    PowerUpPurchasePanel* purchasePanel = nullptr;
    PowerUpRadarOnboarding* onboarding = nullptr;
    Digsite::DigsiteController* digsiteController = nullptr;

    engine::Color availableColor{1, 1, 1, 1};
    engine::Color unavailableColor{0.55f, 0.55f, 0.55f, 0.6f};
    float camZoomOutDuration = 1;
    float camReleaseDelay = 2;
    float camZoomInDuration = 1;

    void UpdateButtonUi();
    void OnUseButtonPressed();
    void OnBuyButtonPressed();
    // Flies the camera out, marks the target with the marker (none: only its render layer), flies back.
    void ShowRadarEffect(Digsite::Collectables::DiggingCollectableController& target, const engine::GameObject* marker);
    void OnCameraVFXEnd();
    void StartOnboarding(std::function<void()> onDone);
    // True while the camera is out or flying back.
    bool IsShowingTarget() const { return showing_.IsRunning(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPowerUpsInitialized();
    engine::Routine ShowTarget(engine::Handle<Digsite::Collectables::DiggingCollectableController> target,
                               const engine::GameObject* marker);
    void EnsureZoomOutPoint();
    void Tint(engine::Color color);

    std::shared_ptr<PowerUpService> service_;
    engine::Subscription initialized_, used_, visitOver_, uncovered_;
    engine::Routine showing_;
    bool cameraOut_ = false;
};

// Buys radar charges for in-game currency: an amount from 1 to the room left up to 99, the total price shown and
// payable only when the player has it. A bought charge is used at once.
class PowerUpPurchasePanel final : public engine::Behaviour
{
public:
    engine::GameObject* panelRoot = nullptr; // the own object when unset
    engine::ui::Text* amountText = nullptr;
    engine::ui::Button* purchaseButton = nullptr;
    Widgets::CurrencyModal* currencyModal = nullptr;

    void Show(PowerUpType type, int32_t digsiteId, std::function<void()> closeCallback);
    void OnModifyAmountButtonPressed(int32_t delta);
    void OnPurchaseButtonPressed();
    void Close();
    int32_t Amount() const { return amount_; }
    CreditAmount TotalCost() const;
    bool IsOpen() const;

private:
    void Refresh();

    PowerUpType type_ = PowerUpType::RADAR;
    int32_t digsiteId_ = 0;
    int32_t amount_ = 1;
    CreditAmount unitCost_;
    std::function<void()> closeCallback_;
    std::optional<int32_t> cameraLock_;
};

// The radar's first use, guided: one charge given, Professor Tricia's line, then the screen blocked but for the
// radar button, which the player taps to use the charge.
class PowerUpRadarOnboarding final : public engine::Behaviour
{
public:
    static constexpr double START_DELAY_SECONDS = 2;
    static constexpr const char* CharacterNameKey = "radarCharacterName";
    static constexpr const char* BodyKey = "OnboardingRadar";

    PowerUpRadarUi* radarUi = nullptr;

    void StartOnboarding(std::function<void()> onDone);
    // The guided tap on the radar button.
    void OnRadarButtonTapped();
    bool IsRunning() const { return running_; }
    bool IsWaitingForTap() const { return waitingForTap_; }

private:
    engine::Routine Run();
    void OnDialogueClosed();

    std::function<void()> onDone_;
    engine::Routine routine_;
    bool running_ = false;
    bool waitingForTap_ = false;
};

// Ties a visit to the power-up service: the visit's start hands the service its controller, a replay is told
// before the scene reloads.
class PowerUpsInVisit final : public engine::Behaviour
{
public:
    Digsite::DigsiteController* digsiteController = nullptr;

protected:
    void Awake() override;

private:
    engine::Subscription started_, replay_;
};

// The radar's button with its purchase panel and onboarding, in the game's look, under the dig screen's root.
// Stable names: "RadarButton" (with "RadarUseButton", "RadarBuyButton", "RadarAmount"), "RadarPurchasePanel"
// (with "RadarAmountMinus", "RadarAmountPlus", "RadarPurchaseAmount", "RadarPurchaseButton", "RadarPurchaseClose"),
// "RadarCameraFlash". Returns the object that carries PowerUpRadarUi, for the controller's power-up buttons.
engine::GameObject* BuildPowerUpRadarButton(engine::GameObject& hudRoot, Digsite::DigsiteController& controller);

} // namespace Cretavale::PowerUps
