#pragma once

#if CRETAVALE_DEV_BUILD

#include <filesystem>
#include <string_view>

namespace QuillGames::Database
{

// File work of the QA tools on the persistent data folder: wipes and five numbered snapshots of the whole
// folder under "Snapshots". Development builds only. File errors end an action with the error
// (std::filesystem::filesystem_error); what was already deleted or copied stays so.
class DatabaseTools
{
public:
    // The folder of the snapshots, directly in the data folder; wiping and saving leave it alone.
    static constexpr std::string_view SnapshotsFolderName = "Snapshots";

    // Deletes every "*.db" directly in the data folder, with its journal files, each logged by path.
    static void ClearDB();
    // Deletes every player preference and saves the empty set.
    static void ClearPlayerPreferences();
    // Deletes every folder (except the snapshots) and every file directly in the data folder.
    static void ClearPersistentFiles();

    static std::filesystem::path GetSnapshotPath(int n);
    static bool SnapshotExists(int n);
    // Replaces slot n with a copy of the data folder (without the snapshots). Databases are paused around the
    // copy, so each is one consistent file, and player preferences are saved first.
    static void SaveSnapshot(int n);
    static void ClearSnapshot(int n);
    // Replaces the data folder's contents with slot n and reloads the player preferences from it. A slot never
    // saved is logged and touches nothing (false).
    static bool LoadSnapshot(int n);

    // `path` (inside the data folder) moved under slot n, and back.
    static std::filesystem::path PathInSnapshot(const std::filesystem::path& path, int n);
    static std::filesystem::path PathInDataPath(const std::filesystem::path& path, int n);
    static void CopyRecursivelyToSnapshot(int n, const std::filesystem::path& folder);
    static void CopyRecursivelyFromSnapshot(int n, const std::filesystem::path& folder);

    // True for the snapshots folder itself, by its name, wherever the data folder lies.
    static bool IsSnapshotsFolder(const std::filesystem::path& entry);

private:
    static std::filesystem::path DataFolder();
};

} // namespace QuillGames::Database

#endif
