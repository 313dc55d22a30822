#pragma once

#include "audio/AudioManager.h"
#include "bundles/IBundle.h"
#include "engine/assets/AssetReference.h"
#include "engine/async/Routine.h"
#include "engine/core/Behaviour.h"
#include "screens/Modal.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace Cretavale::Bundles
{

// The offer of one bundle: what it gives, how long it stays, a take and a close button. Its first parameter is the
// bundle (std::shared_ptr<IBundle>). The take button works once: it is disabled on the first press, the bundle is
// taken (the opener's confirm callback runs when that succeeds) and the card shrinks away in 0.3 s before the popup
// closes; a bundle no longer on offer is refused and the popup closes.
class BundleModal : public Modal
{
public:
    static constexpr const char* Address = "BundleModal";
    static constexpr float CloseSeconds = 0.3f;

    engine::GameObject* panel = nullptr;
    engine::GameObject* softRow = nullptr;
    engine::GameObject* hardRow = nullptr;
    engine::GameObject* scientistsRow = nullptr;
    engine::GameObject* noAdsRow = nullptr;
    engine::ui::Text* softText = nullptr;
    engine::ui::Text* hardText = nullptr;
    engine::ui::Text* scientistsText = nullptr;
    engine::ui::Button* purchaseButton = nullptr;
    engine::ui::Button* closeButton = nullptr;
    engine::ui::Image* noAdsIcon = nullptr;
    // The no-ads line's icon (the trinkets' "all" icon), held while the popup lives.
    engine::AssetReference noAdsSprite;
    AudioClipPtr openModalClip;

    void OpenModal(const Parameters& parameters) override;
    void OnPurchaseButtonPressed();
    void OnCloseButtonPressed();

    const std::shared_ptr<QuillGames::OfferBundles::IBundle>& Bundle() const { return bundle_; }
    bool IsClosing() const { return closing_; }

protected:
    void OnDestroy() override;

private:
    // What the rewards give, from the bundle's own rewards, so the popup shows exactly what is granted.
    void FillRewardTexts();
    void PlayClosingAnimation();

    std::shared_ptr<QuillGames::OfferBundles::IBundle> bundle_;
    bool closing_ = false;
};

// The museum's bundle button: shown exactly while the picker has a bundle on offer, checked when it is enabled and
// when the game comes back to the front, and hidden when the offer's time runs out (closing an open bundle popup).
// Pressing it opens the popup of the picked bundle.
class BundlesButton : public engine::Behaviour
{
public:
    engine::GameObject* openButton = nullptr;

    void Refresh();
    void OnButtonPressed();
    void OnBundlePurchased(std::shared_ptr<QuillGames::OfferBundles::IBundle> bundle);
    // Seconds left on the countdown (0 when none runs).
    int64_t Count() const { return count_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine Countdown();
    void Hide();
    std::shared_ptr<QuillGames::OfferBundles::IBundlePicker> Picker();

    std::shared_ptr<QuillGames::OfferBundles::IBundlePicker> picker_;
    engine::Routine countdown_;
    int64_t count_ = 0;
};

// The time left on the picked bundle's offer, counted down each second of game time: "hh:mm:ss" under a day,
// "DDdHHhMMm" from a day on. At 0 it stops and keeps its last text; with no bundle on offer it does not count.
class BundleTimer : public engine::Behaviour
{
public:
    engine::ui::Text* label = nullptr;

    static std::string FormatRemaining(int64_t seconds);
    void Refresh();
    bool IsCounting() const { return countdown_.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine Countdown();

    engine::Routine countdown_;
    int64_t count_ = 0;
};

// Registers the popup's object template (the catalogue names it "BundleModal").
void RegisterBundleModal();
// The bundle button with its timer on a screen's canvas (top left).
BundlesButton* AddBundlesHud(engine::GameObject& canvas);

} // namespace Cretavale::Bundles
