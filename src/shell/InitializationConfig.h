/*
 * Holds the start's localization settings and reads them from JSON; the nlohmann library finds
 * from_json through the struct's namespace, so the two must stay together.
 */
#pragma once

#include "localization/TextAssetProvider.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

namespace Cretavale
{

// The start's settings asset, Resources/InitializationConfig.json: the localization texts and languages.
struct InitializationConfig
{
    static constexpr std::string_view AssetTypeName = "InitializationConfig";
    static constexpr std::string_view AssetTypeFullName = "_Cretavale.Scripts.Loading.InitializationConfig";

    std::shared_ptr<LocalizationTextAssetProvider> textAssetProvider;
};

inline void from_json(const nlohmann::json& json, InitializationConfig& config)
{
    // Anything but an object throws. A missing textAssetProvider does not: the pointer keeps its
    // value, null in a new config.
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "InitializationConfig must be an object", &json);
    if (json.contains("textAssetProvider"))
        config.textAssetProvider =
            std::make_shared<LocalizationTextAssetProvider>(json.at("textAssetProvider").get<LocalizationTextAssetProvider>());
}

} // namespace Cretavale
