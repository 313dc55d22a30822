/*
 * Turns POSIX locale names into the language, measuring system and decimal separator the game
 * uses. Current reads three locale categories from the environment on first use, passes them
 * through FromLocaleNames and keeps the result; later calls return the kept value. Set puts
 * another value in its place, and Reset empties it so that the next Current reads the environment
 * again. One mutex guards the kept value in all three.
 */
#include "engine/platform/DeviceLocale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace engine
{

namespace
{

constexpr std::array<std::pair<SystemLanguage, std::string_view>, 7> kNames = {{
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Italian, "Italian"},
}};

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for bytes above 0x7f.
std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "es_ES.UTF-8@euro" -> language "es", region "ES".
std::pair<std::string, std::string> Split(std::string_view name)
{
    // Encoding and modifier go first, so "C.UTF-8" becomes "c" with no region. When neither mark
    // is there, find_first_of gives npos and substr keeps the whole name.
    name = name.substr(0, name.find_first_of(".@"));
    // A hyphen separates as well: "pt-BR" gives "pt" and "BR".
    auto underscore = name.find_first_of("_-");
    if (underscore == std::string_view::npos)
        return {Lower(name), ""};
    std::string region(name.substr(underscore + 1));
    std::transform(region.begin(), region.end(), region.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return {Lower(name.substr(0, underscore)), region};
}

// Expects the lower-case code that Split returns; "EN" would be Unknown.
SystemLanguage LanguageOf(std::string_view code)
{
    if (code == "en")
        return SystemLanguage::English;
    if (code == "es")
        return SystemLanguage::Spanish;
    if (code == "pt")
        return SystemLanguage::Portuguese;
    if (code == "fr")
        return SystemLanguage::French;
    if (code == "de")
        return SystemLanguage::German;
    if (code == "it")
        return SystemLanguage::Italian;
    return SystemLanguage::Unknown;
}

std::string_view Env(const char* name)
{
    // getenv returns null for an unset variable, and a string_view must not be built from null.
    // The view points into the environment, so it has to be used before the variable changes.
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// The first of LC_ALL, the category's own variable and LANG that is set (the C library's order).
std::string_view Category(const char* category)
{
    // A variable that is set but empty counts as unset, and the search goes on to the next.
    for (std::string_view value : {Env("LC_ALL"), Env(category), Env("LANG")})
        if (!value.empty())
            return value;
    return {};
}

std::mutex& Lock()
{
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static std::mutex mutex;
    return mutex;
}

std::optional<DeviceLocale>& Stored()
{
    static std::optional<DeviceLocale> locale;
    return locale;
}

} // namespace

std::string_view SystemLanguageName(SystemLanguage language)
{
    for (auto& [value, name] : kNames)
        if (value == language)
            return name;
    return "Unknown";
}

// The match is exact, case included. "Unknown" is a name of its own and gives
// SystemLanguage::Unknown, while a name outside the table gives nullopt.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name)
{
    for (auto& [value, known] : kNames)
        if (known == name)
            return value;
    return std::nullopt;
}

DeviceLocale DeviceLocale::FromLocaleNames(std::string_view messages, std::string_view measurement,
                                           std::string_view numeric)
{
    DeviceLocale locale;
    auto [language, region] = Split(messages);
    // "C" and "POSIX" are the untranslated messages, which are English.
    locale.language = language.empty() || language == "c" || language == "posix" ? SystemLanguage::English
                                                                                 : LanguageOf(language);
    auto [measureLanguage, measureRegion] = Split(measurement);
    // A name without a region, such as "C" or an empty one, counts as metric; "en_US.UTF-8" gives
    // region "US" and does not.
    locale.usesMetric = !(measureRegion == "US" || measureRegion == "LR" || measureRegion == "MM");
    auto [numberLanguage, numberRegion] = Split(numeric);
    // Holds more languages than SystemLanguage does: "nl_NL" reads as Unknown for the language but
    // still gets a comma.
    static constexpr std::array<std::string_view, 10> kCommaLanguages = {"es", "pt", "fr", "de", "it",
                                                                         "nl", "ru", "pl", "tr", "sv"};
    locale.decimalSeparator =
        std::find(kCommaLanguages.begin(), kCommaLanguages.end(), numberLanguage) != kCommaLanguages.end() ? ','
                                                                                                          : '.';
    return locale;
}

const DeviceLocale& DeviceLocale::Current()
{
    std::lock_guard lock(Lock());
    auto& stored = Stored();
    if (!stored)
        stored = FromLocaleNames(Category("LC_MESSAGES"), Category("LC_MEASUREMENT"), Category("LC_NUMERIC"));
    return *stored;
}

void DeviceLocale::Set(DeviceLocale locale)
{
    std::lock_guard lock(Lock());
    Stored() = locale;
}

void DeviceLocale::Reset()
{
    std::lock_guard lock(Lock());
    Stored().reset();
}

} // namespace engine
