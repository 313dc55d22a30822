#include "database/qa/DatabaseTools.h"

#if CRETAVALE_DEV_BUILD

#include "database/SQLDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <functional>
#include <fmt/format.h>
#include <vector>

namespace fs = std::filesystem;

namespace QuillGames::Database
{
namespace
{
constexpr const char* Channel = "database";

// Closes every open database for the life of the object and opens them again afterwards, so that a copy sees
// each file whole (closing checkpoints its write-ahead log) and no request writes meanwhile. Requests queued in
// between wait and run after the reopening.
class PausedDatabases
{
public:
    PausedDatabases()
    {
        SQLDatabase::ForEachInstance(
            [this](SQLDatabase& database)
            {
                if (!database.IsOpen())
                    return;
                database.Dispose();
                paused_.push_back(&database);
            });
    }
    ~PausedDatabases()
    {
        SQLDatabase::ForEachInstance(
            [this](SQLDatabase& database)
            {
                if (std::find(paused_.begin(), paused_.end(), &database) == paused_.end())
                    return;
                try
                {
                    database.OpenConnection();
                }
                catch (const std::exception& error)
                {
                    engine::Log::Error(
                        fmt::format("Database {} could not be opened again: {}", database.DatabaseName(), error.what()),
                        Channel);
                }
            });
    }
    PausedDatabases(const PausedDatabases&) = delete;
    PausedDatabases& operator=(const PausedDatabases&) = delete;

private:
    std::vector<SQLDatabase*> paused_;
};

// The entries of a folder, read before any of them is changed.
std::vector<fs::directory_entry> EntriesOf(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        entries.push_back(entry);
    return entries;
}

// A folder, not a link to one: wiping a link removes the link, never what it points at.
bool IsRealFolder(const fs::directory_entry& entry)
{
    return entry.is_directory() && !entry.is_symlink();
}

// Subfolders first (each made at its counterpart, then filled), then the files; nothing is overwritten.
void CopyTree(const fs::path& folder, const std::function<fs::path(const fs::path&)>& counterpart)
{
    auto entries = EntriesOf(folder);
    for (const auto& entry : entries)
    {
        if (!IsRealFolder(entry))
            continue;
        fs::create_directory(counterpart(entry.path()));
        CopyTree(entry.path(), counterpart);
    }
    for (const auto& entry : entries)
    {
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), counterpart(entry.path()));
    }
}

fs::path WithoutTrailingSeparator(fs::path path)
{
    path = path.lexically_normal();
    return path.has_filename() ? path : path.parent_path();
}

fs::path RelativeInside(const fs::path& path, const fs::path& root)
{
    fs::path relative = WithoutTrailingSeparator(path).lexically_relative(WithoutTrailingSeparator(root));
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        throw std::invalid_argument("The path " + path.string() + " does not lie inside " + root.string());
    return relative;
}
} // namespace

fs::path DatabaseTools::DataFolder()
{
    return engine::Application::persistentDataPath();
}

bool DatabaseTools::IsSnapshotsFolder(const fs::path& entry)
{
    return entry.filename() == SnapshotsFolderName;
}

void DatabaseTools::ClearDB()
{
    for (const auto& entry : EntriesOf(DataFolder()))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".db")
            continue;
        engine::Log::Info(entry.path().string(), Channel);
        fs::remove(entry.path());
        // A journal left behind would be replayed into the next database made under the same name.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            fs::remove(entry.path().string() + suffix);
    }
}

void DatabaseTools::ClearPlayerPreferences()
{
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
}

void DatabaseTools::ClearPersistentFiles()
{
    // Desktop builds keep no cache of downloaded asset bundles yet; the downloaded content would be cleared here.
    auto entries = EntriesOf(DataFolder());
    std::erase_if(entries, [](const fs::directory_entry& entry) { return IsSnapshotsFolder(entry.path()); });
    for (const auto& entry : entries)
    {
        if (IsRealFolder(entry))
            fs::remove_all(entry.path());
    }
    for (const auto& entry : entries)
    {
        if (!IsRealFolder(entry))
            fs::remove(entry.path());
    }
    engine::Log::Info("Cleared all data with success!", Channel);
}

fs::path DatabaseTools::GetSnapshotPath(int n)
{
    return DataFolder() / SnapshotsFolderName / fmt::format("Snapshot_{0}", n);
}

bool DatabaseTools::SnapshotExists(int n)
{
    return fs::is_directory(GetSnapshotPath(n));
}

void DatabaseTools::SaveSnapshot(int n)
{
    fs::path slot = GetSnapshotPath(n);
    fs::remove_all(slot);
    fs::create_directories(slot);
    // The preferences file is part of the data folder; what is only in memory goes into the snapshot too.
    if (auto* running = engine::Engine::TryCurrent())
        running->Prefs().Save();
    PausedDatabases paused;
    auto entries = EntriesOf(DataFolder());
    std::erase_if(entries, [](const fs::directory_entry& entry) { return IsSnapshotsFolder(entry.path()); });
    for (const auto& entry : entries)
    {
        if (!IsRealFolder(entry))
            continue;
        fs::create_directory(PathInSnapshot(entry.path(), n));
        CopyRecursivelyToSnapshot(n, entry.path());
    }
    for (const auto& entry : entries)
    {
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), PathInSnapshot(entry.path(), n));
    }
}

void DatabaseTools::ClearSnapshot(int n)
{
    fs::remove_all(GetSnapshotPath(n));
}

bool DatabaseTools::LoadSnapshot(int n)
{
    fs::path slot = GetSnapshotPath(n);
    if (!fs::is_directory(slot))
    {
        engine::Log::Error(fmt::format("Snapshot {0} was never saved ({1} does not exist); nothing was loaded and "
                                       "the stored data is unchanged",
                                       n, slot.string()),
                           Channel);
        return false;
    }
    ClearPersistentFiles();
    CopyRecursivelyFromSnapshot(n, slot);
    // The preferences in memory are the replaced ones; saving them at quit would undo the load.
    if (auto* running = engine::Engine::TryCurrent())
        running->Prefs().Load();
    return true;
}

fs::path DatabaseTools::PathInSnapshot(const fs::path& path, int n)
{
    return GetSnapshotPath(n) / RelativeInside(path, DataFolder());
}

fs::path DatabaseTools::PathInDataPath(const fs::path& path, int n)
{
    return DataFolder() / RelativeInside(path, GetSnapshotPath(n));
}

void DatabaseTools::CopyRecursivelyToSnapshot(int n, const fs::path& folder)
{
    CopyTree(folder, [n](const fs::path& path) { return PathInSnapshot(path, n); });
}

void DatabaseTools::CopyRecursivelyFromSnapshot(int n, const fs::path& folder)
{
    CopyTree(folder, [n](const fs::path& path) { return PathInDataPath(path, n); });
}

} // namespace QuillGames::Database

#endif
