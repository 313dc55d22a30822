#pragma once

#include <array>
#include <string_view>

namespace Cretavale::ProgressionTrack
{

// The unlock keys of the level table. A feature is open when the player's level is at least
// LevelInfosService::GetFeatureUnlockLevel(id).
struct FeatureIds
{
    static constexpr const char* Amber = "Amber";
    static constexpr const char* DnaResearch = "DnaResearch";
    static constexpr const char* PowerUpRadar = "PowerUpRadar";
    static constexpr const char* Quests = "Quests";
    // Added by the table to the level of the collections' digsite; never looked up by level.
    static constexpr const char* CollectionItems = "CollectionItems";
};

// The features the game asks the table about: the table must list each.
inline constexpr std::array<std::string_view, 4> LevelGatedFeatures = {FeatureIds::Amber, FeatureIds::DnaResearch,
                                                                       FeatureIds::PowerUpRadar, FeatureIds::Quests};

// What the feature-unlock popup shows for a feature: title and description text keys, picture address.
struct FeatureUnlockInfo
{
    std::string_view featureId;
    std::string_view titleLocaleKey;
    std::string_view descriptionLocaleKey;
    std::string_view pictureAddress;
};

inline constexpr std::array<FeatureUnlockInfo, 5> FeatureUnlocks = {{
    {FeatureIds::Amber, "ProgressionTrackAmberLocaleKey", "AmberUnlockDescriptionLocaleKey",
     "Assets/_Cretavale/Sprites/FeatureUnlocks/img-featureUnlock-Amber.png"},
    {FeatureIds::DnaResearch, "ProgressionTrackResearchLocaleKey", "ResearchUnlockDescriptionLocaleKey",
     "Assets/_Cretavale/Sprites/FeatureUnlocks/img-featureUnlock-Research.png"},
    {FeatureIds::PowerUpRadar, "ProgressionTrackRadarLocaleKey", "RadarUnlockDescriptionLocaleKey",
     "Assets/_Cretavale/Sprites/FeatureUnlocks/img-featureUnlock-Radar.png"},
    {FeatureIds::Quests, "ProgressionTrackDailyQuestsLocaleKey", "DailyQuestsUnlockDescriptionLocaleKey",
     "Assets/_Cretavale/Sprites/FeatureUnlocks/img-featureUnlock-DailyQuests.png"},
    {FeatureIds::CollectionItems, "ProgressionTrackFossilizedObjectsLocaleKey", "FossilizedObjectUnlockDescriptionKey",
     "Assets/_Cretavale/Sprites/FeatureUnlocks/img-featureUnlock-FossilObjects.png"},
}};

// The popup's entry of a feature, or null for an id it has none for.
constexpr const FeatureUnlockInfo* FindFeatureUnlock(std::string_view featureId)
{
    for (const FeatureUnlockInfo& info : FeatureUnlocks)
        if (info.featureId == featureId)
            return &info;
    return nullptr;
}

} // namespace Cretavale::ProgressionTrack
