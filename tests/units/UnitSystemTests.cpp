/*
 * Runs tagged texts through the unit conversion and moves the unit and language togglers, checking
 * the resulting text, the chosen system, the stored choice and the log. Each test gets an empty
 * in-memory store from the fixture and hands it to Initialize before it converts anything. The
 * selected system is static state, so a conversion goes through In, which selects first, or
 * follows an explicit choice. Calling Initialize again with the same store plays the next start of
 * the game.
 */
#include "MemoryPersistentData.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/ui/drawing/Text.h"
#include "tests/localization/LocalizationTestSupport.h"
#include "units/UnitComponents.h"
#include "units/UnitSystemLocalization.h"

#include <gtest/gtest.h>

namespace
{
using namespace Cretavale::UnitSystem;
using loctest::Asset;

class UnitSystemTest : public loctest::LocalizationTest
{
protected:
    void SetUp() override
    {
        LocalizationTest::SetUp();
        store = std::make_shared<unittest::MemoryPersistentData>();
    }
    // Selects the system and then converts, in that order, because ConvertUnits takes no system of
    // its own. The selection stays in force after the call.
    std::string In(UnitSystemName system, const std::string& text)
    {
        UnitSystemLocalization::SetCurrentMeasurementSystem(system);
        return UnitSystemLocalization::ConvertUnits(text);
    }

    std::shared_ptr<unittest::MemoryPersistentData> store;
};

TEST_F(UnitSystemTest, TaggedNumbersConvertToTheCurrentSystem)
{
    UnitSystemLocalization::Initialize(store);
    // Results carry at most two decimals and no trailing zeros: 12 ft is 12 * 0.3048 = 3.6576 and
    // prints as 3.66. A number already in the current system keeps its value. Spaces around the
    // number and an exponent are accepted, so " 3e1 " is 30 m, or 98.43 ft, and -0 loses its sign.
    struct Case
    {
        UnitSystemName system;
        const char* text;
        const char* expected;
    } cases[] = {
        {UnitSystemName::Metric, "<unit=ft>12</unit>", "3.66 m"},
        {UnitSystemName::Imperial, "<unit=ft>12</unit>", "12 ft"},
        {UnitSystemName::Imperial, "<unit=kg>1.5</unit>", "3.31 lb"},
        {UnitSystemName::Metric, "<unit=kg>1.5</unit>", "1.5 kg"},
        {UnitSystemName::Imperial, "<unit=km/h>100</unit>", "62.14 mph"},
        {UnitSystemName::Metric, "<unit=mph>10</unit> and <unit=in>2</unit>", "16.09 km/h and 5.08 cm"},
        {UnitSystemName::Metric, "<unit=lb>2</unit>, again <unit=lb>2</unit>", "0.91 kg, again 0.91 kg"},
        {UnitSystemName::Imperial, "<unit=m> 3e1 </unit>", "98.43 ft"},
        {UnitSystemName::Metric, "<unit=g>-0</unit>", "0 g"},
        {UnitSystemName::Crazy, "<unit=oz>4</unit>", "4 something crazy"},
        {UnitSystemName::Metric, "no tags at all", "no tags at all"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(In(c.system, c.text), c.expected) << c.text;
}

TEST_F(UnitSystemTest, NumbersArePrintedWithTheDevicesDecimalSeparator)
{
    UnitSystemLocalization::Initialize(store);
    // The locale changes after Initialize and the output follows, so the separator is not fixed at
    // initialization.
    engine::DeviceLocale::Set({engine::SystemLanguage::Spanish, true, ','});
    EXPECT_EQ(In(UnitSystemName::Metric, "<unit=ft>12</unit>"), "3,66 m");
    EXPECT_EQ(In(UnitSystemName::Imperial, "<unit=kg>1.5</unit>"), "3,31 lb");
    // A whole number gets neither decimals nor a thousands separator.
    EXPECT_EQ(In(UnitSystemName::Metric, "<unit=kg>8400</unit>"), "8400 kg");
    engine::DeviceLocale::Set({engine::SystemLanguage::English, true, '.'});
    EXPECT_EQ(In(UnitSystemName::Metric, "<unit=ft>12</unit>"), "3.66 m");
}

TEST_F(UnitSystemTest, MalformedTagsKeepTheirTextWithALogLine)
{
    UnitSystemLocalization::Initialize(store);
    const char* kept[] = {
        "Weighs <unit=kg>5",             // no end
        "Weighs <unit=kg 5</unit>",      // no closing '>' of the name
        "Weighs <unit=KG>5</unit>",      // upper-case unit
        "Runs <unit=furlong>3</unit>",   // unknown unit
        "Weighs <unit=kg>heavy</unit>",  // not a number
        "Weighs <unit=kg>1,2,3</unit>",  // not a number either way
    };
    for (const char* text : kept)
    {
        // A new capture for each text, so a warning logged for an earlier one cannot satisfy the
        // check for this one.
        engine::ScopedLogCapture log;
        EXPECT_EQ(In(UnitSystemName::Imperial, text), text);
        EXPECT_TRUE(log.Contains("stays as it is", engine::LogLevel::Warning)) << text;
    }
    // A bad tag does not stop the good ones after it.
    EXPECT_EQ(In(UnitSystemName::Imperial, "<unit=KG>1</unit> <unit=kg>1</unit>"), "<unit=KG>1</unit> 2.2 lb");
}

TEST_F(UnitSystemTest, ACommaDecimalParsesTheDevicesWay)
{
    engine::DeviceLocale::Set({engine::SystemLanguage::Spanish, true, ','});
    UnitSystemLocalization::Initialize(store);
    // The comma is read as the decimal sign and written back as one: 1.5 kg is 3.307 lb, printed
    // 3,31.
    EXPECT_EQ(In(UnitSystemName::Imperial, "<unit=kg>1,5</unit>"), "3,31 lb");
    engine::DeviceLocale::Set({engine::SystemLanguage::English, false, '.'});
    // With a point as the device's separator the same text is no longer a number, so the tag stays
    // whole.
    EXPECT_EQ(In(UnitSystemName::Imperial, "<unit=kg>1,5</unit>"), "<unit=kg>1,5</unit>");
}

TEST_F(UnitSystemTest, TheFirstChoiceComesFromTheRegionAndIsStoredOnlyWhenTheSettingsApplyIt)
{
    engine::DeviceLocale::Set({engine::SystemLanguage::English, false, '.'});
    UnitSystemLocalization::Initialize(store);
    // The region is not metric, so Imperial is chosen, but the choice is not written to the store.
    EXPECT_EQ(UnitSystemLocalization::CurrentUnitSystem(), UnitSystemName::Imperial);
    EXPECT_FALSE(store->HasValue(UnitSystemLocalization::PERSISTED_UNIT_KEY));

    engine::DeviceLocale::Set({engine::SystemLanguage::English, true, '.'});
    // Nothing was stored, so this second start asks the region again and now gets Metric.
    UnitSystemLocalization::Initialize(store);
    EXPECT_EQ(UnitSystemLocalization::CurrentUnitSystem(), UnitSystemName::Metric);

    auto* holder = engine::GameObject::Create("Settings");
    auto* toggler = holder->AddComponent<UnitSystemToggler>();
    // Adding the toggler applies the current system, and that writes it. The default of -1 would
    // come back if the key were still missing; 1 is Metric's number.
    EXPECT_EQ(store->GetValue<int>(UnitSystemLocalization::PERSISTED_UNIT_KEY, -1), 1);
    toggler->ChangeToNextUnitSystem();
    EXPECT_EQ(UnitSystemLocalization::CurrentUnitSystem(), UnitSystemName::Imperial);
    UnitSystemLocalization::Initialize(store); // the next run
    // The region still says metric, so Imperial can only have come from the stored choice.
    EXPECT_EQ(UnitSystemLocalization::CurrentUnitSystem(), UnitSystemName::Imperial);

    // 7 is no known system. Initialize warns and falls back to Metric, which is also what the
    // region says.
    store->SetValue(UnitSystemLocalization::PERSISTED_UNIT_KEY, 7);
    engine::ScopedLogCapture log;
    UnitSystemLocalization::Initialize(store);
    EXPECT_EQ(UnitSystemLocalization::CurrentUnitSystem(), UnitSystemName::Metric);
    EXPECT_TRUE(log.Contains("unknown", engine::LogLevel::Warning));
}

// Takes the place of the settings screen and keeps the locale keys in the order they arrive,
// repeats included.
struct RecordingLabel : IUnitSystemLabel
{
    std::vector<std::string> keys;
    void UpdateCurrentUnitSystemText(const std::string& key) override { keys.push_back(key); }
};

TEST_F(UnitSystemTest, TogglerWrapsBothWaysAndAnUnofferedSystemStartsFromTheFirst)
{
    // Crazy is a valid system but not one the toggler offers, so the toggler has to start from its
    // first entry.
    store->SetValue(UnitSystemLocalization::PERSISTED_UNIT_KEY, static_cast<int>(UnitSystemName::Crazy));
    UnitSystemLocalization::Initialize(store);
    RecordingLabel label;
    engine::ScopedLogCapture log;
    auto* holder = engine::GameObject::Create("Settings");
    // The label is set in the init callback, early enough for the toggler's first update to reach
    // it: the first recorded key comes from the start, before any change.
    auto* toggler = holder->AddComponentWithInit<UnitSystemToggler>([&](UnitSystemToggler& t) { t.settingsModal = &label; });
    EXPECT_TRUE(log.Contains("not offered", engine::LogLevel::Warning));
    EXPECT_EQ(toggler->CurrentIndex(), 0u);
    EXPECT_EQ(UnitSystemLocalization::CurrentUnitSystem(), UnitSystemName::Imperial);
    // From index 0 a step back wraps to the last entry, Metric. The two steps forward then go to
    // Imperial and to Metric again, which makes four keys with the first one.
    toggler->ChangeToPreviousUnitSystem();
    EXPECT_EQ(UnitSystemLocalization::CurrentUnitSystem(), UnitSystemName::Metric);
    toggler->ChangeToNextUnitSystem();
    toggler->ChangeToNextUnitSystem();
    EXPECT_EQ(UnitSystemLocalization::CurrentUnitSystem(), UnitSystemName::Metric);
    EXPECT_EQ(label.keys, (std::vector<std::string>{"ImperialSystemOptionLocaleKey", "MetricSystemOptionLocaleKey",
                                                    "ImperialSystemOptionLocaleKey", "MetricSystemOptionLocaleKey"}));
}

TEST_F(UnitSystemTest, GetConvertsALocalizedTextAndLabelsShowIt)
{
    MakeWrapper({Asset("A", R"({"en": {"Rex": "Up to <unit=m>12</unit> long"}, "es": {"Rex": "Hasta <unit=m>12</unit>"}})")});
    UnitSystemLocalization::Initialize(store);
    UnitSystemLocalization::SetCurrentMeasurementSystem(UnitSystemName::Imperial);
    // The text is looked up by key first and its tag converted afterwards: 12 m / 0.3048 is 39.37
    // ft.
    EXPECT_EQ(UnitSystemLocalization::Get("Rex"), "Up to 39.37 ft long");
    auto* holder = engine::GameObject::Create("Label");
    auto* text = holder->AddComponent<engine::ui::Text>();
    // The label's own text serves as the key; adding TextLocalization replaces it with the
    // localized, converted text.
    text->SetText("Rex");
    holder->AddComponent<TextLocalization>();
    EXPECT_EQ(text->text(), "Up to 39.37 ft long");
    QuillGames::TolmarLocalization::Localization::SetDevelopmentBuild(false);
    // With the development build switched off, an unknown key gives an empty text.
    EXPECT_EQ(UnitSystemLocalization::Get("Unknown"), "");
}

TEST_F(UnitSystemTest, LanguageTogglerCyclesAndAsksCachesToRefresh)
{
    auto loc = MakeWrapper({Asset("A", loctest::kTexts)});
    AwaitStoredLanguage();
    int refreshes = 0;
    // The listener writes to a local by reference, so it must not outlive this test.
    auto subscription = LanguageToggler::LocalizedCachesRefresh().Subscribe([&] { ++refreshes; });
    auto* toggler = engine::GameObject::Create("Toggler")->AddComponent<LanguageToggler>();
    // There are two languages here, so next goes from en to es and wraps to en, and previous wraps
    // back to es. Each of the three changes asks for one refresh.
    toggler->ChangeToNextLanguage();
    EXPECT_EQ(loc->CurrentLanguage(), "es");
    toggler->ChangeToNextLanguage();
    EXPECT_EQ(loc->CurrentLanguage(), "en");
    toggler->ChangeToPreviousLanguage();
    EXPECT_EQ(loc->CurrentLanguage(), "es");
    EXPECT_EQ(refreshes, 3);
}

} // namespace
