/*
 * Builds the entries of the QA panel's database section and carries out their actions through
 * DatabaseTools. The wipes and the loading of a snapshot share one order: dispose every
 * SQLDatabase, do the file work inside Run, then quit. Run logs a standard exception instead of
 * passing it on, so the quit still follows failed file work. Saving or clearing a snapshot slot
 * leaves the game running.
 */
#include "database/qa/DatabaseQATools.h"

#if CRETAVALE_DEV_BUILD

#include "database/SQLDatabase.h"
#include "database/qa/DatabaseTools.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"

#include <fmt/format.h>

namespace QuillGames::Database
{
namespace
{
constexpr const char* Channel = "database";

// The engine's name for player preferences.
constexpr const char* PlayerPreferencesName = "PlayerPrefs";

// Calls the action at once, on the caller's thread, so lambdas given to it may capture locals by
// reference. Exceptions not derived from std::exception still pass through.
template <class Action> void Run(const char* tool, Action&& action)
{
    try
    {
        action();
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(fmt::format("QA tool {} failed: {}", tool, error.what()), Channel);
    }
}

QAPanelEntry Button(std::string method, std::string text, QAPanelColour colour, std::function<void()> action)
{
    QAPanelEntry entry;
    entry.kind = QAPanelEntry::Kind::Button;
    entry.category = DatabaseQATools::Category;
    entry.method = std::move(method);
    entry.text = std::move(text);
    entry.colour = colour;
    entry.action = std::move(action);
    return entry;
}

// Sets no text: the panel entry carries a function that produces it, along with the refresh
// interval.
QAPanelEntry Label(std::string method, QAPanelColour colour, std::function<engine::Task<std::string>()> label)
{
    QAPanelEntry entry;
    entry.kind = QAPanelEntry::Kind::Label;
    entry.category = DatabaseQATools::Category;
    entry.method = std::move(method);
    entry.colour = colour;
    entry.label = std::move(label);
    entry.refreshSeconds = DatabaseQATools::LabelRefreshSeconds;
    return entry;
}

// Makes three wipe buttons, then one group per kind for the slots: labels, saves, clears and
// loads. With 5 slots that is 3 + 4 * 5 = 23 entries.
std::vector<QAPanelEntry> MakeEntries()
{
    constexpr int slots = DatabaseQATools::SnapshotSlots;
    std::vector<QAPanelEntry> entries;
    entries.push_back(Button("ClearDbQaTool", "clear databases", {1, 1, 1}, &DatabaseQATools::ClearDbQaTool));
    entries.push_back(Button("ClearPlayerPreferencesQaTool", std::string("clear ") + PlayerPreferencesName, {1, 1, 1},
                             &DatabaseQATools::ClearPlayerPreferencesQaTool));
    entries.push_back(Button("ClearPersistentDataQaTool", "clear All Persistent Data", {1, 0.46f, 0.46f},
                             &DatabaseQATools::ClearPersistentDataQaTool));
    // Slots count from 1. Each lambda captures n by value because it is called long after the loop
    // has ended.
    for (int n = 1; n <= slots; ++n)
        entries.push_back(Label(fmt::format("QaToolsLabel{}", n), {0, 0.24f, 0.5f},
                                [n] { return DatabaseQATools::SnapshotQAToolsLabel(n); }));
    for (int n = 1; n <= slots; ++n)
        entries.push_back(Button(fmt::format("QaToolsSave{}", n), fmt::format("Save {}", n), {0.88f, 1, 0.76f},
                                 [n] { DatabaseQATools::SaveSnapQaTool(n); }));
    for (int n = 1; n <= slots; ++n)
        entries.push_back(Button(fmt::format("QaToolsClear{}", n), fmt::format("Clear {}", n), {1, 0.86f, 0.86f},
                                 [n] { DatabaseQATools::ClearSnapQaTool(n); }));
    for (int n = 1; n <= slots; ++n)
        entries.push_back(Button(fmt::format("QaToolsLoad{}", n), fmt::format("Load {}\n(And quit)", n), {1, 1, 1},
                                 [n] { DatabaseQATools::LoadSnapQaTool(n); }));
    return entries;
}
} // namespace

const std::vector<QAPanelEntry>& DatabaseQATools::PanelEntries()
{
    // Built on the first call and shared from then on, so the returned reference stays valid;
    // changing label text comes from the label functions, not from rebuilding the list.
    static const std::vector<QAPanelEntry> entries = MakeEntries();
    return entries;
}

void DatabaseQATools::CloseAllDbConnections()
{
    SQLDatabase::ForEachInstance([](SQLDatabase& database) { database.Dispose(); });
}

void DatabaseQATools::QuitApplication()
{
    engine::Application::Quit();
}

void DatabaseQATools::ClearDbQaTool()
{
    // Connections close before the files are touched, and the quit comes last because this run's
    // databases are disposed by then.
    CloseAllDbConnections();
    Run("ClearDbQaTool", [] { DatabaseTools::ClearDB(); });
    QuitApplication();
}

void DatabaseQATools::ClearPlayerPreferencesQaTool()
{
    CloseAllDbConnections();
    Run("ClearPlayerPreferencesQaTool", [] { DatabaseTools::ClearPlayerPreferences(); });
    QuitApplication();
}

void DatabaseQATools::ClearPersistentDataQaTool()
{
    CloseAllDbConnections();
    // Both steps share one Run: if clearing the preferences throws, the persistent files are not
    // cleared, and the game quits all the same.
    Run("ClearPersistentDataQaTool",
        []
        {
            DatabaseTools::ClearPlayerPreferences();
            DatabaseTools::ClearPersistentFiles();
        });
    QuitApplication();
}

// Looks the slot up on each call, so a save or clear shows at the next refresh. The task it
// returns is already complete.
engine::Task<std::string> DatabaseQATools::SnapshotQAToolsLabel(int n)
{
    const char* state =
        DatabaseTools::SnapshotExists(n) ? "<color=\"green\">OK</color>" : "<color=\"red\">EMPTY</color>";
    return engine::Task<std::string>::FromResult(fmt::format("snapshot {0}\n{1}", n, state));
}

void DatabaseQATools::SaveSnapQaTool(int n)
{
    Run("SaveSnapQaTool", [n] { DatabaseTools::SaveSnapshot(n); });
}

void DatabaseQATools::ClearSnapQaTool(int n)
{
    Run("ClearSnapQaTool",
        [n]
        {
            // Clearing an empty slot does nothing and logs no error.
            if (DatabaseTools::SnapshotExists(n))
                DatabaseTools::ClearSnapshot(n);
        });
}

void DatabaseQATools::LoadSnapQaTool(int n)
{
    // Stays false when the lookup itself throws, so that case is logged by Run and then handled
    // like an empty slot.
    bool exists = false;
    Run("LoadSnapQaTool", [n, &exists] { exists = DatabaseTools::SnapshotExists(n); });
    // Must be decided before the connections close: after that the game can't simply go on, so an
    // empty slot has to return here.
    if (!exists)
    {
        engine::Log::Error(fmt::format("Snapshot {0} is empty; nothing was loaded and the game goes on", n), Channel);
        return;
    }
    CloseAllDbConnections();
    // If loading fails, the error is logged and the game still quits, as its databases are already
    // disposed.
    Run("LoadSnapQaTool", [n] { DatabaseTools::LoadSnapshot(n); });
    QuitApplication();
}

} // namespace QuillGames::Database

#endif
