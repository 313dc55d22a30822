/*
 * Checks which tools the game registers and how registered operations become rows that can be run.
 * Hooks go into a registry, a catalog is built from it, and the tests walk the catalog's
 * categories and entries without any panel. Later tests register small operations of their own to
 * cover text input, shortcuts, failing methods and credit steppers. Debug switches, the device
 * locale and the recorded calls are shared by the whole process, so tests set them back or clear
 * them.
 */
#include "engine/log/Log.h"
#include "engine/platform/DeviceLocale.h"
#include "qa-tools/panel/QAToolsRegistry.h"
#include "qa-tools/start/DebugController.h"
#include "qa-tools/start/GameQATools.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
namespace QA = QuillGames::QATools;

// Builds a fresh registry and catalog on each call, so tests share no entries. The switches behind
// the entries are still shared, because they are looked up by name in DebugController.
QA::QAToolsCatalog GameCatalog()
{
    QA::QAToolsRegistry registry;
    Cretavale::RegisterGameQATools(registry);
    return QA::QAToolsCatalog::Build(registry);
}

// Keeps catalog order and skips entries of other kinds, such as labels, so an index in this list
// can differ from the index in entries.
std::vector<std::string> ButtonNames(const QA::QAToolsCategory& category)
{
    std::vector<std::string> names;
    for (const auto& entry : category.entries)
        if (auto button = std::dynamic_pointer_cast<QA::QAToolsButtonInfo>(entry))
            names.push_back(button->ButtonName);
    return names;
}

TEST(QAToolsHooks, TheGameListsItsCategoriesInOrderWithTheBugReportOnTheCategoryList)
{
    auto catalog = GameCatalog();
    std::vector<std::string> categories;
    for (const auto& category : catalog.categories)
        categories.push_back(category.name);
    EXPECT_EQ(categories, (std::vector<std::string>{"Debug Console", "BuildInfo", "Time Scale", "database",
                                                    "Debug Switches", "Lab", "Collections"}));
    // The bug report button stands beside the categories and not inside one, which is why
    // "ClickUp" is missing from the list above.
    ASSERT_EQ(catalog.categoryLevelButtons.size(), 1u);
    EXPECT_EQ(catalog.categoryLevelButtons[0]->Category, "ClickUp");
    EXPECT_EQ(catalog.categoryLevelButtons[0]->methodInfo.name, "QAToolsClickUp.ShowClickUpPanel");
    EXPECT_TRUE(catalog.keyboardShortcuts.empty());

    EXPECT_EQ(ButtonNames(*catalog.Find("Debug Console")),
              (std::vector<std::string>{"Export Warnings", "Export Errors", "Export Full Log", "Copy Warnings",
                                        "Copy Errors", "Copy Full Log", "Copy Selected Log"}));
    const auto* buildInfo = catalog.Find("BuildInfo");
    ASSERT_EQ(buildInfo->entries.size(), 1u);
    auto label = std::dynamic_pointer_cast<QA::QAToolsLabelInfo>(buildInfo->entries[0]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Color, (QA::QAToolsColor{0, 0.24f, 0.5f, 0.9f}));
    EXPECT_FLOAT_EQ(label->UpdateFrequency, 1);
}

TEST(QAToolsHooks, OneOperationWithTenButtonsGivesTheTimeScalesInOrderWithTheirArguments)
{
    auto catalog = GameCatalog();
    const auto* timeScale = catalog.Find("Time Scale");
    ASSERT_NE(timeScale, nullptr);
    EXPECT_EQ(ButtonNames(*timeScale), (std::vector<std::string>{"time 20x", "time 2x", "time 5x", "time 100x",
                                                                  "Normal Time", "time 1/2", "time 1/5", "time 1/20",
                                                                  "Over 1/100", "Stop time!"}));
    // Listed in the order of the button names above, so index i ties a name to its scale: "time
    // 1/5" at index 6 carries 0.2 and "Stop time!" at index 9 carries 0. The buttons share one
    // method, so the argument is what tells them apart.
    const std::vector<float> scales{20, 2, 5, 100, 1, 0.5f, 0.2f, 0.05f, 0.01f, 0};
    for (size_t i = 0; i < scales.size(); ++i)
    {
        auto button = std::dynamic_pointer_cast<QA::QAToolsButtonInfo>(timeScale->entries[i]);
        EXPECT_EQ(button->methodInfo.name, "TimeScale.UnlockAll");
        ASSERT_EQ(button->args.size(), 1u);
        // The cast throws unless the stored argument is exactly a float, so an int or a double
        // would fail here even with the right value.
        EXPECT_FLOAT_EQ(std::any_cast<float>(button->args[0]), scales[i]) << button->ButtonName;
    }
    auto normal = std::dynamic_pointer_cast<QA::QAToolsButtonInfo>(timeScale->entries[4]);
    EXPECT_EQ(normal->Color, (QA::QAToolsColor{0.2f, 1, 0.2f, 1}));
    auto stop = std::dynamic_pointer_cast<QA::QAToolsButtonInfo>(timeScale->entries[9]);
    EXPECT_EQ(stop->Color, (QA::QAToolsColor{1, 0.3f, 0.3f, 1}));
}

TEST(QAToolsHooks, TheDatabaseToolsAndTheDebugSwitchesAreGathered)
{
    auto catalog = GameCatalog();
    const auto* database = catalog.Find("database");
    ASSERT_NE(database, nullptr);
    // The 23 entries include every kind, while the names checked below come from buttons alone.
    EXPECT_EQ(database->entries.size(), 3u + 5 * 4);
    auto names = ButtonNames(*database);
    EXPECT_EQ(names.front(), "clear databases");
    EXPECT_EQ(names.back(), "Load 5\n(And quit)");

    const auto* switches = catalog.Find("Debug Switches");
    ASSERT_NE(switches, nullptr);
    EXPECT_EQ(ButtonNames(*switches),
              (std::vector<std::string>{"onlySuperbFossils", "digsiteFullOfFossils", "forceAmberAppearanceOnDigsites",
                                        "forceCollectionItemAppearanceOnDigsites", "digsiteGetAllButton",
                                        "quickLabTimer", "skipVideoAd"}));
}

TEST(QAToolsHooks, ASwitchButtonFlipsItsSwitchAndItsLabelSaysSo)
{
    auto catalog = GameCatalog();
    const auto* switches = catalog.Find("Debug Switches");
    std::shared_ptr<QA::QAToolsButtonInfo> quickLab;
    std::shared_ptr<QA::QAToolsLabelInfo> quickLabLabel;
    for (size_t i = 0; i < switches->entries.size(); ++i)
        if (auto button = std::dynamic_pointer_cast<QA::QAToolsButtonInfo>(switches->entries[i]);
            button && button->ButtonName == "quickLabTimer")
        {
            quickLab = button;
            // A switch's label is registered directly before its button, so i - 1 finds it. This
            // also means the button can never be the first entry.
            quickLabLabel = std::dynamic_pointer_cast<QA::QAToolsLabelInfo>(switches->entries[i - 1]);
        }
    ASSERT_TRUE(quickLab && quickLabLabel);
    // The test needs the switch to start off. It flips it twice, which leaves the shared state as
    // it was found.
    ASSERT_FALSE(Cretavale::DebugController::Get("quickLabTimer"));
    quickLab->Invoke();
    EXPECT_TRUE(Cretavale::DebugController::Get("quickLabTimer"));
    auto text = quickLabLabel->GetValue();
    // The label's value is ready without waiting, so Result can be read straight away.
    ASSERT_TRUE(text.IsCompletedSuccessfully());
    EXPECT_NE(text.Result().find("quickLabTimer: <color=\"green\">ON</color>"), std::string::npos);
    quickLab->Invoke();
    EXPECT_FALSE(Cretavale::DebugController::Get("quickLabTimer"));
}

// A registry of test operations for the kinds the game does not use.
struct Calls
{
    // Static because Record is a plain function with no object to write to. The fixture clears it
    // before each test.
    static inline std::vector<std::string> seen;
};

// Joins the converted values into one text that can be compared. std::to_string writes six
// decimals, so 0.5 becomes "0.500000".
void Record(int32_t count, float ratio, double precise, bool flag, std::string word)
{
    Calls::seen.push_back(std::to_string(count) + "|" + std::to_string(ratio) + "|" + std::to_string(precise) + "|" +
                          (flag ? "true" : "false") + "|" + word);
}

class QAToolsTextInput : public ::testing::Test
{
protected:
    void SetUp() override { Calls::seen.clear(); }
    // The locale is global, and a decimal comma left behind would change how later tests read
    // numbers.
    void TearDown() override { engine::DeviceLocale::Reset(); }

    // Sends Record through the registry and catalog as the game's own tools go, and returns the
    // single row. The shared pointer keeps the row alive after the local registry and catalog are
    // gone.
    std::shared_ptr<QA::QAToolsInputTextInfo> Row()
    {
        QA::QAToolsRegistry registry;
        registry.Add(QA::QAToolsInputText("Test", "Record", 1, 1, 1), QA::StaticMethod("Tests.Record", &Record));
        auto catalog = QA::QAToolsCatalog::Build(registry);
        return std::dynamic_pointer_cast<QA::QAToolsInputTextInfo>(catalog.categories.at(0).entries.at(0));
    }
};

TEST_F(QAToolsTextInput, TextsConvertByTheParametersKinds)
{
    auto row = Row();
    // The kinds follow the parameter list of Record, in order, and decide how each text is
    // converted.
    EXPECT_EQ(row->ArgTypes, (std::vector<QA::ArgTypes>{QA::ArgTypes::Int, QA::ArgTypes::Float, QA::ArgTypes::Double,
                                                       QA::ArgTypes::Bool, QA::ArgTypes::String}));
    struct Case
    {
        std::vector<std::string> texts;
        char separator;
        bool runs;
        // Null when no message is expected; the log is then not checked at all.
        const char* message;
    };
    // Spaces around a number, a leading plus, any case of "true" and an empty string argument are
    // accepted. The decimal sign must be the locale's own: "1,5" fails with a point and "1.5"
    // fails with a comma. Values out of range fail too, as 99999999999 is above the int32 limit of
    // 2147483647.
    const std::vector<Case> cases{
        {{"42", "1.5", "2.25", "TRUE", "hello world"}, '.', true, nullptr},
        {{" -7 ", "+3", "0", "false", ""}, '.', true, nullptr},
        {{"1", "1,5", "2,5", "true", "x"}, ',', true, nullptr},
        {{"abc", "1", "1", "true", "x"}, '.', false, "Could not convert abc to int"},
        {{"1", "1,5", "1", "true", "x"}, '.', false, "Could not convert 1,5 to float"},
        {{"1", "1.5", "1", "true", "x"}, ',', false, "Could not convert 1.5 to float"},
        {{"1", "1", "1e999", "true", "x"}, '.', false, "Could not convert 1e999 to double"},
        {{"1", "1", "1", "yes", "x"}, '.', false, "Could not convert yes to bool"},
        {{"99999999999", "1", "1", "true", "x"}, '.', false, "Could not convert 99999999999 to int"},
        {{"1", "1", "1", "true"}, '.', false, "Invalid amount of args to execute the funcion Tests.Record"},
    };
    for (const auto& c : cases)
    {
        Calls::seen.clear();
        engine::DeviceLocale::Set({engine::SystemLanguage::English, true, c.separator});
        // A new capture for each case, so the counts below don't include messages from earlier
        // cases.
        engine::ScopedLogCapture log;
        EXPECT_EQ(row->Invoke(c.texts), c.runs) << c.texts[0];
        // One bad text stops the whole call: the method must not run with the arguments that did
        // convert.
        EXPECT_EQ(Calls::seen.size(), c.runs ? 1u : 0u) << c.texts[0];
        if (c.message)
        {
            EXPECT_EQ(log.Count(c.message), 1u) << c.message;
            EXPECT_EQ(log.Entries().size(), 1u) << c.message;
        }
    }
    engine::DeviceLocale::Set({engine::SystemLanguage::English, true, ','});
    ASSERT_TRUE(row->Invoke({"3", "0,5", "0,25", "true", "ok"}));
    // The comma matters while reading the texts; the recorded values show 0,5 and 0,25 arriving as
    // 0.5 and 0.25.
    EXPECT_EQ(Calls::seen.back(), "3|0.500000|0.250000|true|ok");
}

void TakesAList(std::vector<int> values) {}

// The unknown kind is logged while the row is built, and its list of kinds stays empty. Running it
// with one text then fails on the count, one text against zero kinds, so TakesAList is not called.
TEST_F(QAToolsTextInput, AParameterOfAnotherKindIsNamedAndTheRowNeverRuns)
{
    engine::ScopedLogCapture log;
    QA::QAToolsInputTextInfo row(QA::StaticMethod("Tests.TakesAList", &TakesAList), "List", {});
    EXPECT_EQ(log.Count(" not implemented", engine::LogLevel::Error), 1u);
    EXPECT_TRUE(row.ArgTypes.empty());
    EXPECT_FALSE(row.Invoke({"1"}));
    EXPECT_EQ(log.Count("Invalid amount of args"), 1u);
}

TEST(QAToolsRegistry, AnOperationTakesOneTextRowButManyButtonsAndAFailingHookIsLogged)
{
    QA::QAToolsRegistry registry;
    auto method = QA::Method<void()>("Tests.Fails", [] { throw std::runtime_error("broken on purpose"); });
    registry.Add(QA::QAToolsInputText("Test", "Row"), method);
    // The refused second text row leaves the registry usable, and the buttons added after it still
    // reach the catalog.
    EXPECT_THROW(registry.Add(QA::QAToolsInputText("Test", "Again"), method), std::logic_error);
    registry.Add(QA::QAToolsButtonAttribute("Test", "One"), method);
    registry.Add(QA::QAToolsButtonAttribute("Other", "Two"), method);
    registry.Add(QA::QAToolsButtonAttribute("Test", "Three"), method);
    registry.Add(QA::QAToolsKeyboardShortcutAttribute(engine::KeyCode::F1, "Does it"), method);
    auto catalog = QA::QAToolsCatalog::Build(registry);
    ASSERT_EQ(catalog.categories.size(), 3u);
    EXPECT_EQ(catalog.categories[0].name, "Test");
    // The text row, "One" and "Three" make three entries, with "One" at index 1. "Two" goes to its
    // own category, and the shortcut adds "Keyboard Shortcuts" at the end.
    EXPECT_EQ(catalog.categories[0].entries.size(), 3u);
    EXPECT_EQ(catalog.categories[2].name, "Keyboard Shortcuts");
    EXPECT_EQ(catalog.keyboardShortcuts.size(), 1u);

    engine::ScopedLogCapture log;
    // Invoke catches the exception and logs it with the operation's name. If it escaped, it would
    // end this test as a failure.
    std::dynamic_pointer_cast<QA::QAToolsButtonInfo>(catalog.categories[0].entries[1])->Invoke();
    EXPECT_TRUE(log.Contains("QA operation Tests.Fails failed: broken on purpose", engine::LogLevel::Error));
}

TEST(QAToolsRegistry, ACreditsStepperAddsAndReadsThroughItsOperation)
{
    static double balance = 50;
    // The static initialiser runs once per process, so the balance is set again here in case the
    // test is repeated.
    balance = 50;
    auto method = QA::Method<double(std::string, double)>("Tests.Credits",
                                                          [](std::string id, double add)
                                                          {
                                                              EXPECT_EQ(id, "SOFT");
                                                              balance += add;
                                                              return balance;
                                                          });
    QA::QAToolsCreditsButtonInfo info(method, "SOFT", 1);
    // Reading goes through the same operation with an amount of 0, so the balance stays 50 and the
    // later -10 gives exactly 40.
    EXPECT_DOUBLE_EQ(info.GetValue(), 50);
    EXPECT_DOUBLE_EQ(info.Invoke("SOFT", -10), 40);
    EXPECT_DOUBLE_EQ(info.GetValue(), 40);
}

} // namespace
