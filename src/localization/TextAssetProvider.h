/*
 * Separates where the texts and the language map come from and the localization store that uses
 * them. The game's implementation is read from JSON through from_json and then answers from its
 * two stored parts.
 */
#pragma once

#include "localization/LanguagesMap.h"
#include "localization/TextAsset.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace QuillGames::TolmarLocalization
{

// A null entry in the list of assets is allowed: TolmarLocalizationWrapper skips it.
class ITextAssetProvider
{
public:
    virtual ~ITextAssetProvider() = default;
    virtual std::vector<std::shared_ptr<TextAsset>> GetLocalizationStrings() const = 0;
    virtual LanguagesMap GetLanguagesMap() const = 0;
};

} // namespace QuillGames::TolmarLocalization

namespace Cretavale
{

// The game's provider, a part of the start settings asset: which text assets to load and which languages.
struct LocalizationTextAssetProvider final : QuillGames::TolmarLocalization::ITextAssetProvider
{
    QuillGames::TolmarLocalization::LocalizationConfig localizationConfig;
    QuillGames::TolmarLocalization::LanguagesMap languagesMap;

    std::vector<std::shared_ptr<QuillGames::TolmarLocalization::TextAsset>> GetLocalizationStrings() const override
    {
        // The assets are requested from the configuration on each call, with nothing kept here.
        return localizationConfig.LoadTextAssets();
    }
    QuillGames::TolmarLocalization::LanguagesMap GetLanguagesMap() const override { return languagesMap; }
};

// Both keys are required: at() throws when one is absent, so a provider is not left half
// configured unnoticed.
inline void from_json(const nlohmann::json& json, LocalizationTextAssetProvider& provider)
{
    provider.localizationConfig = json.at("localizationConfig").get<QuillGames::TolmarLocalization::LocalizationConfig>();
    provider.languagesMap = json.at("languagesMap").get<QuillGames::TolmarLocalization::LanguagesMap>();
}

} // namespace Cretavale
