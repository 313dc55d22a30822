/*
 * Steps the settings through unit systems and languages, and fills labels from locale keys. Both
 * togglers keep an index into a list, wrap it at either end and apply the entry it lands on. A
 * unit step goes to UnitSystemLocalization and then to the settings label; a language step goes to
 * ILocalization and then out through an event. Labels get their text from
 * UnitSystemLocalization::Get, which also converts units.
 */
#include "units/UnitComponents.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/drawing/Text.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "localization/LocalizationUtils.h"

#include <algorithm>

namespace Cretavale::UnitSystem
{

using QuillGames::TolmarLocalization::ILocalization;
using QuillGames::TolmarLocalization::TextKey;

const std::map<UnitSystemName, std::string>& UnitSystemToggler::unitSystemLocaleKeys()
{
    static const std::map<UnitSystemName, std::string> keys = {
        {UnitSystemName::Imperial, TextKey("ImperialSystemOptionLocaleKey")},
        {UnitSystemName::Metric, TextKey("MetricSystemOptionLocaleKey")},
    };
    return keys;
}

void UnitSystemToggler::Awake()
{
    EnsureIndex();
    Apply();
}

size_t UnitSystemToggler::EnsureIndex()
{
    // The index is read from the current system only once. After that the toggler's own steps move
    // it, whether the first call came from Awake or from a button.
    if (ready_)
        return index_;
    ready_ = true;
    auto current = UnitSystemLocalization::CurrentUnitSystem();
    auto it = std::find(unitSystems.begin(), unitSystems.end(), current);
    if (it == unitSystems.end())
    {
        engine::Log::Warning("Unit system " + std::to_string(static_cast<int>(current)) +
                                 " is not offered; the settings start from the first",
                             "units");
        index_ = 0;
    }
    else
        index_ = static_cast<size_t>(it - unitSystems.begin());
    return index_;
}

void UnitSystemToggler::Apply()
{
    // An empty list has no entry at index 0, so nothing is stored or shown.
    if (unitSystems.empty())
        return;
    UnitSystemLocalization::SetCurrentMeasurementSystem(unitSystems[index_]);
    if (settingsModal)
        settingsModal->UpdateCurrentUnitSystemText(GetCurrentUnitSystemKey());
}

void UnitSystemToggler::ChangeToNextUnitSystem()
{
    if (unitSystems.empty())
        return;
    // With two entries, index 1 gives (1 + 1) % 2 = 0, back to the first.
    index_ = (EnsureIndex() + 1) % unitSystems.size();
    Apply();
}

void UnitSystemToggler::ChangeToPreviousUnitSystem()
{
    if (unitSystems.empty())
        return;
    size_t index = EnsureIndex();
    // The index is unsigned, so 0 must wrap explicitly; 0 - 1 would become a huge value.
    index_ = index == 0 ? unitSystems.size() - 1 : index - 1;
    Apply();
}

std::string UnitSystemToggler::GetCurrentUnitSystemKey()
{
    if (unitSystems.empty())
        return "";
    // A listed system without a key in the map, such as Crazy, gives an empty key.
    auto it = unitSystemLocaleKeys().find(unitSystems[EnsureIndex()]);
    return it == unitSystemLocaleKeys().end() ? "" : it->second;
}

engine::Event<>& LanguageToggler::LocalizedCachesRefresh()
{
    // One event shared by all togglers, created at the first call, so a subscriber needs no
    // toggler instance.
    static engine::Event<> event;
    return event;
}

void LanguageToggler::Awake()
{
    auto localization = ServiceLocator::GameServices::GetService<ILocalization>();
    if (!localization)
        return;
    // Only finds the starting position; the language itself is not set again here.
    auto languages = localization->Languages();
    auto it = std::find(languages.begin(), languages.end(), localization->CurrentLanguage());
    index_ = it == languages.end() ? 0 : static_cast<size_t>(it - languages.begin());
}

void LanguageToggler::Apply(const std::vector<std::string>& languages)
{
    auto localization = ServiceLocator::GameServices::GetService<ILocalization>();
    if (!localization || languages.empty())
        return;
    // The language changes before the event, so subscribers that read their texts again get the
    // new language.
    localization->SetCurrentLanguage(languages[index_]);
    LocalizedCachesRefresh().Invoke();
}

void LanguageToggler::Step(int direction)
{
    auto localization = ServiceLocator::GameServices::GetService<ILocalization>();
    if (!localization)
        return;
    auto languages = localization->Languages();
    if (languages.empty())
        return;
    const size_t count = languages.size();
    // With three languages, a step forward from 2 gives 0 and a step back from 0 gives 2. The list
    // is fetched anew at each step, so an index beyond a shorter list also lands on a valid entry:
    // 5 of 3 gives 0 forward and 2 back.
    index_ = direction > 0 ? (index_ + 1 >= count ? 0 : index_ + 1) : (index_ == 0 || index_ > count ? count - 1 : index_ - 1);
    Apply(languages);
}

void LanguageToggler::ChangeToNextLanguage() { Step(1); }

void LanguageToggler::ChangeToPreviousLanguage() { Step(-1); }

void TextLocalization::Awake()
{
    if (!textToLocalize)
        textToLocalize = GetComponent<engine::ui::Text>();
    // The label's initial text is the key, and the localized text then replaces it. Another text
    // needs its key passed in again.
    if (textToLocalize)
        LocalizeText(textToLocalize->text());
}

void TextLocalization::LocalizeText(const std::string& localeKey)
{
    if (!textToLocalize)
        textToLocalize = GetComponent<engine::ui::Text>();
    if (textToLocalize)
        textToLocalize->SetText(UnitSystemLocalization::Get(localeKey));
}

} // namespace Cretavale::UnitSystem
