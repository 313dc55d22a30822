#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace Cretavale
{

// The start's settings asset, Resources/InitializationConfig.json. Its one field, the localization text
// provider, arrives with localization; an empty asset is valid until then.
struct InitializationConfig
{
    static constexpr std::string_view AssetTypeName = "InitializationConfig";
    static constexpr std::string_view AssetTypeFullName = "_Cretavale.Scripts.Loading.InitializationConfig";
};

inline void from_json(const nlohmann::json& json, InitializationConfig&)
{
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "InitializationConfig must be an object", &json);
}

} // namespace Cretavale
