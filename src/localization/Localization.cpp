/*
 * Holds the run's texts, answers lookups by key and keeps track of the chosen language. Init takes
 * tables that are already merged, publishes the store for the run and starts an asynchronous read
 * of the stored choice; until that ends, lookups use the device's language. Choosing a language
 * writes through LocalizationDao, updates the copy in memory and then raises the events. Lookups
 * work on memory alone and do not wait for the database.
 */
#include "localization/Localization.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"
#include "framework/logging/LogCentral.h"
#include "localization/LocalizationDao.h"

#include <algorithm>
#include <typeindex>

namespace QuillGames::TolmarLocalization
{

namespace
{
// The run's store (and its database); the keys' cache goes with it.
struct RunStore
{
    std::shared_ptr<Localization> instance;
    RunStore() = default;
    // Not copyable, because destroying a copy would clear the shared cache while the run still
    // uses it.
    RunStore(const RunStore&) = delete;
    RunStore& operator=(const RunStore&) = delete;
    ~RunStore() { LocalizationDao::ResetCache(); }
};
} // namespace

// Borrowed pointer: the run keeps ownership. Null before Init and after ResetInstance.
Localization* Localization::Instance()
{
    const auto* run = ServiceLocator::ServiceContainer::FindStateOfRun<RunStore>();
    return run ? run->instance.get() : nullptr;
}

std::filesystem::path Localization::DatabasePath()
{
    return engine::Application::persistentDataPath() / (std::string(DatabaseName) + DatabaseExtension);
}

bool Localization::IsDevelopmentBuild()
{
    if (developmentOverride_)
        return *developmentOverride_;
#ifdef CRETAVALE_DEV_BUILD
    return true;
#else
    return false;
#endif
}

engine::Event<>& Localization::TextsChanged()
{
    static engine::Event<> event;
    return event;
}

std::shared_ptr<Localization> Localization::Init(LocalizationTables localizationTexts,
                                                 std::shared_ptr<Database::IDatabaseProvider> dbProvider,
                                                 LanguagesMap languagesMap)
{
    std::shared_ptr<Localization> store(new Localization());
    store->languagesMap_ = std::move(languagesMap);
    // Several device languages may share one name, so names are added once. Active entries en, en,
    // fr with the default de give en, fr, de.
    for (const auto& language : store->languagesMap_.Languages)
        if (language.Active && std::find(store->languages_.begin(), store->languages_.end(), language.LanguageName) ==
                                   store->languages_.end())
            store->languages_.push_back(language.LanguageName);
    if (std::find(store->languages_.begin(), store->languages_.end(), store->languagesMap_.DefaultLanguageName) ==
        store->languages_.end())
        store->languages_.push_back(store->languagesMap_.DefaultLanguageName);

    store->database_ = dbProvider->GetDatabase({std::type_index(typeid(LocalizationDao))}, false);
    store->localizationData_ = std::move(localizationTexts);

    // The cache must be empty before the read below starts, or the read would return the previous
    // store's language without asking this database. The instance is set first too, so a
    // TextsChanged handler can already find the store.
    LocalizationDao::ResetCache();
    ServiceLocator::ServiceContainer::StateOfRun<RunStore>().instance = store;
    UpdateCurrentLanguageCache(store, store->database_).Forget();
    return store;
}

// Releases whoever waits on StoredLanguageRead when the store goes before its read has finished.
Localization::~Localization() { storedLanguageRead_.TrySetResult(); }

void Localization::ResetInstance()
{
    if (auto* run = ServiceLocator::ServiceContainer::FindStateOfRun<RunStore>())
        run->instance.reset();
    LocalizationDao::ResetCache();
}

// The parameters are taken by value because they live on in the coroutine. The weak pointer lets
// the store be destroyed during the read, while the shared one keeps the database object alive
// until the read is over.
engine::Task<void> Localization::UpdateCurrentLanguageCache(std::weak_ptr<Localization> self,
                                                            std::shared_ptr<Database::IDatabase> database)
{
    // This strong reference ends with the if, so none is held across the wait.
    if (auto store = self.lock())
        store->cachedCurrentLanguage_.clear();
    std::string stored;
    try
    {
        stored = co_await LocalizationDao::GetCurrentLanguage(database, "");
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(std::string("Cannot read the chosen language: ") + error.what(), "localization");
    }
    auto store = self.lock();
    if (!store)
        co_return;
    // A stored name whose texts are not shipped any more is not a language to show.
    if (!stored.empty() && store->localizationData_.Find(stored))
        store->cachedCurrentLanguage_ = stored;
    // Also reached after a failed read or an unknown name, so waiters are always let go while the
    // store lives. The language is settled by now, so waiters and handlers see the final value.
    store->storedLanguageRead_.TrySetResult();
    TextsChanged().Invoke();
}

std::string Localization::DefaultLanguage() const { return LanguagesInfo::GetSystemLanguage(languagesMap_); }

std::string Localization::CurrentLanguage() const
{
    // The device's language is only a guess until the player chooses: it is not written.
    if (!engine::Application::isPlaying() || cachedCurrentLanguage_.empty())
        return DefaultLanguage();
    return cachedCurrentLanguage_;
}

// The old language has to be taken before the cache changes, or the event would carry the new name
// twice. Outside play nothing is written and only the events are raised.
void Localization::SetCurrentLanguage(const std::string& value)
{
    if (!localizationData_.Find(value))
        return;
    std::string old = CurrentLanguage();
    if (engine::Application::isPlaying())
    {
        LocalizationDao::SetCurrentLanguage(database_, TolmarLocalization::DatabaseInstance::Main, value);
        cachedCurrentLanguage_ = value;
    }
    OnLocalizationLanguageChange.Invoke(old, value);
    TextsChanged().Invoke();
}

void Localization::RefreshCurrentLanguage()
{
    const std::string current = CurrentLanguage();
    OnLocalizationLanguageChange.Invoke(current, current);
    TextsChanged().Invoke();
}

std::optional<std::vector<std::string>> Localization::Keys() const
{
    if (localizationData_.order.empty())
        return std::nullopt;
    // The at() call cannot miss, since a language enters the order list together with its table. A
    // loaded language without texts gives an empty list, not none.
    return localizationData_.languages.at(localizationData_.order.front()).order;
}

// The format puts the second value first: the key menu.play becomes
// <color=#FF0000FF>menu.play</color>.
std::string Localization::MissingKeyText(const std::string& key) const
{
    return LocalizationUtils::Format(ColorTextFormat, {key, MissingKeyColor});
}

// Tries the current language, then either marks the key as missing (development) or tries English.
// The development branch comes first, so a gap in a translation shows in red even when English has
// the text.
std::optional<std::string> Localization::Get(const std::string& key) const
{
    const std::string language = CurrentLanguage();
    if (const TextTable* table = localizationData_.Find(language))
        if (const std::string* text = table->Find(key))
            return *text;
    if (!key.empty())
        Tolmar::LogCentral::LogWarning("Key {0} was not found in language {1}", key, language);
    if (IsDevelopmentBuild())
        return MissingKeyText(key);
    if (const TextTable* english = localizationData_.Find(FallbackLanguageName))
        if (const std::string* text = english->Find(key))
            return *text;
    return std::nullopt;
}

std::string Localization::GetAndFormat(const std::string& key, const std::vector<std::string>& args) const
{
    std::optional<std::string> text = Get(key);
    if (!text || text->empty())
        return "";
    // Without arguments the text skips Format, so doubled braces stay doubled: {{x}} is returned
    // as it is, but becomes {x} once there is an argument.
    if (args.empty())
        return *text;
    return LocalizationUtils::Format(*text, args);
}

// Looks at the current language alone and logs nothing, so it can be false for a key that Get
// still answers in English.
bool Localization::Contains(const std::string& key) const
{
    const TextTable* table = localizationData_.Find(CurrentLanguage());
    return table && table->Find(key);
}

std::string Localization::GetKeyOnFallbackLanguage(const std::string& key) const
{
    if (const TextTable* english = localizationData_.Find(FallbackLanguageName))
        if (const std::string* text = english->Find(key))
            return *text;
    if (!key.empty())
        Tolmar::LogCentral::LogWarning("Key {0} was not found in language {1}", key, FallbackLanguageName);
    if (IsDevelopmentBuild())
        return MissingKeyText(key);
    engine::Log::Error("Tolmar Localization Could Not Find Your Key", "localization");
    return "";
}

// Texts already loaded win over the added ones. An asset that fails to parse throws before its own
// merge, but those ahead of it stay merged. Neither Languages() nor the events are touched, so
// labels on screen need a RefreshCurrentLanguage to show new texts.
void Localization::AddLocalizationStrings(const std::vector<std::shared_ptr<TextAsset>>& localizationStrings)
{
    for (const auto& asset : localizationStrings)
    {
        if (!asset)
            continue;
        LocalizationUtils::MergeDictionaries(localizationData_, LocalizationUtils::ParseJson(*asset));
    }
}

} // namespace QuillGames::TolmarLocalization
