/*
 * Compares the keys that the program uses with the texts it ships. Scans of the sources, of the
 * JSON assets and of a text list fill one Uses map, which pairs a key with the place it was first
 * met. ShippedTexts merges the configured text assets and the privacy texts into one table per
 * language, and the tests look the keys up there. Sources and assets are read from disk, so both
 * folders must be present when the tests run.
 */
#include "engine/assets/Resources.h"
#include "localization/LocalizationUtils.h"
#include "prompts/legacy-consent/PrivacyPolicyGDPR.h"
#include "shell/InitializationConfig.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

namespace
{
namespace fs = std::filesystem;
using namespace QuillGames::TolmarLocalization;

const fs::path kAssets = CRETAVALE_ASSETS_DIR;
// The sources are expected in a src folder beside the assets folder.
const fs::path kSources = kAssets.parent_path() / "src";

// A file that cannot be opened gives an empty string and no error, so a scan just finds no keys in
// it.
std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where a key is used, for the failure message.
using Uses = std::map<std::string, std::string>;

// Key lookups in the sources: localization->Get("K"), .GetAndFormat("K", ...), ContainsKey("K"),
// SetKey("K"), LocalizeText("K"), TextKey("K") and `key = "K"` on a localized component.
void ScanSources(Uses& uses)
{
    // Only a literal key is caught: Get("K") matches, Get(name) does not, and such keys can go
    // into ExtraTextKeys.txt. The type of the object is not known here, so ->Get("X") on anything
    // makes X a text key.
    static const std::regex lookup(
        R"re((?:(?:->|\.)(?:Get|GetAndFormat|ContainsKey)|\b(?:SetKey|LocalizeText|TextKey))\s*\(\s*"([^"\\]+)")re");
    // The word boundary keeps out names that merely end in key, such as hotkey = "x", while l.key
    // = "x" still matches.
    static const std::regex assignment(R"re(\bkey\s*=\s*"([^"\\]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(kSources))
    {
        auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        // The regex iterators point into this string, so it must be a named variable that outlives
        // the loops below.
        const std::string text = Read(entry.path());
        // emplace keeps an existing entry, so a key used in several files is reported with the
        // first one met.
        for (const auto* pattern : {&lookup, &assignment})
            for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it)
                uses.emplace((*it)[1].str(), fs::relative(entry.path(), kSources.parent_path()).string());
    }
}

// Members named "...LocaleKey" in the shipped data hold keys.
void ScanJson(const nlohmann::json& json, const std::string& file, Uses& uses)
{
    if (json.is_object())
        for (auto& [name, value] : json.items())
        {
            // Names are compared in lower case, so TitleLocaleKey and titleLocalekey both count.
            std::string lower = name;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (value.is_string() && lower.size() >= 9 && lower.ends_with("localekey"))
                uses.emplace(value.get<std::string>(), file);
            // Also descends into members whose own name did not match, so keys are found at any
            // depth; a plain value ends the recursion.
            ScanJson(value, file, uses);
        }
    else if (json.is_array())
        for (auto& value : json)
            ScanJson(value, file, uses);
}

void ScanAssets(Uses& uses)
{
    for (const auto& entry : fs::recursive_directory_iterator(kAssets))
    {
        // Looks at the nearest folder only: files directly inside one named Localization are
        // skipped, those in its subfolders are not.
        if (!entry.is_regular_file() || entry.path().extension() != ".json" ||
            entry.path().parent_path().filename() == "Localization")
            continue;
        // The false turns exceptions off: invalid JSON gives a discarded value, neither object nor
        // array, from which ScanJson takes nothing.
        auto json = nlohmann::json::parse(Read(entry.path()), nullptr, false);
        ScanJson(json, fs::relative(entry.path(), kAssets).string(), uses);
    }
}

void ReadList(Uses& uses)
{
    // The list is found beside this source file, through the path compiled into __FILE__. A line
    // that is not empty and does not start with # is taken whole as a key, spaces included.
    std::istringstream list(Read(fs::path(__FILE__).parent_path() / "ExtraTextKeys.txt"));
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line.front() != '#')
            uses.emplace(line, "tests/localization/ExtraTextKeys.txt");
}

LocalizationTables ShippedTexts()
{
    auto config = engine::Resources::Load<Cretavale::InitializationConfig>("InitializationConfig");
    EXPECT_TRUE(config && config->textAssetProvider);
    LocalizationTables tables;
    // The EXPECT above records the failure but does not stop, so this return keeps the null
    // pointer from being used. Callers then end at their ASSERT on the two languages.
    if (!config || !config->textAssetProvider)
        return tables;
    auto assets = config->textAssetProvider->GetLocalizationStrings();
    EXPECT_EQ(assets.size(), config->textAssetProvider->localizationConfig.LocalizationTextAssets.size())
        << "a listed text asset is missing";
    // The privacy service adds its own texts when it starts.
    auto privacy = TextAsset::Load(QuillGames::PrivacyPolicyGDPR::TextAsset);
    EXPECT_TRUE(privacy) << "the privacy texts are missing";
    if (privacy)
        assets.push_back(privacy);
    for (const auto& asset : assets)
        LocalizationUtils::MergeDictionaries(tables, LocalizationUtils::ParseJson(*asset));
    return tables;
}

TEST(TextKeysTest, EveryKeyUsedInCodeOrDataHasEnglishAndSpanishTexts)
{
    Uses uses;
    ScanSources(uses);
    ScanAssets(uses);
    ReadList(uses);
    // Without this floor, a pattern that matches nothing would let the loop below pass with no
    // keys checked.
    ASSERT_GT(uses.size(), 20u) << "the scan found almost no keys: has the lookup style changed?";

    auto tables = ShippedTexts();
    const TextTable* english = tables.Find("en");
    const TextTable* spanish = tables.Find("es");
    ASSERT_TRUE(english && spanish);
    for (const auto& [key, where] : uses)
    {
        EXPECT_TRUE(english->Find(key)) << "\"" << key << "\" (used in " << where << ") has no English text";
        EXPECT_TRUE(spanish->Find(key)) << "\"" << key << "\" (used in " << where << ") has no Spanish text";
    }
}

TEST(TextKeysTest, EnglishAndSpanishHoldTheSameKeysAndEveryLanguageOfTheMapIsShipped)
{
    auto tables = ShippedTexts();
    const TextTable* english = tables.Find("en");
    const TextTable* spanish = tables.Find("es");
    ASSERT_TRUE(english && spanish);
    // Both directions are needed: this loop cannot see a key that only Spanish has.
    for (const auto& key : english->order)
        EXPECT_TRUE(spanish->Find(key)) << key << " has no Spanish text";
    for (const auto& key : spanish->order)
        EXPECT_TRUE(english->Find(key)) << key << " has no English text";
    // Not checked for null again: without the config ShippedTexts returns empty tables, and the
    // ASSERT above has already ended the test.
    auto config = engine::Resources::Load<Cretavale::InitializationConfig>("InitializationConfig");
    for (const auto& language : config->textAssetProvider->languagesMap.Languages)
    {
        // A language that is switched off may lack texts; an active one needs a table.
        if (language.Active)
        {
            EXPECT_TRUE(tables.Find(language.LanguageName)) << language.LanguageName;
        }
    }
}

} // namespace
