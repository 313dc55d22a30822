/*
 * Fills a currency's configuration from JSON, where the name is required and either icon may be
 * absent.
 */
#include "economy/game-credits/CreditsConfig.h"

#include <nlohmann/json.hpp>

namespace Cretavale
{

namespace
{
std::shared_ptr<engine::ui::Sprite> SpriteAt(const nlohmann::json& json, const char* key)
{
    // A missing key and an explicit null both give a null pointer, so check an icon before use.
    if (!json.contains(key) || json.at(key).is_null())
        return nullptr;
    return std::make_shared<engine::ui::Sprite>(json.at(key).get<engine::ui::Sprite>());
}
} // namespace

void from_json(const nlohmann::json& json, CreditsConfig& config)
{
    config.currencyName = json.at("currencyName").get<std::string>();
    config.currencyIcon = SpriteAt(json, "currencyIcon");
    config.currencySmallIcon = SpriteAt(json, "currencySmallIcon");
}

} // namespace Cretavale
