#pragma once

// The records of the older save files, one file each in the persistent data folder. Members are in file
// order. Every operation that changes a record saves it at once (SaveManager decides whether and how).
// Optional members are the ones the files may hold as null (a list or map never created, a missing text).

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "legacy-save/ConsentStatus.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Cretavale
{

// The tutorial's progress as versions before 1.21.3 kept it, inside the player record of "Player.data" (the
// class is "PlayerData" there too). The tutorial's data migration copies it into the game database.
struct OldTutorialData
{
    static constexpr const char* FileName = "Player.data";
    static constexpr const char* TypeName = "PlayerData";

    int32_t tutorialPart = 0;
    std::optional<std::string> currentTutorialSectionName;
    bool shouldResetTutorialFossilTimer = false;
    int32_t currentTutorialPartRestarts = 0;
    bool tutorialDone = false;

    bool operator==(const OldTutorialData&) const = default;
};

struct PlayerData
{
    static constexpr const char* FileName = "Player.data";
    static constexpr const char* TypeName = "PlayerData";

    std::optional<std::string> playerName;
    bool firstSessionPassed = false;
    bool gotBetterQualityFossil = false;
    bool gotRepeatedFossil = false;
    bool gotRepeatedFossil2 = false;
    bool firstTapUpgrades = false;
    QuillGames::ConsentStatus consentStatus = QuillGames::ConsentStatus::NotAnswered;
    // Read from a file of a version before 1.21.3 and written back as it was, so the tutorial's migration finds
    // it again when it has to run once more; later files have none.
    std::optional<OldTutorialData> tutorialBefore1213;

    void Save() const;
    void Load();
    bool operator==(const PlayerData&) const = default;
};

struct ExpeditionLocationSaveData
{
    // Dinosaur id → a fossil of it was found at this digsite.
    std::optional<std::map<int32_t, bool>> dinossaurIdFoundDict;
    bool isUnlocked = false;

    bool operator==(const ExpeditionLocationSaveData&) const = default;
};

// What the expedition record needs of a digsite: its id and the dinosaurs buried there.
struct ExpeditionDinosaurs
{
    int32_t expeditionId = 0;
    std::vector<int32_t> dinosaurIds;
};

struct ExpeditionSaveData
{
    static constexpr const char* FileName = "ExpeditionSave.data";
    static constexpr const char* TypeName = "ExpeditionSaveData";

    std::optional<std::map<int32_t, ExpeditionLocationSaveData>> locationSaveDict;

    // A new map: every digsite with each of its dinosaurs not found, locked. Not saved.
    void CreateNewSave(std::span<const ExpeditionDinosaurs> expeditions);
    // Adds such a location for every digsite not in the map yet. Not saved.
    void TryAddNewLocationsToSave(std::span<const ExpeditionDinosaurs> expeditions);
    // An unknown digsite is logged and left alone.
    void UnlockLocation(int32_t expeditionId);
    void UpdateExpeditionFossil(int32_t dinossaurId, int32_t expeditionId);
    std::optional<ExpeditionLocationSaveData> GetLocationSaveData(int32_t expeditionId) const;

    void Save() const;
    void Load();
    bool operator==(const ExpeditionSaveData&) const = default;
};

struct UpgradeData
{
    static constexpr const char* FileName = "UpgradeData.data";
    static constexpr const char* TypeName = "UpgradeData";

    // The file carries the map as two parallel lists; in memory only `upgrades` is used.
    std::optional<std::vector<std::string>> upgradeKeys;
    std::optional<std::vector<int32_t>> upgradeValues;
    std::optional<std::map<std::string, int32_t>> upgrades;

    // The record as written: the lists built from the map (empty without one) and no map.
    UpgradeData ForFile() const;
    void Save() const;
    void Load();
    bool operator==(const UpgradeData&) const = default;
};

struct MuseumGridObjectSaveData
{
    std::optional<std::string> uniqueId;
    std::optional<std::string> objectId;
    std::optional<std::string> roomId;
    int32_t rotation = 0;
    bool isDecoration = false;
    int32_t x = 0;
    int32_t z = 0;

    bool operator==(const MuseumGridObjectSaveData&) const = default;
};

struct MuseumGridSaveData
{
    static constexpr const char* FileName = "MuseumGridSave.data";
    static constexpr const char* TypeName = "MuseumGridSaveData";

    std::optional<std::vector<MuseumGridObjectSaveData>> museumObjectsList;
    bool isInitialized = false;

    void CreateNewSave();
    void AddObject(const std::string& objectId, const std::string& uniqueId, int32_t x, int32_t z, int32_t rotation,
                   const std::string& roomId, bool isDecoration);
    // Removes the first entry with that unique id, if any; saves in any case.
    void RemoveObject(const std::string& uniqueId);
    void ChangeMuseumObjectRoom(const std::string& oldRoomId, const std::string& newRoomId);
    int GetFossilsInMuseumCount() const;
    int GetDecorationsInMuseumCount() const;
    int GetObjectsWithIdInMuseumCount(const std::string& objectId) const;
    bool HasObjectInMuseum() const;
    // The first entry; nothing when the museum is empty.
    std::optional<MuseumGridObjectSaveData> GetAnyObject() const;

    void Save() const;
    void Load();
    bool operator==(const MuseumGridSaveData&) const = default;
};

struct MuseumInventorySaveData
{
    static constexpr const char* FileName = "MuseumInventorySave.data";
    static constexpr const char* TypeName = "MuseumInventorySaveData";

    // Configuration ids of the objects in the stash, one entry per object.
    std::optional<std::vector<std::string>> museumInventoryIdList;
    bool isInitialized = false;

    void CreateNewSave();
    void AddObject(const std::string& objectId);
    void RemoveObject(const std::string& objectId);
    int RemoveAllObjectsOfId(const std::string& objectId);

    void Save() const;
    void Load();
    bool operator==(const MuseumInventorySaveData&) const = default;
};

struct MuseumUpgradeSaveData
{
    static constexpr const char* FileName = "MuseumUpgradeSave.data";
    static constexpr const char* TypeName = "MuseumUpgradeSaveData";

    // Room-expansion id → unlocked.
    std::optional<std::map<std::string, bool>> museumUpgradeUnlockStatusDict;
    bool isInitialized = false;

    // The room ids of the expansions in their order: the first unlocked, the others locked. Saves.
    void CreateNewSave(std::span<const std::string> expansionRoomIds);
    void UnlockUpgrade(const std::string& id);
    // An unknown id reads as locked.
    bool GetStatus(const std::string& id) const;
    bool HasUnlockedAllExpansions() const;

    void Save() const;
    void Load();
    bool operator==(const MuseumUpgradeSaveData&) const = default;
};

struct ExperienceSaveData
{
    static constexpr const char* FileName = "ExperienceSave.data";
    static constexpr const char* TypeName = "ExperienceSaveData";

    int32_t currentXP = 0;
    int32_t currentLevelIndex = 0; // the level minus 1

    void SetCurrentXp(int32_t amount);
    int32_t GetCurrentXp() const { return currentXP; }
    void AddLevel();
    int32_t GetCurrentLevel() const { return currentLevelIndex + 1; }

    void Save() const;
    void Load();
    bool operator==(const ExperienceSaveData&) const = default;
};

// The session record: sessions, days of play, ad counters, review and hurry-ad dates, once-only popups.
// Dates are local date-times of the device; `lastSessionStartTime` lives in memory only.
struct UserInfoSaveData
{
    static constexpr const char* FileName = "UserInfoSaveData.data";
    static constexpr const char* TypeName = "UserInfoSaveData";

    engine::DateTime lastSessionDate;
    engine::DateTime inAppReviewShowDate;
    engine::DateTime hurryAdRefreshDate;
    int32_t hurryAdCounter = 0;
    int32_t sessionsPlayed = 0;
    int32_t daysPlayed = 0;
    int32_t totalRewardedVideosWatched = 0;
    int32_t totalInterstitialsWatched = 0;
    bool hasNoAds = false;
    bool hasGivenGoodReview = false;
    bool isInitialized = false;
    std::optional<std::vector<int32_t>> dinosThatHaveShownPosePopup;
    std::optional<std::vector<int32_t>> dinosThatHaveShownSkinPopup;
    engine::DateTime lastSessionStartTime;

    void CreateNewSave();
    void InstantiateValuesForNullSaveAttributes();
    void AddSession();
    engine::TimeSpan GetSessionTime() const;
    int32_t GetSessionNumber() const { return sessionsPlayed; }
    int32_t GetAccumulativeDaysPlayed() const { return daysPlayed; }
    void AddRewardedAdWatched();
    int32_t GetRewardedAdsWatched() const { return totalRewardedVideosWatched; }
    void AddInterstitialAdWatched();
    int32_t GetInterstitialAdsWatched() const { return totalInterstitialsWatched; }
    void ResetInterstitialAdWatched();
    int32_t GetHurryAdCounter() const { return hurryAdCounter; }
    void SetHurryAdCounter(int32_t counter);
    engine::DateTime GetHurryAdRefreshDate() const { return hurryAdRefreshDate; }
    void SetHurryAdRefreshDate(engine::DateTime date);
    engine::DateTime GetInAppReviewShowDate() const { return inAppReviewShowDate; }
    void SetInAppReviewShowDate(engine::DateTime newReviewDate);
    bool HasGivenGoodReview() const { return hasGivenGoodReview; }
    void SetGivenGoodReview();
    bool HasNoAds() const { return hasNoAds; }
    void SetHasNoAds();
    bool GetIsFirstTimeShowingPosePopupForThisDino(int32_t dinoId) const;
    void SetDinoToHaveShownPosePopup(int32_t dinoId);
    bool GetIsFirstTimeShowingSkinPopupForThisDino(int32_t dinoId) const;
    void SetDinoToHaveShownSkinPopup(int32_t dinoId);

    // The record as written: the session start as the zero date-time.
    UserInfoSaveData ForFile() const;
    void Save() const;
    void Load();
    bool operator==(const UserInfoSaveData& other) const;
};

} // namespace Cretavale
