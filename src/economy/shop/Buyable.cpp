/*
 * Turns catalogue JSON into buyables. BuyableFromJson picks the class by "$type" and from_json
 * fills and checks its fields, throwing on bad input so that no half-read buyable is returned.
 */
#include "economy/shop/Buyable.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace QuillGames::Shop
{

namespace
{
// A missing key gives an empty list, while an entry without "Name" or "Amount" throws.
std::vector<CreditAmount> AmountsAt(const nlohmann::json& json, const char* key)
{
    std::vector<CreditAmount> amounts;
    if (!json.contains(key))
        return amounts;
    for (const auto& entry : json.at(key))
        amounts.emplace_back(entry.at("Name").get<std::string>(), entry.at("Amount").get<double>());
    return amounts;
}
} // namespace

CreditBuyable::CreditBuyable(std::string buyableId, BuyableType buyableType, std::vector<CreditAmount> thePrice,
                             std::vector<CreditAmount> grants)
    : type(buyableType), price(std::move(thePrice)), creditsToAdd(std::move(grants))
{
    // Set in the body because id belongs to the base class Buyable, which an initializer list here
    // cannot reach.
    id = std::move(buyableId);
}

const std::string& CreditBuyable::StrategyID() const
{
    // The function returns a reference, so the string has to outlive the call.
    static const std::string strategy = kStrategyId;
    return strategy;
}

void from_json(const nlohmann::json& json, CreditBuyable& buyable)
{
    buyable.id = json.at("id").get<std::string>();
    if (buyable.id.empty())
        throw std::invalid_argument("a buyable needs an id");
    // A missing "type" reads as 0, Consumable. The range is checked before the cast because
    // static_cast would let 3 through as a value with no enumerator.
    int kind = json.value("type", 0);
    if (kind < 0 || kind > 2)
        throw std::invalid_argument("unknown buyable type " + std::to_string(kind));
    buyable.type = static_cast<BuyableType>(kind);
    buyable.price = AmountsAt(json, "Price");
    buyable.creditsToAdd = AmountsAt(json, "creditsToAdd");
}

std::shared_ptr<Buyable> BuyableFromJson(const nlohmann::json& json)
{
    // An entry without "$type" gives an empty kind and ends in the throw below.
    std::string kind = json.value("$type", std::string());
    if (kind == CreditBuyable::AssetTypeName)
    {
        auto buyable = std::make_shared<CreditBuyable>();
        from_json(json, *buyable);
        return buyable;
    }
    throw std::invalid_argument("unknown kind of buyable \"" + kind + "\"");
}

} // namespace QuillGames::Shop

// This must accept the same kinds BuyableFromJson can read. A new kind added there alone would be
// passed over by the provider's check for buyables under the label.
bool engine::AssetType<QuillGames::Shop::Buyable>::Accepts(std::string_view type)
{
    return type == QuillGames::Shop::CreditBuyable::AssetTypeName;
}
