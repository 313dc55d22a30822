#pragma once

#include "economy/credits/CreditAmount.h"
#include "engine/assets/AssetType.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace QuillGames::Shop
{

enum class BuyableType : int32_t
{
    Consumable = 0,
    NonConsumable = 1,
    Subscription = 2,
};

enum class PurchaseAvailability : int32_t
{
    Unknown = 0,
    Available = 1,
    Unavailable = 2,
};

// Something the shop sells: what a purchase grants, and the id of the strategy that sells it.
class IBuyable
{
public:
    virtual ~IBuyable() = default;
    virtual const std::string& Id() const = 0;
    virtual const std::vector<CreditAmount>& CreditsToAdd() const = 0;
    virtual const std::string& StrategyID() const = 0;
    virtual BuyableType Type() const = 0;
    // The text a log line shows for it: its id.
    virtual std::string ToString() const { return Id(); }
};

// A buyable sold for credits.
class ICreditBuyable : public virtual IBuyable
{
public:
    virtual const std::vector<CreditAmount>& Price() const = 0;
};

// A buyable configuration asset. The catalogue's entries name their kind in "$type"; the manifest type is the
// kind too, so loads of Buyable take every kind.
class Buyable : public virtual IBuyable
{
public:
    static constexpr std::string_view AssetTypeName = "Buyable";
    static constexpr std::string_view AssetTypeFullName = "QuillGames.Shop.Buyable";

    const std::string& Id() const override { return id; }

    std::string id;
};

// A buyable sold for a price in credits (strategy "credit"):
//   {"$type": "CreditBuyable", "id": "...", "type": 1, "Price": [{"Name": "HARD", "Amount": 150}],
//    "creditsToAdd": [{"Name": "NO_ADS_ALL", "Amount": 1}]}
class CreditBuyable final : public Buyable, public ICreditBuyable
{
public:
    static constexpr std::string_view AssetTypeName = "CreditBuyable";
    static constexpr const char* kStrategyId = "credit";

    CreditBuyable() = default;
    CreditBuyable(std::string buyableId, BuyableType buyableType, std::vector<CreditAmount> price,
                  std::vector<CreditAmount> grants);

    const std::vector<CreditAmount>& CreditsToAdd() const override { return creditsToAdd; }
    const std::string& StrategyID() const override;
    BuyableType Type() const override { return type; }
    const std::vector<CreditAmount>& Price() const override { return price; }

    BuyableType type = BuyableType::Consumable;
    std::vector<CreditAmount> price;
    std::vector<CreditAmount> creditsToAdd;
};

void from_json(const nlohmann::json& json, CreditBuyable& buyable);
// Reads a catalogue entry by its "$type"; throws std::invalid_argument for an unknown kind.
std::shared_ptr<Buyable> BuyableFromJson(const nlohmann::json& json);

} // namespace QuillGames::Shop

namespace engine
{
template <> struct AssetType<QuillGames::Shop::Buyable>
{
    static std::string_view Name() { return QuillGames::Shop::Buyable::AssetTypeName; }
    static std::string_view FullName() { return QuillGames::Shop::Buyable::AssetTypeFullName; }
    static bool Accepts(std::string_view type);
    static std::shared_ptr<QuillGames::Shop::Buyable> FromJson(const nlohmann::json& json)
    {
        return QuillGames::Shop::BuyableFromJson(json);
    }
};
} // namespace engine
