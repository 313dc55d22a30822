/*
 * Answers whether a no-ads entitlement is owned, grants it, and loads the icon for a rewarded
 * button. Ownership is not stored here: the type is turned into a credit name, and the credits
 * service holds the amount. Icons are separate from that, with each loaded handle owned by the
 * caller's TrinketIcon, which gives it back once.
 */
#include "economy/trinkets/TrinketService.h"

#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/log/Log.h"

namespace Cretavale::Trinkets
{

namespace
{
constexpr const char* Channel = "Trinkets";
}

std::string_view ToString(TrinketType type)
{
    switch (type)
    {
    case TrinketType::CURRENCY:
        return "CURRENCY";
    case TrinketType::ENERGY:
        return "ENERGY";
    case TrinketType::TIME:
        return "TIME";
    case TrinketType::ALL:
        return "ALL";
    case TrinketType::NONE:
        return "NONE";
    }
    // Reached by a number outside the enum, such as a configured 7 cast to the type.
    return "UNKNOWN";
}

TrinketIcon& TrinketIcon::operator=(TrinketIcon&& other) noexcept
{
    // Without this test, assigning an icon to itself would release the very handle it is meant to
    // keep.
    if (this != &other)
    {
        Release();
        handle_ = std::move(other.handle_);
        // Emptied so that the other icon's destructor does not release the same handle again.
        other.handle_ = {};
    }
    return *this;
}

void TrinketIcon::Release()
{
    if (handle_.IsValid())
        engine::Addressables::Release(handle_);
    handle_ = {};
}

TrinketService::TrinketService(std::shared_ptr<CreditsService> theCreditsService)
    : creditsService(std::move(theCreditsService))
{
}

bool TrinketService::GetHasPurchasedTrinket(TrinketType type) const
{
    // Tested first because NO_ADS_ALL covers the other types: with it at 1, ENERGY is owned even
    // when its own credit is 0.
    if (creditsService->HasEnoughCredit(CreditsNames::NO_ADS_ALL, 1))
        return true;
    // NONE has no credit of its own: only "NO_ADS_ALL" counts for it.
    if (type == TrinketType::NONE || type == TrinketType::ALL)
        return false;
    std::string id = TrinketTypeToCreditName(type);
    return !id.empty() && creditsService->HasEnoughCredit(id, 1);
}

std::string TrinketService::TrinketTypeToCreditName(TrinketType trinketType)
{
    switch (trinketType)
    {
    case TrinketType::CURRENCY:
        return CreditsNames::NO_ADS_CURRENCY;
    case TrinketType::ENERGY:
        return CreditsNames::NO_ADS_ENERGY;
    case TrinketType::TIME:
        return CreditsNames::NO_ADS_TIME;
    case TrinketType::ALL:
        return CreditsNames::NO_ADS_ALL;
    default:
        engine::Log::Error("Trinket type not found! " + std::string(ToString(trinketType)), Channel);
        return {};
    }
}

void TrinketService::PurchaseTrinket(TrinketType type, const std::string& placement)
{
    std::string id = TrinketTypeToCreditName(type);
    // NONE gives an empty name and grants nothing. Existing ownership is not tested, so a second
    // purchase raises the credit from 1 to 2.
    if (!id.empty())
        creditsService->AddCredits(id, 1, placement);
}

void TrinketService::LoadTrinketIcon(TrinketType type, TrinketIcon& icon,
                                     std::function<void(std::shared_ptr<engine::ui::Sprite>)> onSpriteLoadedCallback)
{
    // Comes before the type test, so an unsupported type also leaves the icon empty.
    icon.Release();
    const char* key = nullptr;
    if (type == TrinketType::ALL)
        key = allTrinketsAddressableKey;
    else if (type == TrinketType::NONE)
        key = videoAdIconAddressableKey;
    else
    {
        engine::Log::Error(
            "Trinket of type " + std::string(ToString(type)) + " not found when trying to load the icon!", Channel);
        return;
    }
    // Stored before the callback is attached, so the icon already owns the handle if the sprite is
    // ready at once.
    icon.handle_ = engine::Addressables::LoadAssetAsync<engine::ui::Sprite>(key);
    icon.handle_.OnCompleted(
        [callback = std::move(onSpriteLoadedCallback)](engine::Addressables::Handle<engine::ui::Sprite> loaded)
        {
            // A failed load does not call back, so the caller's button keeps what it was showing.
            if (callback && loaded.Status() == engine::AsyncOperationStatus::Succeeded)
                callback(loaded.Result());
        });
}

} // namespace Cretavale::Trinkets
