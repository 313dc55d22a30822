/*
 * Keeps the ids of stored museum objects in the save record and splits them into fossils and
 * decorations on request. Every read or change first goes through LoadInventory, which binds this
 * object to the shared record once. Additions and removals end by recomputing the alert
 * preference, which depends on IsDecoration and so on the catalogues registered at that moment.
 */
#include "museum/grid/MuseumInventoryManager.h"

#include "engine/core/PlayerPrefs.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "museum/catalogue/MuseumConfigCaches.h"
#include "museum/grid/MuseumSeams.h"

#include <algorithm>

namespace Cretavale::Museum
{

using ServiceLocator::GameServices;

bool MuseumInventoryManager::IsDecoration(const std::string& objectId)
{
    // A registered decoration model has the final word, even when it says no; the object configs
    // are asked only without it. With no model and no config for the id the answer is false, so
    // the id counts as a fossil.
    if (auto decorations = GameServices::GetService<IDecorationItemModel>())
        return decorations->IsDecoration(objectId);
    std::shared_ptr<MuseumObjectConfig> config;
    if (auto cache = GameServices::GetService<Museum::MuseumObjectConfigCache>(); cache && cache->TryGetConfig(objectId, config))
        return config->IsDecorationItem();
    return false;
}

void MuseumInventoryManager::Awake()
{
    // A shared handle to this component: the locator keeps it only while the scene does (OnDestroy).
    GameServices::RegisterService<Catalogue::IMuseumInventory>(
        std::static_pointer_cast<MuseumInventoryManager>(shared_from_this()));
}

void MuseumInventoryManager::Start()
{
    UpdateInventoryAlert();
}

void MuseumInventoryManager::OnDestroy()
{
    // Another manager may have registered since Awake, so only this object's own registration is
    // withdrawn.
    if (GameServices::GetService<Catalogue::IMuseumInventory>().get() == this)
        GameServices::DeregisterService<Catalogue::IMuseumInventory>();
}

void MuseumInventoryManager::LoadInventory()
{
    if (isLoaded)
        return;
    auto& record = SaveManager::museumInventorySaveData;
    if (!record.isInitialized)
    {
        record.museumInventoryIdList = std::vector<std::string>();
        record.isInitialized = true;
    }
    // The getters dereference the list without a check, so it must exist from here on, even if
    // empty.
    if (!record.museumInventoryIdList)
        record.museumInventoryIdList = std::vector<std::string>();
    // Points at the save record itself, so later changes land there and not in a copy.
    museumInventorySaveData = &record;
    isLoaded = true;
}

void MuseumInventoryManager::AddToInventory(const std::string& objectId)
{
    LoadInventory();
    museumInventorySaveData->AddObject(objectId);
    UpdateInventoryAlert();
}

void MuseumInventoryManager::RemoveFromInventory(const std::string& objectId)
{
    LoadInventory();
    museumInventorySaveData->RemoveObject(objectId);
    UpdateInventoryAlert();
}

std::vector<std::string> MuseumInventoryManager::GetAllItemsIdList()
{
    LoadInventory();
    return *museumInventorySaveData->museumInventoryIdList;
}

std::vector<std::string> MuseumInventoryManager::GetFossilItemsIdList()
{
    auto ids = GetAllItemsIdList();
    // Erases from the returned copy, not from the stash; repeated ids stay, so fossil, decoration,
    // fossil gives two ids.
    std::erase_if(ids, [](const std::string& id) { return IsDecoration(id); });
    return ids;
}

std::vector<std::string> MuseumInventoryManager::GetDecorationItemsIdList()
{
    auto ids = GetAllItemsIdList();
    std::erase_if(ids, [](const std::string& id) { return !IsDecoration(id); });
    return ids;
}

bool MuseumInventoryManager::IsObjectAtTheInventory(const std::string& objectId)
{
    const auto ids = GetAllItemsIdList();
    return std::find(ids.begin(), ids.end(), objectId) != ids.end();
}

bool MuseumInventoryManager::HasFossilsInInventory()
{
    LoadInventory();
    const auto& ids = *museumInventorySaveData->museumInventoryIdList;
    // Stops at the first fossil and copies nothing; an empty stash gives false.
    return std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return !IsDecoration(id); });
}

void MuseumInventoryManager::UpdateInventoryAlert()
{
    engine::PlayerPrefs::SetInt(AlertKey, HasFossilsInInventory() ? 1 : 0);
}

} // namespace Cretavale::Museum
