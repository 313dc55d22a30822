/*
 * Carries the save records through a run: loads them a frame apart, hands encoded bytes with their
 * full path to the run's SaveWriter, and empties everything when the run ends. RunFiles starts
 * that writer on the first save and ties it to the process id. Calls that merely wait or ask for
 * failures go through Running(), so they start no thread when nothing was saved.
 */
#include "legacy-save/SaveManager.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Application.h"
#include "framework/ServiceContainer.h"

#include <unistd.h>

namespace Cretavale
{

namespace
{
// The records belong to the run: written out and put back when it ends.
[[maybe_unused]] const bool madeWithEachRun = ServiceLocator::ServiceContainer::MadeWithEachRun<SaveManager::RunFiles>();

SaveManager::RunFiles& Files() { return ServiceLocator::ServiceContainer::StateOfRun<SaveManager::RunFiles>(); }
} // namespace

SaveWriter& SaveManager::RunFiles::Writer()
{
    if (!writer_ || process_ != ::getpid())
    {
        // A process forked from another inherits a writer without its thread (its lock may even be held): that
        // one is left alone, and this process starts its own.
        if (writer_)
            (void)writer_.release();
        writer_ = std::make_unique<SaveWriter>();
        process_ = ::getpid();
    }
    return *writer_;
}

SaveWriter* SaveManager::RunFiles::Running()
{
    // The process check hides a writer inherited through a fork: its thread does not exist here,
    // so waiting on it could block forever.
    return writer_ && process_ == ::getpid() ? writer_.get() : nullptr;
}

void SaveManager::RunFiles::Stop()
{
    // Deleting the writer flushes and joins in its destructor, so this blocks until each queued
    // save has been tried.
    if (Running())
        writer_.reset();
    else if (writer_)
        (void)writer_.release(); // inherited through a fork: not this process's to join
}

SaveManager::RunFiles::~RunFiles()
{
    // The run's last saves land first, then the records are put back for the next run.
    Stop();
    // Called directly, because Reset() would look this object up again through Files() while it is
    // being destroyed.
    ResetRecords();
}

void SaveManager::Flush()
{
    if (auto* writer = Files().Running())
        writer->Flush();
}

engine::Task<void> SaveManager::LoadAll()
{
    engine::Log::Info("Loaded data from " + Folder().string());
    playerData.Load();
    co_await engine::NextFrame();
    expeditionSaveData.Load();
    co_await engine::NextFrame();
    upgradeData.Load();
    co_await engine::NextFrame();
    museumGridSaveData.Load();
    co_await engine::NextFrame();
    museumInventorySaveData.Load();
    co_await engine::NextFrame();
    museumUpgradeSaveData.Load();
    co_await engine::NextFrame();
    experienceSaveData.Load();
    co_await engine::NextFrame();
    userInfoSaveData.Load();
    co_await engine::NextFrame();
    // Set one frame after the eighth load. An exception on the way leaves it false, so LoadAtStart
    // would read all the files again.
    isLoaded = true;
}

engine::Task<void> SaveManager::LoadAtStart()
{
    if (!isLoaded)
        co_await LoadAll();
}

void SaveManager::SaveAll()
{
    playerData.Save();
    expeditionSaveData.Save();
    upgradeData.Save();
    museumGridSaveData.Save();
    museumInventorySaveData.Save();
    museumUpgradeSaveData.Save();
    experienceSaveData.Save();
    userInfoSaveData.Save();
}

QuillGames::ConsentStatus SaveManager::LoadPlayerDataForConsent()
{
    // isLoaded is not set here, so LoadAtStart still loads all eight records, this one a second
    // time.
    playerData.Load();
    return playerData.consentStatus;
}

std::filesystem::path SaveManager::Folder()
{
    return folder_.empty() ? engine::Application::persistentDataPath() : folder_;
}

void SaveManager::SetFolder(std::filesystem::path folder)
{
    folder_ = std::move(folder);
}

std::filesystem::path SaveManager::PathOf(std::string_view fileName)
{
    return Folder() / fileName;
}

void SaveManager::Write(const std::string& fileName, std::string bytes)
{
    // The path is resolved now, on the calling thread, so a later SetFolder or Reset does not
    // redirect bytes already queued.
    Files().Writer().Submit(PathOf(fileName), std::move(bytes));
}

std::set<std::string> SaveManager::PendingWrites()
{
    // Waiting first lets a save still in the queue be judged by its outcome.
    Flush();
    std::set<std::string> names;
    if (auto* writer = Files().Running())
        for (auto& path : writer->Failed())
            names.insert(path.filename().string());
    return names;
}

void SaveManager::Reset()
{
    // The RunFiles object stays and can start another writer; bytes kept from failed writes go
    // with the old one.
    Files().Stop();
    ResetRecords();
}

void SaveManager::ResetRecords()
{
    playerData = {};
    expeditionSaveData = {};
    upgradeData = {};
    museumGridSaveData = {};
    museumInventorySaveData = {};
    museumUpgradeSaveData = {};
    experienceSaveData = {};
    userInfoSaveData = {};
    isLoaded = false;
    onboardingAllowSave = true;
    folder_.clear();
}

void LoadUtils::ReportDamaged(const std::filesystem::path& path, std::string_view typeName, std::string_view reason)
{
    std::string kept;
    // A failed move must not escape, since TryLoad has already put in the empty record and is
    // about to return false. Its outcome joins the single log line instead.
    try
    {
        kept = "; the file is kept as " + engine::FileSystem::MoveAside(path, ".bak").filename().string();
    }
    catch (const std::exception& error)
    {
        kept = std::string("; it could not be moved aside: ") + error.what();
    }
    engine::Log::Error("Error trying to load " + std::string(typeName) + "\n" + std::string(reason) + kept);
}

} // namespace Cretavale
