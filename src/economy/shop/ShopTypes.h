#pragma once

#include "economy/shop/Buyable.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace QuillGames::Shop
{

struct ShopConstants
{
    static constexpr const char* PackageName = "Shop";
    static constexpr const char* kCredit = "credit";
    static constexpr const char* BuyablesAddressableLabelName = "Buyables";
    // {0} is the buyable's id.
    static constexpr const char* CreditsPlacement = "shop_buy_{0}";

    static std::string PlacementOf(const std::string& buyableId) { return "shop_buy_" + buyableId; }
};

struct ShopFailureReason
{
    static constexpr const char* WrongStrategy = "WrongStrategy";
    static constexpr const char* NotEnoughCredits = "NotEnoughCredits";
    static constexpr const char* BuyableNotFound = "BuyableNotFound";
};

// The outcome of a purchase: the buyable (absent when the id was not found) and, on failure, why.
struct BuyResult
{
    std::shared_ptr<const IBuyable> Buyable;
    std::optional<std::string> FailureReason;

    bool Success() const { return !FailureReason.has_value(); }
    std::string ToString() const;
};

using BuyableMap = std::unordered_map<std::string, std::shared_ptr<const IBuyable>>;

} // namespace QuillGames::Shop
