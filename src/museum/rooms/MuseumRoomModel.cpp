/*
 * Keeps the museum's expansion progress in step with the saved unlock record and answers questions
 * about limits, prices and unlock levels. Initialize turns the record into three running values:
 * the index of the next room and the two limit sums. Most getters that read those values call
 * Initialize first, so callers need no set-up order, and UnlockAndGetNextUpgrade later advances
 * the record and the values together. Code outside the scene reaches the sums through a small
 * registered service that holds only a handle to the model.
 */
#include "museum/rooms/MuseumRoomModel.h"

#include "balance/GameBalanceManager.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "museum/grid/MuseumGridModel.h"
#include "museum/grid/MuseumSeams.h"
#include "museum/rooms/MuseumRoomConfig.h"
#include "progression/levels/LevelInfosService.h"

#include <algorithm>

namespace Cretavale::Museum
{

using ServiceLocator::GameServices;

namespace
{

// The model's limits as the grid model asks for them, while the model's scene object lives.
class RoomLimits final : public IMuseumRoomLimits
{
public:
    explicit RoomLimits(MuseumRoomModel* model) : model_(model) {}
    // Asks through the getter, which initializes the model on first use, so a limit requested
    // early is already summed. Once the handle is empty the answer is 0.
    int totalDecorationLimit() const override
    {
        MuseumRoomModel* model = model_.Get();
        return model ? model->GetTotalDecorationLimit() : 0;
    }
    int totalDinoLimit() const override
    {
        MuseumRoomModel* model = model_.Get();
        return model ? model->GetTotalDinoLimit() : 0;
    }

private:
    engine::Handle<MuseumRoomModel> model_;
};

} // namespace

void MuseumRoomModel::Awake()
{
    auto limits = std::make_shared<RoomLimits>(this);
    limits_ = limits;
    GameServices::RegisterService<IMuseumRoomLimits>(limits);
}

void MuseumRoomModel::OnDestroy()
{
    // Deregisters only while the registered service is still this model's own: if another model
    // has registered since, its limits must stay in place.
    if (limits_ && GameServices::GetService<IMuseumRoomLimits>() == limits_)
        GameServices::DeregisterService<IMuseumRoomLimits>();
}

void MuseumRoomModel::Initialize()
{
    if (isInitialized)
        return;
    std::vector<std::string> ids;
    for (const MuseumRoomConfig* room : expansionsList)
        ids.push_back(room->id);
    auto& record = SaveManager::museumUpgradeSaveData;
    if (!record.isInitialized || !record.museumUpgradeUnlockStatusDict)
        record.CreateNewSave(ids);
    // Only missing ids count as inconsistent. A record that holds every listed id plus some extra
    // ones is kept as it is.
    const bool consistent = std::all_of(ids.begin(), ids.end(), [&](const std::string& id)
                                        { return record.museumUpgradeUnlockStatusDict->contains(id); });
    if (!consistent)
        MigrateInconsistentRecord(ids);

    // Starts from "every room open" and is lowered at the first locked room. With rooms 0 and 1
    // open and room 2 locked, the index becomes 2 and the limits are those of rooms 0 and 1. An
    // open room behind a locked one adds nothing, because the loop stops there.
    nextUpgradeIndex = static_cast<int>(expansionsList.size());
    totalDinoLimit = totalDecorationLimit = 0;
    for (size_t i = 0; i < expansionsList.size(); ++i)
    {
        if (!record.GetStatus(ids[i]))
        {
            nextUpgradeIndex = static_cast<int>(i);
            break;
        }
        totalDinoLimit += expansionsList[i]->dinoLimit;
        totalDecorationLimit += expansionsList[i]->decorationLimit;
    }
    // Set before the event, so a listener that calls a getter returns from Initialize at once
    // instead of running it again.
    isInitialized = true;
    OnInitialized.Invoke();
}

// A record written for other room ids keeps its number of open rooms: the first that many of the list open.
// Every placed object goes to the stash first (stash file, then grid file, one object at a time), then the
// record is written again, so a stop in between only repeats the migration. The gift is flagged once ever:
// a later migration finds the key already there.
void MuseumRoomModel::MigrateInconsistentRecord(const std::vector<std::string>& ids)
{
    engine::Log::Warning("Inconsistent room save detected, updating ids", "museum");
    auto& record = SaveManager::museumUpgradeSaveData;
    // Counted before CreateNewSave replaces the record, since the number of open rooms is all that
    // carries over.
    const auto opened = std::count_if(record.museumUpgradeUnlockStatusDict->begin(),
                                      record.museumUpgradeUnlockStatusDict->end(),
                                      [](const auto& entry) { return entry.second; });
    MuseumGridModel* grid = gridModel ? gridModel : MuseumGridModel::Instance();
    if (grid)
        grid->MoveAllObjectsToInventory();
    else
    {
        auto& placed = SaveManager::museumGridSaveData;
        while (placed.museumObjectsList && !placed.museumObjectsList->empty())
        {
            // A copy, not a reference: the entry's ids are still needed while RemoveObject changes
            // the list it came from.
            const auto entry = placed.museumObjectsList->front();
            SaveManager::museumInventorySaveData.AddObject(entry.objectId.value_or(""));
            placed.RemoveObject(entry.uniqueId.value_or(""));
        }
    }
    record.CreateNewSave(ids);
    // Starts at 1 because the new record already has its first room open. With three rooms open
    // before, this unlocks indices 1 and 2; a count larger than the list stops at the list's end.
    for (size_t i = 1; i < ids.size() && static_cast<long>(i) < opened; ++i)
        record.UnlockUpgrade(ids[i]);
    if (!engine::PlayerPrefs::HasKey(NewRoomsGiftKey))
        engine::PlayerPrefs::SetInt(NewRoomsGiftKey, 1);
}

int MuseumRoomModel::IndexOf(const MuseumRoomConfig* room) const
{
    const auto found = std::find(expansionsList.begin(), expansionsList.end(), room);
    return found == expansionsList.end() ? -1 : static_cast<int>(found - expansionsList.begin());
}

bool MuseumRoomModel::IsRoomUnlocked(const MuseumRoomConfig* room) const
{
    return room && SaveManager::museumUpgradeSaveData.GetStatus(room->id);
}

bool MuseumRoomModel::IsRoomInMuseum(const MuseumRoomConfig* room) const
{
    // The null check in IsRoomUnlocked matters twice here: a null room is not in the museum, and
    // an open room without a next expansion is.
    return IsRoomUnlocked(room) && !IsRoomUnlocked(room->roomNextExpansion);
}

bool MuseumRoomModel::IsRoomUpgradeMaxed()
{
    Initialize();
    return nextUpgradeIndex >= static_cast<int>(expansionsList.size());
}

MuseumRoomConfig* MuseumRoomModel::GetNextUpgradeConfig()
{
    // The maxed check comes first because it initializes the model and guards the index: when
    // every room is open, nextUpgradeIndex equals the list size.
    return IsRoomUpgradeMaxed() ? nullptr : expansionsList[static_cast<size_t>(nextUpgradeIndex)];
}

int MuseumRoomModel::GetNextUpgradeIndex()
{
    Initialize();
    return nextUpgradeIndex;
}

int MuseumRoomModel::GetUnlockLevel(const MuseumRoomConfig* room) const
{
    const int index = IndexOf(room);
    if (index < 0)
        return 0;
    // The replaceable function wins over the level service, and without either of them a listed
    // room opens at level 1.
    if (roomUnlockLevel)
        return roomUnlockLevel(index);
    auto levels = GameServices::GetService<ProgressionTrack::LevelInfosService>();
    return levels ? levels->GetMuseumRoomUnlockLevel(index) : 1;
}

int MuseumRoomModel::GetUpgradeCost(const MuseumRoomConfig* room) const
{
    const int index = IndexOf(room);
    const auto& costs = GameBalanceManager::GameConstants().museumUnlockCost;
    // An index past the end of the cost table gives 0, just like an unknown room.
    return index < 0 || index >= static_cast<int>(costs.size()) ? 0 : costs[static_cast<size_t>(index)];
}

bool MuseumRoomModel::IsNextUpgradeAvailable()
{
    if (IsRoomUpgradeMaxed())
        return false;
    // The experience record is where the player's level lives (the experience rules keep it within the table).
    const int level = currentLevel ? currentLevel() : SaveManager::experienceSaveData.GetCurrentLevel();
    return level >= GetUnlockLevel(GetNextUpgradeConfig());
}

bool MuseumRoomModel::IsRoomUnlockable(const MuseumRoomConfig* room)
{
    // Rooms open strictly in list order, so a later room is refused even when the player's level
    // would be enough for it.
    return room && room == GetNextUpgradeConfig() && IsNextUpgradeAvailable();
}

bool MuseumRoomModel::IsUpgradeAvailableAtLevel(int level) const
{
    for (const MuseumRoomConfig* room : expansionsList)
        if (GetUnlockLevel(room) == level)
            return true;
    return false;
}

int MuseumRoomModel::GetNextUpgradeRequiredPoints(const std::string& category)
{
    if (IsRoomUpgradeMaxed() || nextUpgradeIndex < 1)
        return 0;
    // The table has no entry for the first room, so it is shifted by one: when room 3 is next,
    // entry 2 applies.
    const auto index = static_cast<size_t>(nextUpgradeIndex - 1);
    if (index >= decorationPointsNeededForUpgrade.size())
        return 0;
    const auto& needed = decorationPointsNeededForUpgrade[index];
    const auto found = needed.find(category);
    return found == needed.end() ? 0 : found->second;
}

int MuseumRoomModel::GetCurrentRoomLevel()
{
    Initialize();
    // The index of the last room in the unbroken run of open ones: with three open rooms this is
    // 2.
    return nextUpgradeIndex - 1;
}

int MuseumRoomModel::GetTotalDinoLimit()
{
    Initialize();
    return totalDinoLimit;
}

int MuseumRoomModel::GetTotalDecorationLimit()
{
    Initialize();
    return totalDecorationLimit;
}

const std::vector<MuseumRoomConfig*>& MuseumRoomModel::GetExpansionConfigs()
{
    Initialize();
    return expansionsList;
}

MuseumRoomConfig* MuseumRoomModel::UnlockAndGetNextUpgrade()
{
    // Checks neither price nor level, so the caller must settle both beforehand. This call also
    // initializes the model, so the additions below start from complete sums.
    MuseumRoomConfig* next = GetNextUpgradeConfig();
    if (!next)
        return nullptr;
    SaveManager::museumUpgradeSaveData.UnlockUpgrade(next->id);
    totalDinoLimit += next->dinoLimit;
    totalDecorationLimit += next->decorationLimit;
    ++nextUpgradeIndex;
    return next;
}

} // namespace Cretavale::Museum
