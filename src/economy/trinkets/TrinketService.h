#pragma once

#include "economy/trinkets/TrinketType.h"
#include "engine/assets/Addressables.h"
#include "engine/ui/drawing/Sprite.h"

#include <functional>
#include <memory>
#include <string>

namespace Cretavale
{
class CreditsService;
}

namespace Cretavale::Trinkets
{

// One caller's trinket icon: the loaded sprite's handle, given back when the icon is loaded again, released or
// dropped. Each rewarded button keeps its own, so one button's load never takes another button's icon away.
class TrinketIcon
{
public:
    TrinketIcon() = default;
    ~TrinketIcon() { Release(); }
    TrinketIcon(TrinketIcon&& other) noexcept : handle_(std::move(other.handle_)) { other.handle_ = {}; }
    TrinketIcon& operator=(TrinketIcon&& other) noexcept;
    TrinketIcon(const TrinketIcon&) = delete;
    TrinketIcon& operator=(const TrinketIcon&) = delete;

    // Releases the handle when it is still valid; otherwise nothing.
    void Release();
    bool IsValid() const { return handle_.IsValid(); }
    const engine::Addressables::Handle<engine::ui::Sprite>& Handle() const { return handle_; }

private:
    friend class TrinketService;
    engine::Addressables::Handle<engine::ui::Sprite> handle_;
};

// No-ads entitlements, held as the "NO_ADS_" credits of the credits service: a trinket is owned while its credit,
// or "NO_ADS_ALL", is at least 1.
class TrinketService
{
public:
    static constexpr const char* allTrinketsAddressableKey = "allTrinketsIcon";
    static constexpr const char* videoAdIconAddressableKey = "videoAdIcon";

    explicit TrinketService(std::shared_ptr<CreditsService> creditsService);

    bool GetHasPurchasedTrinket(TrinketType type) const;
    // The credit id; for NONE (or any value outside the list) an error line and the empty text.
    static std::string TrinketTypeToCreditName(TrinketType trinketType);
    // Grants one; the placement is the caller's cause of the grant.
    void PurchaseTrinket(TrinketType type, const std::string& placement);

    // Loads the icon that a rewarded button shows (ALL: the trinket icon, NONE: the video-ad icon) into `icon`,
    // giving back the one it held first; the callback runs once with the sprite when it arrives (within the call
    // when the asset is ready at once), never after the icon was released. Other types log an error and load
    // nothing.
    void LoadTrinketIcon(TrinketType type, TrinketIcon& icon,
                         std::function<void(std::shared_ptr<engine::ui::Sprite>)> onSpriteLoadedCallback);
    static void ReleaseTrinketIcon(TrinketIcon& icon) { icon.Release(); }

private:
    std::shared_ptr<CreditsService> creditsService;
};

} // namespace Cretavale::Trinkets
