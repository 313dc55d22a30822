/*
 * Turns the localization settings from JSON into language entries and asset paths, loads those
 * assets, and picks a start language from the device's locale. The map's reader goes through the
 * reader for single entries, so one bad entry fails the whole map.
 */
#include "localization/LanguagesMap.h"

#include "framework/logging/LogCentral.h"

#include <stdexcept>
#include <nlohmann/json.hpp>

namespace QuillGames::TolmarLocalization
{

// SystemLanguage and LanguageName must be present, while an entry without Active counts as
// inactive and is passed over by GetSystemLanguage.
void from_json(const nlohmann::json& json, Language& language)
{
    std::string device = json.at("SystemLanguage").get<std::string>();
    auto value = engine::SystemLanguageFromName(device);
    if (!value)
        throw std::runtime_error("unknown SystemLanguage \"" + device + "\"");
    language.SystemLanguage = *value;
    language.LanguageName = json.at("LanguageName").get<std::string>();
    language.Active = json.value("Active", false);
}

void from_json(const nlohmann::json& json, LanguagesMap& map)
{
    map.DefaultLanguageName = json.value("DefaultLanguageName", std::string("en"));
    map.Languages = json.value("Languages", std::vector<Language>{});
}

void from_json(const nlohmann::json& json, LocalizationConfig& config)
{
    config.LocalizationTextAssets = json.value("LocalizationTextAssets", std::vector<std::string>{});
}

std::vector<std::shared_ptr<TextAsset>> LocalizationConfig::LoadTextAssets() const
{
    std::vector<std::shared_ptr<TextAsset>> assets;
    for (const auto& path : LocalizationTextAssets)
        if (auto asset = TextAsset::Load(path))
            assets.push_back(std::move(asset));
    return assets;
}

// The first active match in list order wins. An inactive entry for the device's language is
// skipped, so without another match the default name is returned.
std::string LanguagesInfo::GetSystemLanguage(const LanguagesMap& languagesMap)
{
    const engine::SystemLanguage device = engine::DeviceLocale::Current().language;
    for (const auto& language : languagesMap.Languages)
        if (language.SystemLanguage == device && language.Active)
            return language.LanguageName;
    Tolmar::LogCentral::Log("There are no languages available. Using default.");
    return languagesMap.DefaultLanguageName;
}

} // namespace QuillGames::TolmarLocalization
