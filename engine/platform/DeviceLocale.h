#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine
{

// The device languages the game can tell apart (the phone reports one of these).
enum class SystemLanguage
{
    Unknown,
    English,
    Spanish,
    Portuguese,
    French,
    German,
    Italian
};

std::string_view SystemLanguageName(SystemLanguage language);
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);

// What the device says about its language and region. On the desktop it comes from the locale variables
// (LC_ALL, LC_MESSAGES / LC_MEASUREMENT / LC_NUMERIC, LANG); tests set it.
struct DeviceLocale
{
    SystemLanguage language = SystemLanguage::English;
    // The region measures in metres and kilograms (all but the United States, Liberia and Myanmar).
    bool usesMetric = true;
    // The region's decimal separator, for reading numbers typed the local way.
    char decimalSeparator = '.';

    static const DeviceLocale& Current();
    static void Set(DeviceLocale locale);
    // Back to what the environment says.
    static void Reset();
    // From locale names such as "es_ES.UTF-8" (messages, measurement, numbers).
    static DeviceLocale FromLocaleNames(std::string_view messages, std::string_view measurement,
                                        std::string_view numeric);
};

} // namespace engine
