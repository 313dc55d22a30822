/*
 * Drives the text store through its wrapper, and the CSV reader, the formatter and the locale
 * parser on their own. The store cases build a wrapper from inline JSON with MakeWrapper, then
 * change the language and check lookups and events. The row with the stored language is read while
 * frames run and may change the current language, so a case that depends on it calls
 * AwaitStoredLanguage first. Restart ends a run but keeps the data folder: what the next wrapper
 * starts with comes from the database or from the device locale.
 */
#include "LocalizationTestSupport.h"

#include "localization/CSVFileReader.h"
#include "localization/LocalizationDao.h"
#include "localization/LocalizationUtils.h"

#include <gtest/gtest.h>

namespace
{
using namespace loctest;

TEST_F(LocalizationTest, FirstTextOfAKeyWinsAndALaterLanguageComesWhole)
{
    // Merging goes key by key within a language: B's "Howdy" loses to A's "Hello", yet its "Extra"
    // is added. A has no "es", so B's whole table is taken.
    auto loc = MakeWrapper({Asset("A", R"({"en": {"Hello": "Hello", "Bye": "Bye"}})"),
                            Asset("B", R"({"en": {"Hello": "Howdy", "Extra": "More"}, "es": {"Hello": "Hola"}})")});
    EXPECT_EQ(loc->Get("Hello"), "Hello");
    EXPECT_EQ(loc->Get("Extra"), "More");
    // Keys: the first table loaded, in load order.
    EXPECT_EQ(loc->keys(), (std::vector<std::string>{"Hello", "Bye", "Extra"}));
    EXPECT_EQ(loc->Languages(), (std::vector<std::string>{"en", "es"}));
    loc->SetCurrentLanguage("es");
    EXPECT_EQ(loc->Get("Hello"), "Hola");
}

TEST_F(LocalizationTest, AMalformedTextAssetFailsCreation)
{
    // This is valid JSON, but 3 is not a string: the type of a text is checked as well as the
    // syntax.
    EXPECT_ANY_THROW(MakeWrapper({Asset("Bad", R"({"en": {"Hello": 3}})")}));
    // One bad asset fails the whole creation, even after a good one.
    EXPECT_ANY_THROW(MakeWrapper({Asset("Good", kTexts), Asset("Bad", "not json")}));
    EXPECT_FALSE(std::filesystem::exists(Localization::DatabasePath())) << "the texts are checked before the database";
    // The message names the damaged file, not only the parser's place in it: a cut file, and a number beyond what a
    // double holds (the parser's out-of-range error, not a syntax error).
    for (const char* damaged : {"{\"en\": {\"Hello\": \"Hi\",", "{\"en\": {\"Hello\": 6e66666}}"})
    {
        try
        {
            MakeWrapper({Asset("GameTexts", damaged)});
            // Reached only when nothing was thrown; without it a damaged file that was read would
            // pass unnoticed.
            ADD_FAILURE() << "a damaged text asset was read: " << damaged;
        }
        catch (const std::exception& error)
        {
            const std::string said = error.what();
            EXPECT_NE(said.find("text asset \"GameTexts\" (the file GameTexts.json) is not valid JSON"),
                      std::string::npos)
                << said;
        }
    }
}

TEST_F(LocalizationTest, MissingKeysFollowTheBuildsFallbackRules)
{
    auto loc = MakeWrapper({Asset("A", R"({"en": {"OnlyEnglish": "English"}, "es": {"Hello": "Hola"}})")});
    AwaitStoredLanguage();
    loc->SetCurrentLanguage("es");
    // Spanish is current and lacks both keys. A development build shows the key itself in a colour
    // tag; a release build takes the English text, and answers nullopt only when English lacks the
    // key too.
    struct Case
    {
        bool development;
        std::string key;
        std::optional<std::string> expected;
    } cases[] = {
        {true, "OnlyEnglish", "<color=#FF0000FF>OnlyEnglish</color>"},
        {false, "OnlyEnglish", "English"},
        {false, "Nowhere", std::nullopt},
    };
    for (const auto& c : cases)
    {
        // Switched on a live wrapper, so the rule is applied at each lookup and not fixed at
        // creation. The last case leaves it false, and the checks after the loop run as a release
        // build.
        Localization::SetDevelopmentBuild(c.development);
        EXPECT_EQ(loc->Get(c.key), c.expected) << c.key << " development " << c.development;
    }
    // No text gives an empty string here, where Get gives nullopt.
    EXPECT_EQ(loc->GetAndFormat("Nowhere", {"x"}), "");
    // Only the current language counts: the English text that Get falls back to does not make the
    // key contained.
    EXPECT_FALSE(loc->ContainsKey("OnlyEnglish"));
}

TEST_F(LocalizationTest, ReleaseBuildsWithoutEnglishAnswerNone)
{
    Localization::SetDevelopmentBuild(false);
    LanguagesMap map;
    // No languages are added to the map, so the English device finds no entry and the default
    // becomes current.
    map.DefaultLanguageName = "es";
    auto loc = MakeWrapper({Asset("A", R"({"es": {"Hello": "Hola"}})")}, map);
    EXPECT_EQ(loc->Get("Hello"), "Hola");
    EXPECT_EQ(loc->Get("Missing"), std::nullopt);
    // Without an English table the fallback lookup gives an empty string, even for a key that
    // Spanish has.
    EXPECT_EQ(wrapper->Store()->GetKeyOnFallbackLanguage("Hello"), "");
}

TEST_F(LocalizationTest, FormattingIsTolerant)
{
    // A placeholder without a value stays as typed: "{0} of {1}" with only "3" keeps "{1}".
    // Doubled braces shrink to one, while unclosed or non-numeric ones are left alone. Whatever
    // follows the index is dropped, so "{0:N2}" and "{0,5}" both give a bare 7. The last index
    // does not fit in 32 bits and must come out as text.
    struct Case
    {
        const char* format;
        std::vector<std::string> values;
        const char* expected;
    } cases[] = {
        {"{0} of {1}", {"3", "5"}, "3 of 5"},
        {"{0} of {1}", {"3"}, "3 of {1}"},
        {"{1}{0}", {"a", "b"}, "ba"},
        {"{{literal}} {0}", {"x"}, "{literal} x"},
        {"open { brace {0", {"x"}, "open { brace {0"},
        {"}{", {"x"}, "}{"},
        {"{x} {0:N2} {0,5}", {"7"}, "{x} 7 7"},
        {"{99999999999999}", {"x"}, "{99999999999999}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalizationUtils::Format(c.format, c.values), c.expected) << c.format;

    auto loc = MakeWrapper({Asset("A", R"({"en": {"Braces": "{0} and {1} {oops"}})")});
    EXPECT_EQ(loc->GetAndFormat("Braces"), "{0} and {1} {oops");
    EXPECT_EQ(loc->GetAndFormat("Braces", {"a"}), "a and {1} {oops");
}

TEST_F(LocalizationTest, SettingTheLanguageStoresItAndRaisesTheEventEvenWhenUnchanged)
{
    auto loc = MakeWrapper({Asset("A", kTexts)});
    AwaitStoredLanguage();
    std::vector<std::pair<std::string, std::string>> changes;
    // The store's event carries the old and the new language; the wrapper's has no arguments, so
    // it is only counted.
    auto subscription = wrapper->Store()->OnLocalizationLanguageChange.Subscribe(
        [&](const std::string& from, const std::string& to) { changes.emplace_back(from, to); });
    int wrapperEvents = 0;
    loc->AddOnLanguageChange([&] { ++wrapperEvents; });

    loc->SetCurrentLanguage("fr"); // no texts: ignored
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(wrapperEvents, 0);
    loc->SetCurrentLanguage("en");
    loc->SetCurrentLanguage("es");
    // Setting "en" while it is current still gives the pair en, en. The ignored "fr" left no
    // entry.
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"en", "en"}, {"en", "es"}}));
    EXPECT_EQ(wrapperEvents, 2);
    EXPECT_EQ(loc->CurrentLanguage(), "es");
}

TEST_F(LocalizationTest, TheChosenLanguageIsRestoredInTheNextRunAndTheDeviceGuessIsNeverWritten)
{
    // First run on a Spanish device: the guess is Spanish, kept in memory only.
    engine::DeviceLocale::Set({engine::SystemLanguage::Spanish, true, ','});
    auto loc = MakeWrapper({Asset("A", kTexts)});
    AwaitStoredLanguage();
    EXPECT_EQ(loc->CurrentLanguage(), "es");
    EXPECT_EQ(loc->Get("Hello"), "Hola");
    Restart();

    // The guess was not stored: a device now set to English reads English.
    engine::DeviceLocale::Set({engine::SystemLanguage::English, true, '.'});
    loc = MakeWrapper({Asset("A", kTexts)});
    AwaitStoredLanguage();
    EXPECT_EQ(loc->CurrentLanguage(), "en");
    // Unlike the guess, this choice is written to the database. Restart sends one more request
    // through the worker's queue and waits for it, so the write is done before the engine stops.
    loc->SetCurrentLanguage("es");
    Restart();

    // The player's choice wins over the device from then on.
    loc = MakeWrapper({Asset("A", kTexts)});
    AwaitStoredLanguage();
    EXPECT_EQ(loc->CurrentLanguage(), "es");
    EXPECT_EQ(loc->Get("Hello"), "Hola");
}

TEST_F(LocalizationTest, AChoiceMadeWhileTheStoredLanguageIsReadIsKept)
{
    auto first = MakeWrapper({Asset("A", kTexts)});
    AwaitStoredLanguage();
    // Leaves "es" in the database, so the next run's read has an answer that differs from the
    // choice made there.
    first->SetCurrentLanguage("es");
    Restart();
    auto loc = MakeWrapper({Asset("A", kTexts)});
    loc->SetCurrentLanguage("en"); // before the row read has answered
    AwaitStoredLanguage();
    EXPECT_EQ(loc->CurrentLanguage(), "en");
}

TEST_F(LocalizationTest, DeviceLanguageWithoutAnActiveEntryUsesTheDefault)
{
    engine::DeviceLocale::Set({engine::SystemLanguage::German, true, ','});
    LanguagesMap map = EnglishSpanish();
    map.Languages[1].Active = false; // Spanish offered no more
    // German has no entry at all and Spanish has one that is switched off; both lead to the
    // default.
    EXPECT_EQ(LanguagesInfo::GetSystemLanguage(map), "en");
    engine::DeviceLocale::Set({engine::SystemLanguage::Spanish, true, ','});
    EXPECT_EQ(LanguagesInfo::GetSystemLanguage(map), "en");
    map.Languages[1].Active = true;
    EXPECT_EQ(LanguagesInfo::GetSystemLanguage(map), "es");
}

TEST(DeviceLocaleTest, LocaleNamesGiveLanguageRegionAndSeparator)
{
    auto es = engine::DeviceLocale::FromLocaleNames("es_ES.UTF-8", "es_ES.UTF-8", "es_ES.UTF-8");
    EXPECT_EQ(es.language, engine::SystemLanguage::Spanish);
    EXPECT_TRUE(es.usesMetric);
    EXPECT_EQ(es.decimalSeparator, ',');
    auto us = engine::DeviceLocale::FromLocaleNames("en_US.UTF-8", "en_US", "C");
    EXPECT_EQ(us.language, engine::SystemLanguage::English);
    EXPECT_FALSE(us.usesMetric);
    EXPECT_EQ(us.decimalSeparator, '.');
    // "C" counts as English, but a named language without a match, here Japanese, gives Unknown
    // and not English.
    EXPECT_EQ(engine::DeviceLocale::FromLocaleNames("C", "", "").language, engine::SystemLanguage::English);
    EXPECT_EQ(engine::DeviceLocale::FromLocaleNames("ja_JP", "", "").language, engine::SystemLanguage::Unknown);
}

// Collects records until ReadLineCSV returns nothing, which happens at the end of the input and
// also at a quote that is never closed.
std::vector<std::vector<std::string>> Records(const std::string& text)
{
    CSVFileReader reader(std::vector<uint8_t>(text.begin(), text.end()));
    std::vector<std::vector<std::string>> records;
    while (auto record = reader.ReadLineCSV())
        records.push_back(*record);
    return records;
}

TEST(CSVFileReaderTest, RecordsFollowTheQuotingRules)
{
    using R = std::vector<std::vector<std::string>>;
    // A trailing comma adds no empty field, but an empty field in the middle is kept. A backslash
    // followed by n becomes a line break, blank lines are skipped, and the last record needs no
    // line end. An unclosed quote loses the whole record, even the "a" before it. Text touching a
    // quoted part is dropped, so pre"quoted" gives quoted.
    struct Case
    {
        std::string text;
        R expected;
    } cases[] = {
        {"a,\"b,\"\"c\"\"\",d\n", R{{"a", "b,\"c\"", "d"}}},
        {"a,b,\n", R{{"a", "b"}}},
        {"a,,b\n", R{{"a", "", "b"}}},
        {"a,\"two\nlines\",c\n", R{{"a", "two\nlines", "c"}}},
        {"k,one\\ntwo\n", R{{"k", "one\ntwo"}}},
        {"\n\n\r\nx,y\r\n\r\nz,w", R{{"x", "y"}, {"z", "w"}}},
        {"a,\"open", R{}},
        {"pre\"quoted\",b\n", R{{"quoted", "b"}}},
        {"\"x\"tail,b\n", R{{"x", "b"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Records(c.text), c.expected) << c.text;
}

TEST(CSVFileReaderTest, TablesHaveColumnsByHeaderAndFailOnBadShapes)
{
    // The table is indexed by language, then by the key in the first column. "skipped" has no
    // values and leaves no entry; "Bye" stops after English, so Spanish gets no entry rather than
    // an empty text.
    std::string text = "key,en,es\nHello,Hello,Hola\nskipped\nBye,Bye\n";
    CSVFileReader reader(std::vector<uint8_t>(text.begin(), text.end()));
    auto table = reader.ReadAllCSV();
    EXPECT_EQ(table["en"]["Hello"], "Hello");
    EXPECT_EQ(table["es"]["Hello"], "Hola");
    EXPECT_EQ(table["en"]["Bye"], "Bye");
    EXPECT_FALSE(table["es"].count("Bye"));
    EXPECT_FALSE(table["en"].count("skipped"));

    // Three shapes that must throw: more fields than the header, a key given twice, and a header
    // without a language column.
    for (std::string bad : {"key,en\nA,1,2\n", "key,en\nA,1\nA,2\n", "onlykey\nA,1\n"})
    {
        CSVFileReader broken(std::vector<uint8_t>(bad.begin(), bad.end()));
        EXPECT_ANY_THROW(broken.ReadAllCSV()) << bad;
    }
}

} // namespace
