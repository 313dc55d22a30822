/*
 * Keeps labels and images in step with the current language. Awake subscribes a component to the
 * text-change event; that event, a new key and a change of the substitution values each look up
 * the text in the shared store and hand it to the subclass's Localize. Text goes to a label, while
 * an image treats it as a sprite path and loads it in a routine.
 */
#include "localization/LocalizedComponents.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/ui/drawing/Text.h"
#include "localization/Localization.h"
#include "localization/LocalizationUtils.h"
#include "localization/TextAsset.h"

namespace QuillGames::TolmarLocalization::UI
{

void BaseLocalize::Awake()
{
    // The handler captures this, so OnDestroy has to drop the subscription before the component is
    // gone.
    subscription_ = Localization::TextsChanged().Subscribe([this] { OnLocalizationLanguageChange("", ""); });
}

void BaseLocalize::OnDestroy()
{
    subscription_.Reset();
}

std::optional<std::string> BaseLocalize::Lookup(const std::string& key)
{
    auto* store = Localization::Instance();
    if (!store)
        return std::nullopt;
    // A store without this key gives an empty string, whereas a missing store gives none; callers
    // skip Localize only for none.
    return store->Get(key).value_or("");
}

std::optional<std::string> BaseLocalize::LookupFormatted(const std::string& key,
                                                         const std::vector<std::string>& values)
{
    auto* store = Localization::Instance();
    if (!store)
        return std::nullopt;
    return store->GetAndFormat(key, values);
}

void BaseLocalize::OnLocalizationLanguageChange(const std::string&, const std::string&)
{
    if (auto text = LookupFormatted(key, substitutionValues))
        Localize(*text);
}

void BaseLocalize::SetKey(const std::string& value)
{
    // The plain text is shown here, so "{0}" stays visible until values are applied again.
    key = value;
    if (auto text = Lookup(key))
        Localize(*text);
}

void BaseLocalize::InsertValue(const std::string& substitutionsValue)
{
    // Values are positional: the first one inserted fills {0}, the second {1}.
    substitutionValues.push_back(substitutionsValue);
    if (auto text = LookupFormatted(key, substitutionValues))
        Localize(*text);
}

void BaseLocalize::InsertValues(const std::vector<std::string>& multipleValues)
{
    substitutionValues.insert(substitutionValues.end(), multipleValues.begin(), multipleValues.end());
    if (auto text = LookupFormatted(key, substitutionValues))
        Localize(*text);
}

void BaseLocalize::ClearValues()
{
    substitutionValues.clear();
    if (auto text = Lookup(key))
        Localize(*text);
}

void TextLocalize::Awake()
{
    BaseLocalize::Awake();
    if (auto text = Lookup(key))
        Localize(*text);
}

void TextLocalize::Localize(const std::string& value)
{
    if (key.empty())
        return;
    // The search runs only while both labels are unset, so a label assigned beforehand wins.
    if (!Text && !TMPText)
    {
        if (auto* label = GetComponent<engine::ui::Text>())
            (label->supportRichText() ? TMPText : Text) = label;
    }
    if (Text)
        Text->SetText(value);
    if (TMPText)
        TMPText->SetText(LocalizationUtils::UnescapeLineBreaks(value));
}

void ImageLocalize::Start()
{
    if (auto text = Lookup(key))
        Localize(*text);
}

void ImageLocalize::Localize(const std::string& value)
{
    if (key.empty())
        return;
    if (!Image)
        Image = GetComponent<engine::ui::Image>();
    // An empty text, as for an unknown key, keeps the current picture.
    if (Image && !value.empty())
        loadTextureRoutine = StartRoutine(LoadTexture(value));
}

// The path is taken by value because the routine outlives the caller's string across the co_await.
engine::Routine ImageLocalize::LoadTexture(std::string path)
{
    if (!TextAsset::IsInsideFolder(path))
    {
        engine::Log::Error("Localized image path \"" + path + "\" leaves the resources folder", "localization");
        co_return;
    }
    std::shared_ptr<engine::ui::Sprite> sprite = co_await engine::Resources::LoadAsync<engine::ui::Sprite>(path);
    if (sprite && Image)
        Image->SetSprite(std::move(sprite));
}

void ImageLocalize::OnDestroy()
{
    BaseLocalize::OnDestroy();
    // Stopped here so that the load does not resume on a destroyed component.
    loadTextureRoutine.Stop();
    loadTextureRoutine = {};
}

} // namespace QuillGames::TolmarLocalization::UI
