#pragma once

#include "engine/platform/DeviceLocale.h"
#include "localization/TextAsset.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace QuillGames::TolmarLocalization
{

// One language the game may offer, and the device language that picks it.
struct Language
{
    engine::SystemLanguage SystemLanguage = engine::SystemLanguage::Unknown;
    std::string LanguageName;
    bool Active = false;
};

struct LanguagesMap
{
    std::string DefaultLanguageName = "en";
    std::vector<Language> Languages;
};

// The text assets to load, in order: the first text of a key wins.
struct LocalizationConfig
{
    std::vector<std::string> LocalizationTextAssets;
    // Loads each listed asset; a missing one is an error line and is left out.
    std::vector<std::shared_ptr<TextAsset>> LoadTextAssets() const;
};

void from_json(const nlohmann::json& json, Language& language);
void from_json(const nlohmann::json& json, LanguagesMap& map);
void from_json(const nlohmann::json& json, LocalizationConfig& config);

// The device language's entry of the map, else the default name.
class LanguagesInfo
{
public:
    static std::string GetSystemLanguage(const LanguagesMap& languagesMap);
};

} // namespace QuillGames::TolmarLocalization
