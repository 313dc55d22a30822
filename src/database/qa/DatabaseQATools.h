#pragma once

#if CRETAVALE_DEV_BUILD

#include "database/qa/QAPanelEntry.h"
#include "engine/async/Task.h"

#include <string>
#include <vector>

namespace QuillGames::Database
{

// The QA panel's "database" entries: wipes of the stored game state and five snapshots of the data folder.
// Every destructive action closes all database connections first and quits afterwards, so that the next start
// reads the new state. Errors of the file work are logged.
class DatabaseQATools
{
public:
    static constexpr const char* Category = "database";
    static constexpr float LabelRefreshSeconds = 0.03f;
    static constexpr int SnapshotSlots = 5;

    // Buttons and labels in panel order.
    static const std::vector<QAPanelEntry>& PanelEntries();

    // Closes every database's connection; requests queued afterwards wait and never touch the wiped files.
    static void CloseAllDbConnections();
    static void QuitApplication();

    static void ClearDbQaTool();
    static void ClearPlayerPreferencesQaTool();
    static void ClearPersistentDataQaTool();

    static engine::Task<std::string> SnapshotQAToolsLabel(int n);
    static void SaveSnapQaTool(int n);
    static void ClearSnapQaTool(int n);
    // A slot never saved is logged and nothing else happens: no wipe, no quit.
    static void LoadSnapQaTool(int n);
};

} // namespace QuillGames::Database

#endif
