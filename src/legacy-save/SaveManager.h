#pragma once

#include "engine/async/Task.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "legacy-save/LegacyFormat.h"
#include "legacy-save/LegacyRecords.h"
#include "legacy-save/SaveWriter.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Cretavale
{

// Holds the eight older save records for the run, loads them at start and writes each one whole
// after every change. The records are static variables (the features name them so), and each run's services
// container holds the run's files (its SaveWriter), made with the container and gone after its other entries:
// every save written, the writer's thread joined, the records put back (Reset).
//
// A save encodes the record on the calling thread and hands the bytes to the SaveWriter, which writes them to
// a temporary file, flushes it and renames it over the old one, so a crash leaves the old record or the new
// one. A write that fails is logged once and kept: the record stays in memory and its bytes are written again
// with the next save of any record. Nothing of this reaches the feature that changed a value.
class SaveManager
{
public:
    static inline PlayerData playerData;
    static inline ExpeditionSaveData expeditionSaveData;
    static inline UpgradeData upgradeData;
    static inline MuseumGridSaveData museumGridSaveData;
    static inline MuseumInventorySaveData museumInventorySaveData;
    static inline MuseumUpgradeSaveData museumUpgradeSaveData;
    static inline ExperienceSaveData experienceSaveData;
    static inline UserInfoSaveData userInfoSaveData;

    // True once LoadAll has finished.
    static inline bool isLoaded = false;
    // While false (the guided tutorial), every record's save does nothing.
    static inline bool onboardingAllowSave = true;

    // Reads the eight files, one per frame: player, expedition, upgrade, museum grid, museum stash, room
    // expansions, experience, session.
    static engine::Task<void> LoadAll();
    // The start's step: LoadAll unless the records were loaded already.
    static engine::Task<void> LoadAtStart();
    // Saves the eight records in the same order.
    static void SaveAll();

    // Reads "Player.data" on its own, before the consent step of the start, and returns the privacy answer
    // older versions stored there (NotAnswered when there is none).
    static QuillGames::ConsentStatus LoadPlayerDataForConsent();

    // The folder of the files: the persistent data folder unless SetFolder chose another.
    static std::filesystem::path Folder();
    static void SetFolder(std::filesystem::path folder);
    static std::filesystem::path PathOf(std::string_view fileName);

    // Queues one record's file (and, with it, any earlier write that failed).
    static void Write(const std::string& fileName, std::string bytes);
    // Returns once every save made so far has been written (or has failed).
    static void Flush();
    // Files whose last write failed and wait for the next save.
    static std::set<std::string> PendingWrites();

    // The end of a run (the run's files do it as they go): every save written, the writer's thread joined, and
    // back to empty records, not loaded, saving allowed, the data folder.
    static void Reset();

    // The run's save files; one per services container (and one for code that runs without a container).
    class RunFiles
    {
    public:
        RunFiles() = default;
        RunFiles(const RunFiles&) = delete;
        RunFiles& operator=(const RunFiles&) = delete;
        ~RunFiles();

        // Started by the first save.
        SaveWriter& Writer();
        // Null when no save started one in this process.
        SaveWriter* Running();
        // Every save written and the thread joined; the next save starts a new writer.
        void Stop();

    private:
        std::unique_ptr<SaveWriter> writer_;
        int process_ = 0;
    };

private:
    static void ResetRecords();

    static inline std::filesystem::path folder_;
};

class LoadUtils
{
public:
    // Reads one record file. A missing file gives the empty record and false, silently. A damaged one is
    // logged, moved aside as "<file>.bak" (numbered when taken) so a fresh record can replace it, and gives the
    // empty record and false. A file that cannot be read at all throws.
    template <class T> static bool TryLoad(const std::filesystem::path& path, T& loadedSave)
    {
        // A save still on its way is written first.
        SaveManager::Flush();
        if (!std::filesystem::exists(path))
        {
            loadedSave = T{};
            return false;
        }
        auto bytes = engine::FileSystem::ReadFile(path);
        if (!bytes)
            throw std::runtime_error("Cannot read " + path.string());
        try
        {
            LegacyFormat::Decode(*bytes, loadedSave);
            return true;
        }
        catch (const Nrbf::FormatError& error)
        {
            loadedSave = T{};
            ReportDamaged(path, T::TypeName, error.what());
            return false;
        }
    }

private:
    static void ReportDamaged(const std::filesystem::path& path, std::string_view typeName, std::string_view reason);
};

} // namespace Cretavale
