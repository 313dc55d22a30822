/*
 * Checks the components that put localized texts and sprites on UI objects. Label builds a canvas,
 * a text and its TextLocalize; the tests then change values, key or language and read the shown
 * text back. A label is handed no wrapper: it follows the one that MakeWrapper registers as a
 * service, which may happen before or after the label is made.
 */
#include "LocalizationTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "localization/LocalizedComponents.h"

#include <gtest/gtest.h>

namespace
{
using namespace loctest;
using QuillGames::TolmarLocalization::UI::ImageLocalize;
using QuillGames::TolmarLocalization::UI::TextLocalize;

class LocalizedComponentTest : public LocalizationTest
{
protected:
    // The key is set in the init callback, so the component has it by the time Label returns. The
    // "built-in" text shows when a label was not localized.
    engine::ui::Text* Label(const char* key, bool rich)
    {
        auto* canvas = engine::ui::UiBuilder::CreateCanvas("Canvas");
        auto* text = engine::ui::UiBuilder::CreateText(canvas->gameObject(), "Label", "built-in");
        text->SetSupportRichText(rich);
        text->gameObject().AddComponentWithInit<TextLocalize>([key](TextLocalize& l) { l.key = key; });
        return text;
    }
};

TEST_F(LocalizedComponentTest, PlaceholdersFillAsValuesArriveAndClearBack)
{
    MakeWrapper({Asset("A", kTexts)});
    auto* text = Label("Count", true);
    auto* localize = text->gameObject().GetComponent<TextLocalize>();
    EXPECT_EQ(text->text(), "{0} of {1}");
    // Values fill the placeholders in order of arrival: "3" takes {0}, and the later "5" is added
    // after it and takes {1}.
    localize->InsertValue("3");
    EXPECT_EQ(text->text(), "3 of {1}");
    localize->InsertValues({"5"});
    EXPECT_EQ(text->text(), "3 of 5");

    // A language change shows the values in the new language's text.
    wrapper->SetCurrentLanguage("es");
    EXPECT_EQ(text->text(), "3 de 5");
    localize->ClearValues();
    EXPECT_EQ(text->text(), "{0} de {1}");
    localize->SetKey("Hello");
    EXPECT_EQ(text->text(), "Hola");
}

TEST_F(LocalizedComponentTest, RichLabelsGetLineBreaksPlainLabelsTheSequence)
{
    MakeWrapper({Asset("A", kTexts)});
    // Once the JSON is parsed, the text holds a backslash and an n, not a line break. Only the
    // rich label turns the pair into one.
    EXPECT_EQ(Label("Lines", true)->text(), "one\ntwo");
    EXPECT_EQ(Label("Lines", false)->text(), "one\\ntwo");
}

TEST_F(LocalizedComponentTest, LabelsMadeBeforeTheStoreFollowItOnceTheStoredLanguageIsKnown)
{
    auto* early = Label("Hello", true);
    EXPECT_EQ(early->text(), "built-in");
    auto* empty = Label("", true);
    engine::DeviceLocale::Set({engine::SystemLanguage::Spanish, true, ','});
    MakeWrapper({Asset("A", kTexts)});
    AwaitStoredLanguage();
    EXPECT_EQ(early->text(), "Hola");
    EXPECT_EQ(empty->text(), "built-in"); // no key: left alone
    engine::GameObject::Destroy(&early->gameObject());
    Step();
    wrapper->SetCurrentLanguage("en"); // a destroyed label is no longer called
}

TEST_F(LocalizedComponentTest, ImagePathsStayInsideTheResources)
{
    MakeWrapper({Asset("A", R"({"en": {"Flag": "../../etc/passwd", "Missing": "Sprites/NoSuchSprite"}})")});
    // Has to exist before the component is added, or an early message would be missed.
    engine::ScopedLogCapture log;
    auto* canvas = engine::ui::UiBuilder::CreateCanvas("Canvas");
    auto* image = engine::ui::UiBuilder::CreateImage(canvas->gameObject(), "Flag", {10, 10});
    // The text behind an image's key is a resource path, not something to show. This one climbs
    // out of the folder, so it must be logged and leave the sprite null.
    image->gameObject().AddComponentWithInit<ImageLocalize>([](ImageLocalize& l) { l.key = "Flag"; });
    Step();
    Step();
    EXPECT_TRUE(log.Contains("leaves the resources folder"));
    EXPECT_EQ(image->sprite(), nullptr);
}

} // namespace
