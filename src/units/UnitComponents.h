#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "units/UnitSystemLocalization.h"

#include <map>
#include <string>
#include <vector>

namespace engine::ui
{
class Text;
}

namespace Cretavale::UnitSystem
{

// What shows the unit system's name (the settings screen).
class IUnitSystemLabel
{
public:
    virtual ~IUnitSystemLabel() = default;
    virtual void UpdateCurrentUnitSystemText(const std::string& localizedUnitNameLocaleKey) = 0;
};

// The settings screen's unit arrows: steps through `unitSystems` and stores the choice.
class UnitSystemToggler : public engine::Behaviour
{
public:
    static const std::map<UnitSystemName, std::string>& unitSystemLocaleKeys();

    IUnitSystemLabel* settingsModal = nullptr;
    std::vector<UnitSystemName> unitSystems = {UnitSystemName::Imperial, UnitSystemName::Metric};

    void ChangeToNextUnitSystem();
    void ChangeToPreviousUnitSystem();
    std::string GetCurrentUnitSystemKey();
    size_t CurrentIndex() { return EnsureIndex(); }

protected:
    void Awake() override;

private:
    // A current system that is not in the list (a stored "Crazy") starts from the first entry.
    size_t EnsureIndex();
    void Apply();

    size_t index_ = 0;
    bool ready_ = false;
};

// Steps through the loaded languages and makes the step the current language.
class LanguageToggler : public engine::Behaviour
{
public:
    void ChangeToNextLanguage();
    void ChangeToPreviousLanguage();

    // Raised after a toggle changed the language: caches of localized texts made elsewhere (dinosaur names,
    // notification texts) subscribe to it and read their texts again.
    static engine::Event<>& LocalizedCachesRefresh();

protected:
    void Awake() override;

private:
    void Step(int direction);
    void Apply(const std::vector<std::string>& languages);
    size_t index_ = 0;
};

// A label whose text is a key: shows the key's text with its units converted. It does not follow language
// changes.
class TextLocalization : public engine::Behaviour
{
public:
    engine::ui::Text* textToLocalize = nullptr;

    void SetKey(const std::string& value) { LocalizeText(value); }
    void LocalizeText(const std::string& localeKey);

protected:
    void Awake() override;
};

} // namespace Cretavale::UnitSystem
