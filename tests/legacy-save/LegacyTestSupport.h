/*
 * Turns legacy records into JSON text that tests compare with the stored .expected files, and
 * reads those files and their binary partners. ToJson is overloaded by type: the record overloads
 * add their members one by one, Optional writes a missing value as null, and the list and map
 * templates call ToJson for their elements. The JSON type keeps keys in the order they are
 * inserted, so the order of the assignments below is part of the expected text.
 */
#pragma once

#include "engine/core/FileSystem.h"
#include "legacy-save/LegacyRecords.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace legacytest
{

using Json = nlohmann::ordered_json;

inline std::filesystem::path FixtureFolder()
{
    return std::filesystem::path(CRETAVALE_TEST_DATA_DIR) / "legacy-saves";
}

// A missing file throws and so fails the test, instead of handing over empty bytes that a test
// could take for real input.
inline std::string Fixture(const std::string& name)
{
    auto bytes = engine::FileSystem::ReadFile(FixtureFolder() / name);
    if (!bytes)
        throw std::runtime_error("missing fixture " + name);
    return *bytes;
}

// The fixtures' expected form: fields in declaration order, maps with keys sorted as text, date-times as ticks
// and kind, enums as their number.
template <class T> Json Optional(const std::optional<T>& value);

inline Json ToJson(const std::string& value)
{
    return value;
}
inline Json ToJson(int32_t value)
{
    return value;
}
// Needed beside the int32_t overload, or flags would print as 0 and 1. A string literal would also
// land here, since a pointer converts to bool before it converts to std::string.
inline Json ToJson(bool value)
{
    return value;
}
inline Json ToJson(const engine::DateTime& value)
{
    // Indexed by the kind's number, so the names must stay in the enum's order: 0 Unspecified, 1
    // Utc, 2 Local.
    static const char* kinds[] = {"Unspecified", "Utc", "Local"};
    Json json;
    json["ticks"] = value.Ticks();
    json["kind"] = kinds[static_cast<int>(value.Kind())];
    return json;
}

// Declared ahead of the templates below: their calls find names declared by then or in the
// argument's own namespace, and these records live in Cretavale, not in legacytest.
Json ToJson(const Cretavale::ExpeditionLocationSaveData& value);
Json ToJson(const Cretavale::MuseumGridObjectSaveData& value);

template <class T> Json ToJson(const std::vector<T>& list)
{
    // Starting from an array makes an empty list print as [] and not as null.
    Json json = Json::array();
    for (auto& item : list)
        json.push_back(ToJson(item));
    return json;
}

template <class K, class V> Json ToJson(const std::map<K, V>& map)
{
    // Text order differs from numeric order: the keys -2, 9 and 10 come out as -2, 10, 9. The
    // ordered JSON type would not sort them itself.
    std::map<std::string, Json> sorted;
    for (auto& [key, value] : map)
    {
        if constexpr (std::is_same_v<K, std::string>)
            sorted[key] = ToJson(value);
        else
            sorted[std::to_string(key)] = ToJson(value);
    }
    Json json = Json::object();
    for (auto& [key, value] : sorted)
        json[key] = value;
    return json;
}

// Keeps a missing container apart from an empty one: null for the first, [] or {} for the second.
template <class T> Json Optional(const std::optional<T>& value)
{
    return value ? ToJson(*value) : Json(nullptr);
}

inline Json ToJson(const Cretavale::ExpeditionLocationSaveData& value)
{
    Json json;
    json["dinossaurIdFoundDict"] = Optional(value.dinossaurIdFoundDict);
    json["isUnlocked"] = value.isUnlocked;
    return json;
}

inline Json ToJson(const Cretavale::MuseumGridObjectSaveData& value)
{
    Json json;
    json["uniqueId"] = Optional(value.uniqueId);
    json["objectId"] = Optional(value.objectId);
    json["roomId"] = Optional(value.roomId);
    json["rotation"] = value.rotation;
    json["isDecoration"] = value.isDecoration;
    json["x"] = value.x;
    json["z"] = value.z;
    return json;
}

// Leaves out tutorialBefore1213, so the texts made here are equal even when two records differ in
// that member.
inline Json ToJson(const Cretavale::PlayerData& value)
{
    Json json;
    json["playerName"] = Optional(value.playerName);
    json["firstSessionPassed"] = value.firstSessionPassed;
    json["gotBetterQualityFossil"] = value.gotBetterQualityFossil;
    json["gotRepeatedFossil"] = value.gotRepeatedFossil;
    json["gotRepeatedFossil2"] = value.gotRepeatedFossil2;
    json["firstTapUpgrades"] = value.firstTapUpgrades;
    json["consentStatus"] = static_cast<int>(value.consentStatus);
    return json;
}

inline Json ToJson(const Cretavale::ExpeditionSaveData& value)
{
    Json json;
    json["locationSaveDict"] = Optional(value.locationSaveDict);
    return json;
}

inline Json ToJson(const Cretavale::UpgradeData& value)
{
    Json json;
    json["upgradeKeys"] = Optional(value.upgradeKeys);
    json["upgradeValues"] = Optional(value.upgradeValues);
    json["upgrades"] = Optional(value.upgrades);
    return json;
}

inline Json ToJson(const Cretavale::MuseumGridSaveData& value)
{
    Json json;
    json["museumObjectsList"] = Optional(value.museumObjectsList);
    json["isInitialized"] = value.isInitialized;
    return json;
}

inline Json ToJson(const Cretavale::MuseumInventorySaveData& value)
{
    Json json;
    json["museumInventoryIdList"] = Optional(value.museumInventoryIdList);
    json["isInitialized"] = value.isInitialized;
    return json;
}

inline Json ToJson(const Cretavale::MuseumUpgradeSaveData& value)
{
    Json json;
    json["museumUpgradeUnlockStatusDict"] = Optional(value.museumUpgradeUnlockStatusDict);
    json["isInitialized"] = value.isInitialized;
    return json;
}

inline Json ToJson(const Cretavale::ExperienceSaveData& value)
{
    Json json;
    json["currentXP"] = value.currentXP;
    json["currentLevelIndex"] = value.currentLevelIndex;
    return json;
}

inline Json ToJson(const Cretavale::UserInfoSaveData& value)
{
    Json json;
    json["lastSessionDate"] = ToJson(value.lastSessionDate);
    json["inAppReviewShowDate"] = ToJson(value.inAppReviewShowDate);
    json["hurryAdRefreshDate"] = ToJson(value.hurryAdRefreshDate);
    json["hurryAdCounter"] = value.hurryAdCounter;
    json["sessionsPlayed"] = value.sessionsPlayed;
    json["daysPlayed"] = value.daysPlayed;
    json["totalRewardedVideosWatched"] = value.totalRewardedVideosWatched;
    json["totalInterstitialsWatched"] = value.totalInterstitialsWatched;
    json["hasNoAds"] = value.hasNoAds;
    json["hasGivenGoodReview"] = value.hasGivenGoodReview;
    json["isInitialized"] = value.isInitialized;
    json["dinosThatHaveShownPosePopup"] = Optional(value.dinosThatHaveShownPosePopup);
    json["dinosThatHaveShownSkinPopup"] = Optional(value.dinosThatHaveShownSkinPopup);
    json["lastSessionStartTime"] = ToJson(value.lastSessionStartTime);
    return json;
}

} // namespace legacytest
