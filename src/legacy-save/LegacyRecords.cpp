/*
 * Holds the behaviour of the progress records: changing them in memory, answering questions about
 * them and moving them to and from their files. A changing method edits the members and then calls
 * the record's Save(), which passes the whole record through SaveRecord to the encoder and on to
 * SaveManager. All saves share one static flag there, so a change made while it is off lives in
 * memory until a later save writes the full record. UpgradeData and UserInfoSaveData differ
 * between memory and file, so they convert through ForFile() on the way out and adjust the result
 * on the way in. Lists and maps may be absent, so methods test or create them before use.
 */
#include "legacy-save/LegacyRecords.h"

#include "engine/log/Log.h"
#include "legacy-save/SaveManager.h"

#include <algorithm>

namespace Cretavale
{

namespace
{

template <class T> void SaveRecord(const T& forFile)
{
    // With the flag off the call ends silently: callers get no sign that nothing was written.
    if (!SaveManager::onboardingAllowSave)
        return;
    SaveManager::Write(T::FileName, LegacyFormat::Encode(forFile));
}

// Copies the file's record over the held one only when the file was read.
template <class T> bool LoadRecord(T& held)
{
    // Decoding goes into a separate record, so a file that fails halfway cannot leave the held one
    // partly overwritten.
    T loaded;
    if (!LoadUtils::TryLoad(SaveManager::PathOf(T::FileName), loaded))
        return false;
    held = std::move(loaded);
    return true;
}

// Builds the starting state of a digsite: isUnlocked keeps its default of false and each dinosaur
// id maps to false. Ids 4 and 7 give {4: false, 7: false}; a repeated id yields one entry.
ExpeditionLocationSaveData NewLocation(const ExpeditionDinosaurs& expedition)
{
    ExpeditionLocationSaveData location;
    location.dinossaurIdFoundDict.emplace();
    for (int32_t dinosaurId : expedition.dinosaurIds)
        (*location.dinossaurIdFoundDict)[dinosaurId] = false;
    return location;
}

} // namespace

// ---- PlayerData ----

void PlayerData::Save() const
{
    SaveRecord(*this);
}

void PlayerData::Load()
{
    LoadRecord(*this);
}

// ---- ExpeditionSaveData ----

void ExpeditionSaveData::CreateNewSave(std::span<const ExpeditionDinosaurs> expeditions)
{
    // Replaces any map already held, so earlier finds and unlocks are dropped before the digsites
    // are added.
    locationSaveDict.emplace();
    TryAddNewLocationsToSave(expeditions);
}

void ExpeditionSaveData::TryAddNewLocationsToSave(std::span<const ExpeditionDinosaurs> expeditions)
{
    if (!locationSaveDict)
        locationSaveDict.emplace();
    // try_emplace leaves an existing digsite as it is, with its unlock state and finds. With 1 in
    // the map and 1 and 2 passed in, only 2 is added. Dinosaurs newly listed for digsite 1 are not
    // merged into its map here; UpdateExpeditionFossil adds such an id when it is found.
    for (const ExpeditionDinosaurs& expedition : expeditions)
        locationSaveDict->try_emplace(expedition.expeditionId, NewLocation(expedition));
}

void ExpeditionSaveData::UnlockLocation(int32_t expeditionId)
{
    // The lookup must come before operator[], which would otherwise create an empty location for
    // an unknown id.
    if (!locationSaveDict || !locationSaveDict->count(expeditionId))
    {
        engine::Log::Warning("Expedition " + std::to_string(expeditionId) + " has no saved location to unlock");
        return;
    }
    (*locationSaveDict)[expeditionId].isUnlocked = true;
    Save();
}

void ExpeditionSaveData::UpdateExpeditionFossil(int32_t dinossaurId, int32_t expeditionId)
{
    if (!locationSaveDict || !locationSaveDict->count(expeditionId))
    {
        engine::Log::Warning("Expedition " + std::to_string(expeditionId) + " has no saved location for dinosaur " +
                             std::to_string(dinossaurId));
        return;
    }
    // A reference, so that the changes below reach the stored location and not a copy.
    auto& found = (*locationSaveDict)[expeditionId].dinossaurIdFoundDict;
    // A location read from a file may hold a null map; it is created here so that the find can
    // still be recorded.
    if (!found)
        found.emplace();
    (*found)[dinossaurId] = true;
    Save();
}

// Hands out a copy: changing it does not affect the record. No map and an unknown id give the same
// empty result.
std::optional<ExpeditionLocationSaveData> ExpeditionSaveData::GetLocationSaveData(int32_t expeditionId) const
{
    if (!locationSaveDict)
        return std::nullopt;
    auto it = locationSaveDict->find(expeditionId);
    if (it == locationSaveDict->end())
        return std::nullopt;
    return it->second;
}

void ExpeditionSaveData::Save() const
{
    SaveRecord(*this);
}

void ExpeditionSaveData::Load()
{
    LoadRecord(*this);
}

// ---- UpgradeData ----

UpgradeData UpgradeData::ForFile() const
{
    UpgradeData file;
    file.upgradeKeys.emplace();
    file.upgradeValues.emplace();
    if (upgrades)
    {
        // One pass fills both lists, so index i of the keys belongs to index i of the values. The
        // map is sorted, so {b: 2, a: 1} is written as keys a, b and values 1, 2.
        for (auto& [key, value] : *upgrades)
        {
            file.upgradeKeys->push_back(key);
            file.upgradeValues->push_back(value);
        }
    }
    return file;
}

void UpgradeData::Save() const
{
    SaveRecord(ForFile());
}

void UpgradeData::Load()
{
    bool read = LoadRecord(*this);
    // Runs whether or not the file was read, so the map exists after every load. After a failed
    // read it is therefore empty, while the other records keep what they held.
    upgrades.emplace();
    if (!read)
        return;
    // Files of other writers may pair the lists badly: keep what pairs up, and the first of a repeated key.
    const std::vector<std::string> noKeys;
    // These empty lists stand in for null ones. Being named constants, they let the references
    // below bind without copying the loaded lists.
    const std::vector<int32_t> noValues;
    const auto& keys = upgradeKeys ? *upgradeKeys : noKeys;
    const auto& values = upgradeValues ? *upgradeValues : noValues;
    size_t paired = std::min(keys.size(), values.size());
    size_t repeated = 0;
    // emplace refuses a key already present, which keeps the first value and counts the repeat.
    // Keys a, b, a with values 1, 2, 3, 4 pair up three times and give {a: 1, b: 2} with one
    // repeat, and the mismatch is logged.
    for (size_t i = 0; i < paired; ++i)
        repeated += upgrades->emplace(keys[i], values[i]).second ? 0 : 1;
    if (paired != keys.size() || paired != values.size() || repeated)
        engine::Log::Error("UpgradeData.data holds " + std::to_string(keys.size()) + " upgrade keys and " +
                           std::to_string(values.size()) + " values (" + std::to_string(repeated) +
                           " repeated keys); kept the " + std::to_string(upgrades->size()) + " that pair up");
}

// ---- MuseumGridSaveData ----

void MuseumGridSaveData::CreateNewSave()
{
    // Starts with an empty list in place of any held one; nothing is written until a later save.
    museumObjectsList.emplace();
}

void MuseumGridSaveData::AddObject(const std::string& objectId, const std::string& uniqueId, int32_t x, int32_t z,
                                   int32_t rotation, const std::string& roomId, bool isDecoration)
{
    if (!museumObjectsList)
        museumObjectsList.emplace();
    // The values follow the member order of the entry, not the parameter order: uniqueId comes
    // before objectId, and rotation before x and z. Swapping two of the same type would still
    // compile. A uniqueId already in the list is not rejected.
    museumObjectsList->push_back({uniqueId, objectId, roomId, rotation, isDecoration, x, z});
    Save();
}

void MuseumGridSaveData::RemoveObject(const std::string& uniqueId)
{
    if (museumObjectsList)
    {
        // An entry whose uniqueId is null equals no string, so it is never the one removed.
        auto it = std::find_if(museumObjectsList->begin(), museumObjectsList->end(),
                               [&](const MuseumGridObjectSaveData& entry) { return entry.uniqueId == uniqueId; });
        if (it != museumObjectsList->end())
            museumObjectsList->erase(it);
    }
    Save();
}

void MuseumGridSaveData::ChangeMuseumObjectRoom(const std::string& oldRoomId, const std::string& newRoomId)
{
    if (museumObjectsList)
        for (auto& entry : *museumObjectsList)
            if (entry.roomId == oldRoomId)
                entry.roomId = newRoomId;
    Save();
}

// Counts whatever is not a decoration, so this and the decoration count add up to the list's size:
// 5 entries with 2 decorations give 3 here.
int MuseumGridSaveData::GetFossilsInMuseumCount() const
{
    if (!museumObjectsList)
        return 0;
    return static_cast<int>(std::count_if(museumObjectsList->begin(), museumObjectsList->end(),
                                          [](const MuseumGridObjectSaveData& entry) { return !entry.isDecoration; }));
}

int MuseumGridSaveData::GetDecorationsInMuseumCount() const
{
    if (!museumObjectsList)
        return 0;
    return static_cast<int>(std::count_if(museumObjectsList->begin(), museumObjectsList->end(),
                                          [](const MuseumGridObjectSaveData& entry) { return entry.isDecoration; }));
}

int MuseumGridSaveData::GetObjectsWithIdInMuseumCount(const std::string& objectId) const
{
    if (!museumObjectsList)
        return 0;
    return static_cast<int>(std::count_if(museumObjectsList->begin(), museumObjectsList->end(),
                                          [&](const MuseumGridObjectSaveData& entry)
                                          { return entry.objectId == objectId; }));
}

bool MuseumGridSaveData::HasObjectInMuseum() const
{
    return museumObjectsList && !museumObjectsList->empty();
}

std::optional<MuseumGridObjectSaveData> MuseumGridSaveData::GetAnyObject() const
{
    // front() on an empty list is undefined, so emptiness is ruled out first.
    if (!HasObjectInMuseum())
        return std::nullopt;
    return museumObjectsList->front();
}

void MuseumGridSaveData::Save() const
{
    SaveRecord(*this);
}

void MuseumGridSaveData::Load()
{
    LoadRecord(*this);
}

// ---- MuseumInventorySaveData ----

void MuseumInventorySaveData::CreateNewSave()
{
    museumInventoryIdList.emplace();
}

void MuseumInventorySaveData::AddObject(const std::string& objectId)
{
    if (!museumInventoryIdList)
        museumInventoryIdList.emplace();
    museumInventoryIdList->push_back(objectId);
    Save();
}

void MuseumInventorySaveData::RemoveObject(const std::string& objectId)
{
    if (museumInventoryIdList)
    {
        // Only the first match goes, since equal ids stand for separate objects: removing a from
        // a, b, a leaves b, a.
        auto it = std::find(museumInventoryIdList->begin(), museumInventoryIdList->end(), objectId);
        if (it != museumInventoryIdList->end())
            museumInventoryIdList->erase(it);
    }
    Save();
}

// Rebuilds the list without the id and returns how many entries went: a, b, a without a leaves b
// and returns 2. A missing list becomes an empty one, and the record is saved even when the result
// is 0.
int MuseumInventorySaveData::RemoveAllObjectsOfId(const std::string& objectId)
{
    std::vector<std::string> kept;
    int removed = 0;
    if (museumInventoryIdList)
        for (auto& id : *museumInventoryIdList)
        {
            if (id == objectId)
                ++removed;
            else
                kept.push_back(id);
        }
    museumInventoryIdList = std::move(kept);
    Save();
    return removed;
}

void MuseumInventorySaveData::Save() const
{
    SaveRecord(*this);
}

void MuseumInventorySaveData::Load()
{
    LoadRecord(*this);
}

// ---- MuseumUpgradeSaveData ----

void MuseumUpgradeSaveData::CreateNewSave(std::span<const std::string> expansionRoomIds)
{
    museumUpgradeUnlockStatusDict.emplace();
    bool first = true;
    // The ids must be distinct, because a later duplicate overwrites the earlier entry: a, b, a
    // would leave a locked. An empty span gives an empty map.
    for (const std::string& roomId : expansionRoomIds)
    {
        (*museumUpgradeUnlockStatusDict)[roomId] = first;
        first = false;
    }
    // Set before Save() so that the file carries the flag too.
    isInitialized = true;
    Save();
}

void MuseumUpgradeSaveData::UnlockUpgrade(const std::string& id)
{
    if (!museumUpgradeUnlockStatusDict)
        museumUpgradeUnlockStatusDict.emplace();
    (*museumUpgradeUnlockStatusDict)[id] = true;
    Save();
}

bool MuseumUpgradeSaveData::GetStatus(const std::string& id) const
{
    if (!museumUpgradeUnlockStatusDict)
        return false;
    auto it = museumUpgradeUnlockStatusDict->find(id);
    return it != museumUpgradeUnlockStatusDict->end() && it->second;
}

// One locked entry is enough for false. Without a map, or with an empty one, nothing is locked and
// the answer is true.
bool MuseumUpgradeSaveData::HasUnlockedAllExpansions() const
{
    if (!museumUpgradeUnlockStatusDict)
        return true;
    return std::all_of(museumUpgradeUnlockStatusDict->begin(), museumUpgradeUnlockStatusDict->end(),
                       [](const auto& entry) { return entry.second; });
}

void MuseumUpgradeSaveData::Save() const
{
    SaveRecord(*this);
}

void MuseumUpgradeSaveData::Load()
{
    LoadRecord(*this);
}

// ---- ExperienceSaveData ----

void ExperienceSaveData::SetCurrentXp(int32_t amount)
{
    currentXP = amount;
    Save();
}

// Moves up one level, so index 0 becomes 1 and GetCurrentLevel() goes from 1 to 2. The experience
// amount stays; a caller that wants it reset uses SetCurrentXp.
void ExperienceSaveData::AddLevel()
{
    ++currentLevelIndex;
    Save();
}

void ExperienceSaveData::Save() const
{
    SaveRecord(*this);
}

void ExperienceSaveData::Load()
{
    LoadRecord(*this);
}

// ---- UserInfoSaveData ----

void UserInfoSaveData::CreateNewSave()
{
    totalRewardedVideosWatched = 0;
    totalInterstitialsWatched = 0;
    sessionsPlayed = 0;
    daysPlayed = 0;
    hurryAdCounter = 0;
    // Read once so that both dates below are equal. lastSessionDate is left alone, so on a fresh
    // record the first AddSession raises daysPlayed from 0 to 1.
    engine::DateTime now = engine::DateTime::Now();
    inAppReviewShowDate = now;
    hurryAdRefreshDate = now;
    hasNoAds = false;
    hasGivenGoodReview = false;
    dinosThatHaveShownPosePopup.emplace();
    dinosThatHaveShownSkinPopup.emplace();
    isInitialized = true;
    Save();
}

void UserInfoSaveData::InstantiateValuesForNullSaveAttributes()
{
    bool created = false;
    // The loop goes over pointers so that emplace reaches the members themselves. Lists that
    // already exist keep their content, and at most one save follows.
    for (auto* list : {&dinosThatHaveShownPosePopup, &dinosThatHaveShownSkinPopup})
    {
        if (!*list)
        {
            list->emplace();
            created = true;
        }
    }
    if (created)
        Save();
}

// Counts the session and, when the date differs from the last one, a day. From 3 sessions and 2
// days, a start on a new date gives 4 and 3, and another on that date gives 5 and 3.
void UserInfoSaveData::AddSession()
{
    ++sessionsPlayed;
    lastSessionStartTime = engine::DateTime::Now();
    engine::DateTime today = engine::DateTime::Today();
    // A day in either direction counts: a clock set back also starts a new day.
    if (lastSessionDate != today)
    {
        ++daysPlayed;
        lastSessionDate = today;
    }
    Save();
}

// Means something only after AddSession has set the start in this run. It relies on the device
// clock, so changing the clock during a session shifts the result.
engine::TimeSpan UserInfoSaveData::GetSessionTime() const
{
    return engine::DateTime::Now() - lastSessionStartTime;
}

void UserInfoSaveData::AddRewardedAdWatched()
{
    ++totalRewardedVideosWatched;
    Save();
}

void UserInfoSaveData::AddInterstitialAdWatched()
{
    ++totalInterstitialsWatched;
    Save();
}

void UserInfoSaveData::ResetInterstitialAdWatched()
{
    totalInterstitialsWatched = 0;
    Save();
}

void UserInfoSaveData::SetHurryAdCounter(int32_t counter)
{
    hurryAdCounter = counter;
    Save();
}

void UserInfoSaveData::SetHurryAdRefreshDate(engine::DateTime date)
{
    hurryAdRefreshDate = date;
    Save();
}

void UserInfoSaveData::SetInAppReviewShowDate(engine::DateTime newReviewDate)
{
    inAppReviewShowDate = newReviewDate;
    Save();
}

void UserInfoSaveData::SetGivenGoodReview()
{
    hasGivenGoodReview = true;
    Save();
}

void UserInfoSaveData::SetHasNoAds()
{
    hasNoAds = true;
    Save();
}

namespace
{
bool Contains(const std::optional<std::vector<int32_t>>& list, int32_t id)
{
    return list && std::find(list->begin(), list->end(), id) != list->end();
}

// Creates a missing list and keeps ids unique, so marking the same dinosaur twice leaves one
// entry.
void AddOnce(std::optional<std::vector<int32_t>>& list, int32_t id)
{
    if (!list)
        list.emplace();
    if (!Contains(list, id))
        list->push_back(id);
}
} // namespace

bool UserInfoSaveData::GetIsFirstTimeShowingPosePopupForThisDino(int32_t dinoId) const
{
    return !Contains(dinosThatHaveShownPosePopup, dinoId);
}

void UserInfoSaveData::SetDinoToHaveShownPosePopup(int32_t dinoId)
{
    AddOnce(dinosThatHaveShownPosePopup, dinoId);
    Save();
}

bool UserInfoSaveData::GetIsFirstTimeShowingSkinPopupForThisDino(int32_t dinoId) const
{
    return !Contains(dinosThatHaveShownSkinPopup, dinoId);
}

void UserInfoSaveData::SetDinoToHaveShownSkinPopup(int32_t dinoId)
{
    AddOnce(dinosThatHaveShownSkinPopup, dinoId);
    Save();
}

UserInfoSaveData UserInfoSaveData::ForFile() const
{
    UserInfoSaveData file = *this;
    // Only the copy is cleared; the running session keeps its start for GetSessionTime.
    file.lastSessionStartTime = engine::DateTime();
    return file;
}

void UserInfoSaveData::Save() const
{
    SaveRecord(ForFile());
}

// Does its own reading instead of using LoadRecord, because the session start must be carried over
// before the held record is replaced. The steps after it also run when the read failed: missing
// lists are created first, then a record not yet initialized gets its starting values. A first run
// thus ends with a usable record.
void UserInfoSaveData::Load()
{
    UserInfoSaveData loaded;
    if (LoadUtils::TryLoad(SaveManager::PathOf(FileName), loaded))
    {
        // The session start belongs to this run; the file's is never used.
        loaded.lastSessionStartTime = lastSessionStartTime;
        *this = std::move(loaded);
    }
    InstantiateValuesForNullSaveAttributes();
    if (!isInitialized)
        CreateNewSave();
}

// Written by hand so that dates must match in both ticks and kind. A member added to the record
// has to be added here as well, or differences in it go unnoticed. The session start counts too,
// so a record with a running session does not equal its ForFile() form.
bool UserInfoSaveData::operator==(const UserInfoSaveData& other) const
{
    auto same = [](const engine::DateTime& a, const engine::DateTime& b)
    { return a.Ticks() == b.Ticks() && a.Kind() == b.Kind(); };
    return same(lastSessionDate, other.lastSessionDate) && same(inAppReviewShowDate, other.inAppReviewShowDate) &&
           same(hurryAdRefreshDate, other.hurryAdRefreshDate) && hurryAdCounter == other.hurryAdCounter &&
           sessionsPlayed == other.sessionsPlayed && daysPlayed == other.daysPlayed &&
           totalRewardedVideosWatched == other.totalRewardedVideosWatched &&
           totalInterstitialsWatched == other.totalInterstitialsWatched && hasNoAds == other.hasNoAds &&
           hasGivenGoodReview == other.hasGivenGoodReview && isInitialized == other.isInitialized &&
           dinosThatHaveShownPosePopup == other.dinosThatHaveShownPosePopup &&
           dinosThatHaveShownSkinPopup == other.dinosThatHaveShownSkinPopup &&
           same(lastSessionStartTime, other.lastSessionStartTime);
}

} // namespace Cretavale
