#pragma once

#include "engine/async/Life.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "sdk/ads/IAdNetwork.h"

#include <map>
#include <memory>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Button;
class Text;
} // namespace engine::ui

namespace sdk
{

class HouseAdNetwork;

// The full-screen house ad while it is on screen: counts the rewarded ad's time down on real time and closes
// when its button is pressed.
class HouseAdView final : public engine::Behaviour
{
public:
    std::weak_ptr<HouseAdNetwork> network;
    bool rewarded = false;
    double remainingSeconds = 0;
    bool rewardGiven = false;
    engine::ui::Text* countdown = nullptr;
    engine::ui::Button* closeButton = nullptr;

protected:
    void Update() override;
};

// The desktop's ad network: it serves the game's own house ads under its own two ad units, drawn over the game
// in a full-screen canvas of their own (headless runs build the same objects, with nothing to see). An
// interstitial shows until its close button is pressed; a rewarded ad counts down and pays out when its time is
// up, and closing it earlier pays nothing. Loads always fill, a moment after they were asked for. Main thread
// only; make it with std::make_shared (the ad on screen holds it weakly). Texts follow the device's language
// (English, or Spanish).
class HouseAdNetwork final : public IAdNetwork, public std::enable_shared_from_this<HouseAdNetwork>
{
public:
    static constexpr const char* InterstitialUnit = "house-interstitial";
    static constexpr const char* RewardedUnit = "house-rewarded";
    static constexpr const char* NetworkName = "HouseAds";
    static constexpr const char* ViewObjectName = "HouseAd";
    static constexpr const char* PosterAddress = "HouseAdPoster";
    // Over the game and its popups, under the consent form.
    static constexpr int SortingOrder = 31000;

    struct Options
    {
        // 0: it answers within InitializeSdk (the package takes the answer on the next frame).
        double initializeSeconds = 0;
        double loadSeconds = 1.0;
        // How long a rewarded ad runs before it pays out.
        double rewardSeconds = 5.0;
    };

    HouseAdNetwork() : HouseAdNetwork(Options{}) {}
    explicit HouseAdNetwork(Options options);
    ~HouseAdNetwork() override;

    void SetCreativeDebuggerEnabled(bool enabled) override;
    void SetSdkKey(std::string sdkKey) override;
    void InitializeSdk() override;
    void SetHasUserConsent(bool hasUserConsent) override;
    void SetDoNotSell(bool doNotSell) override;
    void SetIsAgeRestrictedUser(bool isAgeRestrictedUser) override;
    void ShowMediationDebugger() override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;
    std::optional<BuiltInAdUnits> BuiltInUnits() const override;

    // The ad on screen, or null.
    engine::GameObject* OpenAd() const { return view_.Get() ? &view_.Get()->gameObject() : nullptr; }
    bool HasUserConsent() const { return hasUserConsent_; }

    // From the view: the rewarded ad's time is up; its close button was pressed.
    void RewardTimeUp();
    void CloseAd();

    const engine::LifePtr& Life() const { return life_.Life(); }

private:
    struct Unit
    {
        bool rewarded = false;
        bool ready = false;
        bool loading = false;
    };

    Unit* Find(const std::string& adUnitId);
    void Load(const std::string& adUnitId, bool rewarded);
    void Show(const std::string& adUnitId, bool rewarded, const std::string& placement);
    AdInfo InfoFor(const std::string& adUnitId) const;
    engine::Task<void> InitializeLater(double seconds);
    engine::Task<void> LoadLater(std::string adUnitId, double seconds);
    void BuildView(bool rewarded);

    Options options_;
    std::map<std::string, Unit> units_;
    bool initialized_ = false;
    bool hasUserConsent_ = false;
    std::string sdkKey_;
    std::string openUnit_;
    std::string openPlacement_;
    engine::Handle<HouseAdView> view_;
    engine::LifeOwner life_; // last: loads under way end with the network
};

} // namespace sdk
