#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <optional>

#include <string>
#include <vector>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

namespace QuillGames::TolmarLocalization::UI
{

// A component that shows the text of its key and shows it again, with its substitution values, whenever the
// language changes. Before the localization store exists it leaves what its object shows.
class BaseLocalize : public engine::Behaviour
{
public:
    const std::string& Key() const { return key; }
    // Shows the key's text at once; substitution values are applied again at the next insertion or change.
    void SetKey(const std::string& value);
    void InsertValue(const std::string& substitutionsValue);
    void InsertValues(const std::vector<std::string>& multipleValues);
    void ClearValues();
    const std::vector<std::string>& SubstitutionValues() const { return substitutionValues; }

    virtual void OnLocalizationLanguageChange(const std::string& oldLanguage, const std::string& newLanguage);
    virtual void Localize(const std::string& value) = 0;

    std::string key;

protected:
    void Awake() override;
    void OnDestroy() override;
    // The key's text, or none when there is no store (yet).
    static std::optional<std::string> Lookup(const std::string& key);
    static std::optional<std::string> LookupFormatted(const std::string& key, const std::vector<std::string>& values);

    std::vector<std::string> substitutionValues;

private:
    engine::Subscription subscription_;
};

// Shows the key's text on a label: the plain label as it is, the rich label with "\n" turned into line
// breaks. Unset labels are taken from the object (a rich-text label counts as the rich one).
class TextLocalize : public BaseLocalize
{
public:
    engine::ui::Text* Text = nullptr;
    engine::ui::Text* TMPText = nullptr;

    void Localize(const std::string& value) override;

protected:
    void Awake() override;
};

// The key's texts are sprite paths under the resources, one per language.
class ImageLocalize : public BaseLocalize
{
public:
    engine::ui::Image* Image = nullptr;

    void Localize(const std::string& value) override;
    engine::Routine LoadTexture(std::string path);
    bool IsLoading() const { return loadTextureRoutine.IsRunning(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine loadTextureRoutine;
};

} // namespace QuillGames::TolmarLocalization::UI
