#include "legacy-save/SaveManager.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Application.h"

namespace Cretavale
{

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

bool SaveManager::TryWrite(const std::string& fileName, const std::string& bytes)
{
    try
    {
        engine::FileSystem::WriteFileAtomic(PathOf(fileName), bytes);
        return true;
    }
    catch (const std::exception& error)
    {
        // Logged once per failure; the next attempts stay quiet until one succeeds.
        if (!pending_.count(fileName))
            engine::Log::Error("Could not save " + fileName + ": " + error.what() +
                               " (the record is kept and saved again with the next change)");
        return false;
    }
}

void SaveManager::Write(const std::string& fileName, std::string bytes)
{
    if (TryWrite(fileName, bytes))
    {
        if (pending_.erase(fileName))
            engine::Log::Info("Saved " + fileName + " again");
    }
    else
        pending_[fileName] = std::move(bytes);

    for (auto it = pending_.begin(); it != pending_.end();)
    {
        if (it->first != fileName && TryWrite(it->first, it->second))
        {
            engine::Log::Info("Saved " + it->first + " again");
            it = pending_.erase(it);
        }
        else
            ++it;
    }
}

std::set<std::string> SaveManager::PendingWrites()
{
    std::set<std::string> names;
    for (auto& entry : pending_)
        names.insert(entry.first);
    return names;
}

void SaveManager::Reset()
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
    pending_.clear();
}

void LoadUtils::ReportDamaged(const std::filesystem::path& path, std::string_view typeName, std::string_view reason)
{
    std::string kept;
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
