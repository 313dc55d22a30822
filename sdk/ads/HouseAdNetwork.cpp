/*
 * Plays the part of an ad network with ads the game draws itself. A load is a timed wait that
 * marks a unit ready; a show uses that readiness up and builds a canvas with poster, texts and
 * close button. The view drives the rest: its Update counts a rewarded ad down to RewardTimeUp,
 * and its button leads to CloseAd, both through weak references. view_, openUnit_ and
 * openPlacement_ describe the ad on screen; a show fills them and a close empties them.
 * Initialization has to finish before a load is accepted.
 */
#include "sdk/ads/HouseAdNetwork.h"

#include "engine/assets/Addressables.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"

#include <cmath>

namespace sdk
{
namespace
{
constexpr const char* Channel = "HouseAds";

struct HouseTexts
{
    const char* title;
    const char* pitch;
    const char* tag;
    const char* countdown; // "{0}" is the whole seconds left
    const char* earned;
    const char* close;
};

// A language other than Spanish gets English. The tables are static, so the returned reference
// stays valid for the whole run.
const HouseTexts& TextsForDevice()
{
    static const HouseTexts english{"CRETAVALE",
                                    "Dig up fossils, rebuild dinosaurs bone by bone and open the greatest museum "
                                    "on Earth.",
                                    "Ad",
                                    "Reward in {0} s",
                                    "Reward earned!",
                                    "Close"};
    static const HouseTexts spanish{"CRETAVALE",
                                    "Desentierra fósiles, reconstruye dinosaurios hueso a hueso y abre el mejor "
                                    "museo de la Tierra.",
                                    "Anuncio",
                                    "Recompensa en {0} s",
                                    "¡Recompensa conseguida!",
                                    "Cerrar"};
    return engine::DeviceLocale::Current().language == engine::SystemLanguage::Spanish ? spanish : english;
}

// Rounds up: 4.2 s left reads 5, exactly 5.0 reads 5, and 0 or less reads 0.
std::string CountdownText(double remainingSeconds)
{
    std::string text = TextsForDevice().countdown;
    // Both countdown texts have to contain "{0}": without it find gives npos and replace throws
    // std::out_of_range.
    auto at = text.find("{0}");
    // A whisker below the whole second, so summed frame times that drift above it do not show one more.
    int whole = static_cast<int>(std::ceil(std::max(0.0, remainingSeconds - 1e-6)));
    return text.replace(at, 3, std::to_string(whole));
}

const engine::Color Night{0.07f, 0.09f, 0.13f, 1};
const engine::Color Sand{0.93f, 0.80f, 0.55f, 1};
const engine::Color Paper{0.97f, 0.94f, 0.87f, 1};
const engine::Color Amber{0.93f, 0.62f, 0.15f, 1};
const engine::Color Moss{0.33f, 0.52f, 0.30f, 1};

engine::ui::Text* Label(engine::GameObject& parent, const char* name, const std::string& text, int size,
                        engine::Vector2 box, engine::Vector2 position, engine::Color color)
{
    auto* label = engine::ui::UiBuilder::CreateText(parent, name, text, size, box, position);
    label->SetColor(color);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    return label;
}

// Holds the poster while the ad shows.
class HousePoster final : public engine::Behaviour
{
public:
    engine::Addressables::Handle<engine::ui::Sprite> handle;

protected:
    // Closing the ad and destroying the network both take the poster object down, so the sprite
    // handle is released here for either.
    void OnDestroy() override
    {
        if (handle.IsValid())
            engine::Addressables::Release(handle);
    }
};
} // namespace

void HouseAdView::Update()
{
    if (!rewarded || rewardGiven)
        return;
    // Unscaled time keeps the countdown going while the game is paused or slowed by its time
    // scale.
    remainingSeconds -= engine::Time::unscaledDeltaTime();
    // The margin matches the one in CountdownText, so a running countdown does not show 0: what
    // passes this test still rounds up to at least 1.
    if (remainingSeconds > 1e-6)
    {
        if (countdown)
            countdown->SetText(CountdownText(remainingSeconds));
        return;
    }
    // Set before the event goes out, so the view asks for the reward once, however many frames
    // follow.
    rewardGiven = true;
    if (countdown)
        countdown->SetText(TextsForDevice().earned);
    if (auto owner = network.lock())
        owner->RewardTimeUp();
}

HouseAdNetwork::HouseAdNetwork(Options options) : options_(options) {}

// Takes an open ad down without raising OnAdHiddenEvent.
HouseAdNetwork::~HouseAdNetwork()
{
    life_.End();
    if (auto* view = view_.Get())
        engine::GameObject::Destroy(&view->gameObject());
}

void HouseAdNetwork::SetCreativeDebuggerEnabled(bool) {}

void HouseAdNetwork::SetSdkKey(std::string sdkKey)
{
    // House ads need no key; it is kept, never shown.
    sdkKey_ = std::move(sdkKey);
}

void HouseAdNetwork::InitializeSdk()
{
    if (initialized_)
        return;
    InitializeLater(options_.initializeSeconds).Forget();
}

engine::Task<void> HouseAdNetwork::InitializeLater(double seconds)
{
    co_await engine::RealDelay(seconds);
    // Set before the event, so a listener can start loading from inside it; Load throws while this
    // is false.
    initialized_ = true;
    OnSdkInitializedEvent.Raise(AdSdkConfiguration{ConsentDialogState::Unknown});
}

void HouseAdNetwork::SetHasUserConsent(bool hasUserConsent)
{
    hasUserConsent_ = hasUserConsent;
}
void HouseAdNetwork::SetDoNotSell(bool) {}
void HouseAdNetwork::SetIsAgeRestrictedUser(bool) {}

void HouseAdNetwork::ShowMediationDebugger()
{
    engine::Log::Info(std::string("House ads serve \"") + InterstitialUnit + "\" and \"" + RewardedUnit +
                          "\"; there is no mediation to debug",
                      Channel);
}

std::optional<BuiltInAdUnits> HouseAdNetwork::BuiltInUnits() const
{
    return BuiltInAdUnits{InterstitialUnit, RewardedUnit};
}

// Null for a unit that was never loaded. The pointer survives later loads, since std::map does not
// move its entries and nothing erases them.
HouseAdNetwork::Unit* HouseAdNetwork::Find(const std::string& adUnitId)
{
    auto it = units_.find(adUnitId);
    return it == units_.end() ? nullptr : &it->second;
}

AdInfo HouseAdNetwork::InfoFor(const std::string& adUnitId) const
{
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.networkName = NetworkName;
    // Only the unit on screen gets a placement here; Show and CloseAd fill it in themselves.
    info.placement = adUnitId == openUnit_ ? openPlacement_ : std::string();
    return info;
}

void HouseAdNetwork::Load(const std::string& adUnitId, bool rewarded)
{
    if (!initialized_)
        throw AdSdkError("House ads are not initialized yet");
    auto& unit = units_[adUnitId];
    // Written even when the request is dropped below, so a load under way reports to the format
    // asked for last.
    unit.rewarded = rewarded;
    // A repeated request raises no event of its own: a load under way still ends in a single
    // OnAdLoadedEvent.
    if (unit.ready || unit.loading)
        return;
    unit.loading = true;
    LoadLater(adUnitId, options_.loadSeconds).Forget();
}

// The id is taken by value because the coroutine can outlive the call, and a reference could
// dangle after the wait.
engine::Task<void> HouseAdNetwork::LoadLater(std::string adUnitId, double seconds)
{
    co_await engine::RealDelay(seconds);
    Unit* unit = Find(adUnitId);
    if (!unit)
        co_return;
    // Both flags change before the event, so a listener can show the ad straight from
    // OnAdLoadedEvent.
    unit->loading = false;
    unit->ready = true;
    AdInfo info = InfoFor(adUnitId);
    (unit->rewarded ? Rewarded : Interstitial).OnAdLoadedEvent.Raise(adUnitId, info);
}

void HouseAdNetwork::Show(const std::string& adUnitId, bool rewarded, const std::string& placement)
{
    AdFormatEvents& events = rewarded ? Rewarded : Interstitial;
    Unit* unit = Find(adUnitId);
    AdInfo info = InfoFor(adUnitId);
    // openUnit_ does not name this ad yet, so the placement is set by hand; refused shows report
    // it too.
    info.placement = placement;
    if (!unit || !unit->ready)
    {
        events.OnAdDisplayFailedEvent.Raise(adUnitId, AdErrorInfo{-24, "No ad is ready"}, info);
        return;
    }
    // This refusal leaves the unit ready, so it can still be shown once the other ad is closed.
    if (view_.Get())
    {
        events.OnAdDisplayFailedEvent.Raise(adUnitId, AdErrorInfo{-23, "Another ad is on screen"}, info);
        return;
    }
    unit->ready = false;
    openUnit_ = adUnitId;
    openPlacement_ = placement;
    BuildView(rewarded);
    events.OnAdDisplayedEvent.Raise(adUnitId, info);
    // The house pays nothing for its own ads.
    events.OnAdRevenuePaidEvent.Raise(adUnitId, info);
}

void HouseAdNetwork::BuildView(bool rewarded)
{
    using engine::ui::UiBuilder;
    const HouseTexts& texts = TextsForDevice();
    // In the persistent scene the ad outlives a scene change beneath it.
    auto& persistent = engine::Engine::Current().Scenes().DontDestroyOnLoadScene();
    auto* canvas = UiBuilder::CreateCanvasIn(persistent, ViewObjectName, SortingOrder);
    auto& root = canvas->gameObject();
    // The backdrop takes every touch meant for the game below.
    UiBuilder::CreatePanel(root, "Backdrop", Night);

    // The plain Sand square stands in until the sprite arrives, and stays if the load fails.
    auto* poster = UiBuilder::CreateImage(root, "Poster", {1000, 1000}, Sand, nullptr, {0, 260});
    auto* holder = poster->gameObject().AddComponent<HousePoster>();
    holder->handle = engine::Addressables::LoadAssetAsync<engine::ui::Sprite>(PosterAddress);
    // The load may finish after the ad was closed, so the callback checks a handle instead of
    // keeping the raw pointer.
    engine::Handle<engine::ui::Image> posterImage(poster);
    holder->handle.OnCompleted(
        [posterImage](engine::Addressables::Handle<engine::ui::Sprite> loaded)
        {
            if (auto* image = posterImage.Get(); image && loaded.Status() == engine::AsyncOperationStatus::Succeeded)
            {
                image->SetSprite(loaded.Result());
                image->SetColor({1, 1, 1, 1});
            }
        });

    Label(root, "Tag", texts.tag, 34, {200, 70}, {-400, 880}, Amber);
    Label(root, "Title", texts.title, 96, {1000, 140}, {0, -360}, Paper);
    Label(root, "Pitch", texts.pitch, 44, {920, 220}, {0, -520}, Paper);

    auto* view = root.AddComponent<HouseAdView>();
    // Weak, so an ad on screen does not keep the network alive. It is empty unless a shared_ptr
    // owns the network, and then neither the countdown's end nor the close button reaches it.
    view->network = weak_from_this();
    view->rewarded = rewarded;
    view->remainingSeconds = options_.rewardSeconds;
    if (rewarded)
        view->countdown =
            Label(root, "Countdown", CountdownText(options_.rewardSeconds), 48, {800, 90}, {0, -680}, Amber);

    std::weak_ptr<HouseAdNetwork> self = weak_from_this();
    // The button works from the start; pressing it early destroys the view, and the countdown ends
    // with it.
    auto* close = UiBuilder::CreateButton(root, "CloseButton", texts.close,
                                          [self]
                                          {
                                              if (auto network = self.lock())
                                                  network->CloseAd();
                                          },
                                          {420, 130}, {0, -830});
    if (auto* image = close->gameObject().GetComponent<engine::ui::Image>())
        image->SetColor(Moss);
    if (auto* label = close->gameObject().GetComponentInChildren<engine::ui::Text>(true))
        label->SetColor(Paper);
    view->closeButton = close;
    view_ = engine::Handle<HouseAdView>(view);
}

void HouseAdNetwork::RewardTimeUp()
{
    // No reward once the ad is closed. After paying, the ad stays up until its button is pressed.
    if (openUnit_.empty())
        return;
    AdInfo info = InfoFor(openUnit_);
    Rewarded.OnAdReceivedRewardEvent.Raise(openUnit_, AdReward{"reward", 1}, info);
}

void HouseAdNetwork::CloseAd()
{
    auto* view = view_.Get();
    // A second press finds view_ empty and does nothing, so OnAdHiddenEvent comes once per ad.
    if (!view)
        return;
    bool rewarded = view->rewarded;
    engine::GameObject::Destroy(&view->gameObject());
    // The open state is cleared before the event, so a listener can show the next ad from inside
    // OnAdHiddenEvent.
    view_ = engine::Handle<HouseAdView>();
    std::string unit = std::exchange(openUnit_, std::string());
    AdInfo info = InfoFor(unit);
    // InfoFor no longer finds the placement, as openUnit_ was emptied above, so it is put back
    // here.
    info.placement = std::exchange(openPlacement_, std::string());
    (rewarded ? Rewarded : Interstitial).OnAdHiddenEvent.Raise(unit, info);
}

void HouseAdNetwork::LoadInterstitial(const std::string& adUnitId)
{
    Load(adUnitId, false);
}

bool HouseAdNetwork::IsInterstitialReady(const std::string& adUnitId)
{
    Unit* unit = Find(adUnitId);
    return unit && unit->ready;
}

void HouseAdNetwork::ShowInterstitial(const std::string& adUnitId, const std::string& placement)
{
    Show(adUnitId, false, placement);
}

void HouseAdNetwork::LoadRewardedAd(const std::string& adUnitId)
{
    Load(adUnitId, true);
}

bool HouseAdNetwork::IsRewardedAdReady(const std::string& adUnitId)
{
    Unit* unit = Find(adUnitId);
    return unit && unit->ready;
}

void HouseAdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement)
{
    Show(adUnitId, true, placement);
}

} // namespace sdk
