#pragma once

#include "database/IDatabase.h"
#include "database/IDatabaseProvider.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "localization/LanguagesMap.h"
#include "localization/LocalizationUtils.h"
#include "localization/TextAsset.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QuillGames::TolmarLocalization
{

// Every localized text of the game in memory, by language and key, and the current language, kept in a
// small database of its own ("LocalizationDB.db"). One per run, made by Init and kept in the run's services
// container.
class Localization
{
public:
    static constexpr const char* DatabaseName = "LocalizationDB";
    static constexpr const char* DatabaseExtension = ".db";
    static constexpr const char* ColorTextFormat = "<color=#{1}>{0}</color>";
    static constexpr const char* FallbackLanguageName = "en";
    // Full red at full opacity, as eight upper-case hexadecimal digits of RGBA.
    static constexpr const char* MissingKeyColor = "FF0000FF";

    static std::filesystem::path DatabasePath();

    // Makes the store and the run's Instance from the texts already read (every text asset merged in its order).
    static std::shared_ptr<Localization> Init(LocalizationTables localizationTexts,
                                              std::shared_ptr<Database::IDatabaseProvider> dbProvider,
                                              LanguagesMap languagesMap);
    static Localization* Instance();
    // Tests: forget the run's store.
    static void ResetInstance();

    // Development builds show a missing key in red; release builds fall back to English. Tests switch it.
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(std::optional<bool> value) { developmentOverride_ = value; }

    // The player's language once the stored choice is read; until then, and until a first choice, the
    // device's language from the map (kept in memory, not written).
    std::string CurrentLanguage() const;
    // Ignored when no texts of that language are loaded. Stores the choice and raises the change event,
    // also when the language stays the same.
    void SetCurrentLanguage(const std::string& value);
    // The change listeners and the texts told again, with nothing written.
    void RefreshCurrentLanguage();
    std::string FallbackLanguage() const { return FallbackLanguageName; }
    const std::vector<std::string>& Languages() const { return languages_; }
    // The keys of the first language loaded, in load order; none while nothing is loaded.
    std::optional<std::vector<std::string>> Keys() const;

    std::optional<std::string> Get(const std::string& key) const;
    std::string GetAndFormat(const std::string& key, const std::vector<std::string>& args = {}) const;
    bool Contains(const std::string& key) const;
    std::string GetKeyOnFallbackLanguage(const std::string& key) const;

    void AddLocalizationStrings(const std::vector<std::shared_ptr<TextAsset>>& localizationStrings);

    // (old language, new language).
    engine::Event<const std::string&, const std::string&> OnLocalizationLanguageChange;

    // Completes once the stored choice has been read (also after a failed read, which is logged).
    engine::Task<void> StoredLanguageRead() const { return storedLanguageRead_.GetTask(); }

    // Raised whenever the texts to show may have changed: a language change, and once the stored choice is
    // known. Process-wide, so labels made before the store exists (the loading screen) follow it too.
    static engine::Event<>& TextsChanged();

    ~Localization();

private:
    Localization() = default;
    std::string DefaultLanguage() const;
    std::string MissingKeyText(const std::string& key) const;
    static engine::Task<void> UpdateCurrentLanguageCache(std::weak_ptr<Localization> self,
                                                         std::shared_ptr<Database::IDatabase> database);

    LocalizationTables localizationData_;
    std::vector<std::string> languages_;
    LanguagesMap languagesMap_;
    std::shared_ptr<Database::IDatabase> database_;
    std::string cachedCurrentLanguage_;
    engine::CompletionSource<void> storedLanguageRead_;

    static inline std::optional<bool> developmentOverride_;
};

} // namespace QuillGames::TolmarLocalization
