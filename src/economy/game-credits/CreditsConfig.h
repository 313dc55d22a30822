#pragma once

#include "engine/ui/drawing/Sprite.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace Cretavale
{

// One currency's icons, a configuration asset of type "CreditsConfig" under the resource path "Currency":
//   {"$type": "CreditsConfig", "currencyName": "SOFT", "currencyIcon": {<sprite>}, "currencySmallIcon": {<sprite>}}
struct CreditsConfig
{
    static constexpr std::string_view AssetTypeName = "CreditsConfig";
    static constexpr std::string_view AssetTypeFullName = "Cretavale.CreditsConfig";

    std::string currencyName;
    std::shared_ptr<engine::ui::Sprite> currencyIcon;
    std::shared_ptr<engine::ui::Sprite> currencySmallIcon;
};

void from_json(const nlohmann::json& json, CreditsConfig& config);

} // namespace Cretavale
