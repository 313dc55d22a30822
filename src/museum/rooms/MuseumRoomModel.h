#pragma once

#include "engine/core/Event.h"
#include "framework/Singleton.h"
#include "museum/catalogue/GridTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Cretavale::Museum
{

class MuseumGridModel;
class MuseumRoomConfig;

// The museum's rooms in their fixed order: index 0 is the first room, index i the i-th expansion. Which rooms
// are open is the older save file "MuseumUpgradeSave.data" (room id → unlocked); the first room of a new record
// is open. The model sums the limits of the open rooms (the museum-wide object limits, registered as
// IMuseumRoomLimits while the scene is loaded), and answers what the next room costs and when it opens.
class MuseumRoomModel final : public QuillGames::SceneSingleton<MuseumRoomModel>
{
public:
    static constexpr const char* NewRoomsGiftKey = "ShowPopupNewRoomsGiftMessage";

    std::vector<MuseumRoomConfig*> expansionsList;
    Vector2Int fullDimensions;
    // One entry per expansion after the first: decoration-point category → points needed. Nothing fills it
    // yet (the decoration points come later); an absent entry needs 0.
    std::vector<std::map<std::string, int>> decorationPointsNeededForUpgrade;
    // The grid model whose saved objects go to the stash when the saved rooms are inconsistent; the scene's
    // when not set.
    MuseumGridModel* gridModel = nullptr;
    // The player's level and the unlock level of a room index; the experience record and the level table
    // unless set.
    std::function<int()> currentLevel;
    std::function<int(int)> roomUnlockLevel;

    engine::Event<> OnInitialized;

    // Reads the record (unless done): creates it for a new player, migrates one written for other room ids,
    // then finds the next room and sums the limits.
    void Initialize();
    bool IsInitialized() const { return isInitialized; }

    bool IsRoomUnlocked(const MuseumRoomConfig* room) const;
    // Unlocked, and not replaced by its opened larger version.
    bool IsRoomInMuseum(const MuseumRoomConfig* room) const;
    bool IsRoomUpgradeMaxed();
    // Null when every room is open.
    MuseumRoomConfig* GetNextUpgradeConfig();
    int GetNextUpgradeIndex();
    int GetUnlockLevel(const MuseumRoomConfig* room) const; // 0 for a room not in the list
    int GetUpgradeCost(const MuseumRoomConfig* room) const; // "RESEARCH"; 0 for a room not in the list
    bool IsNextUpgradeAvailable();
    bool IsRoomUnlockable(const MuseumRoomConfig* room);
    bool IsUpgradeAvailableAtLevel(int level) const;
    int GetNextUpgradeRequiredPoints(const std::string& category);
    int GetCurrentRoomLevel();
    Vector2Int GetGridDimensions() const { return fullDimensions; }
    int GetTotalDinoLimit();
    int GetTotalDecorationLimit();
    const std::vector<MuseumRoomConfig*>& GetExpansionConfigs();
    // Opens the next room in the record, adds its limits and answers it; null when every room is open.
    MuseumRoomConfig* UnlockAndGetNextUpgrade();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int IndexOf(const MuseumRoomConfig* room) const;
    void MigrateInconsistentRecord(const std::vector<std::string>& ids);

    int nextUpgradeIndex = 0;
    int totalDinoLimit = 0;
    int totalDecorationLimit = 0;
    bool isInitialized = false;
    std::shared_ptr<void> limits_;
};

} // namespace Cretavale::Museum
