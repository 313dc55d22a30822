/*
 * Loads the level table and turns its per-level entries into lookups in both directions: from a
 * level to its XP, amounts and rewards, and from a digsite, room, decoration or feature to the
 * level that unlocks it. Both constructors refuse an empty table and hand the rest to Build, which
 * fills the containers once. The getters then only read them and convert between 0-based indices
 * and the table's 1-based numbers. The one thing that changes later is unknownFeaturesLogged,
 * shared by GetFeatureUnlockLevel and ReportMissingContent to limit repeated errors.
 */
#include "progression/levels/LevelInfosService.h"

#include "engine/log/Log.h"
#include "progression/levels/LevelFeatures.h"
#include "services/remote-config/IRemoteConfig.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>
#include <stdexcept>

namespace Cretavale::ProgressionTrack
{

namespace
{
constexpr const char* Channel = "levels";

// Tries the configured value first and the shipped default second. A default that fails to parse
// and one without levels both end in std::runtime_error, so a returned table has at least one
// level.
LevelInfos ReadTable(QuillGames::IRemoteConfig& remoteConfig)
{
    std::optional<LevelInfos> table = remoteConfig.GetValue<LevelInfos>(LevelInfosService::RemoteConfigKey);
    if (table && !table->RewardsList.empty())
        return *table;
    engine::Log::Error(std::string("[LevelInfosService] The level table \"") + LevelInfosService::RemoteConfigKey +
                           "\" has no levels; the shipped table is used",
                       Channel);
    std::string text = remoteConfig.GetDefaultValue(LevelInfosService::RemoteConfigKey);
    LevelInfos shipped;
    try
    {
        // An empty text skips the parser and is reported below as a table with no levels, not as a
        // syntax error.
        if (!text.empty())
            shipped = nlohmann::json::parse(text).get<LevelInfos>();
    }
    catch (const std::exception& error)
    {
        throw std::runtime_error(std::string("the shipped level table does not read: ") + error.what());
    }
    if (shipped.RewardsList.empty())
        throw std::runtime_error("the shipped level table has no levels");
    return shipped;
}
} // namespace

LevelInfosService::LevelInfosService(QuillGames::IRemoteConfig& remoteConfig, int collectionsDigsite)
{
    Build(ReadTable(remoteConfig), collectionsDigsite);
}

LevelInfosService::LevelInfosService(const LevelInfos& table, int collectionsDigsite)
{
    // The lookups clamp a level to the range 1 to GetMaxLevel() and subtract 1 for the index,
    // which needs at least one entry.
    if (table.RewardsList.empty())
        throw std::invalid_argument("a level table needs at least one level");
    Build(table, collectionsDigsite);
}

template <class Key>
void LevelInfosService::AddUnlock(std::map<Key, int>& unlockLevels, const Key& key, int level, const char* kind,
                                  const std::string& shown)
{
    // try_emplace keeps the entry already there, so the first and lowest level wins. A digsite
    // listed at levels 3 and 7 unlocks at 3 and is logged, yet it stays in the reward lists of
    // both levels, because Build adds the reward separately.
    auto [it, added] = unlockLevels.try_emplace(key, level);
    if (!added)
        engine::Log::Error(
            fmt::format("Detected duplicated {} {} unlock at levels {} and {}", kind, shown, level, it->second),
            Channel);
}

// Appends to the vectors, so it must run once, on a freshly constructed object. The steps after
// the loop depend on it: the collection reward needs the digsite levels, and the cumulative XP
// needs GetMaxLevel(), which is the size of levelRequiredXp.
void LevelInfosService::Build(const LevelInfos& table, int collectionsDigsite)
{
    for (size_t i = 0; i < table.RewardsList.size(); ++i)
    {
        const LevelInfo& info = table.RewardsList[i];
        const int level = static_cast<int>(i) + 1;
        std::vector<LevelReward> rewards;
        levelRequiredXp.push_back(info.XpToNextLevel);

        for (int32_t digsite : info.MainRewards.Digsites)
        {
            rewards.push_back({LevelUpRewardType::Digsite, std::to_string(digsite), 1});
            AddUnlock(digsiteUnlockLevel, static_cast<int>(digsite), level, "digsite", std::to_string(digsite));
        }
        for (int32_t room : info.MainRewards.MuseumRooms)
        {
            rewards.push_back({LevelUpRewardType::MuseumRoom, std::to_string(room), 1});
            AddUnlock(museumRoomUnlockLevel, static_cast<int>(room), level, "museum room", std::to_string(room));
        }
        for (const std::string& feature : info.MainRewards.Features)
        {
            rewards.push_back({LevelUpRewardType::Feature, feature, 1});
            AddUnlock(featureUnlockLevel, feature, level, "feature", feature);
        }

        const LevelSecondaryRewards& amounts = info.SecondaryRewards;
        // The maps keep zero amounts too, while the reward list below gets an entry only for an
        // amount other than 0.
        scLevelReward[level] = amounts.SC;
        hcLevelReward[level] = amounts.HC;
        scientistsLevelReward[level] = amounts.Scientists;
        if (amounts.SC != 0)
            rewards.push_back({LevelUpRewardType::SC, "", amounts.SC});
        if (amounts.HC != 0)
            rewards.push_back({LevelUpRewardType::HC, "", amounts.HC});
        if (amounts.Scientists != 0)
            rewards.push_back({LevelUpRewardType::Scientists, "", amounts.Scientists});

        for (const std::string& decoration : amounts.Decorations)
        {
            rewards.push_back({LevelUpRewardType::Decoration, decoration, 1});
            AddUnlock(decorationUnlockLevel, decoration, level, "decoration", decoration);
        }
        // The order within a level is fixed by the pushes above: digsites, rooms, features, the
        // three amounts, then decorations.
        levelRewardsList.push_back(std::move(rewards));
    }

    // Collection items open with the collections' digsite.
    if (collectionsDigsite > 0)
    {
        // If that digsite opens at level 5, the reward goes to the end of levelRewardsList[4]. It
        // is not entered in featureUnlockLevel, so it is shown as a reward without gaining an
        // unlock level.
        auto found = digsiteUnlockLevel.find(collectionsDigsite);
        if (found != digsiteUnlockLevel.end())
            levelRewardsList[found->second - 1].push_back({LevelUpRewardType::Feature, FeatureIds::CollectionItems, 1});
        else
            engine::Log::Error(fmt::format("[LevelInfosService] The collections' digsite {} has no unlock level in "
                                           "the level table; no level shows the collection items",
                                           collectionsDigsite),
                               Channel);
    }

    // Each level adds what the level before it required: requirements of 100, 150 and 200 give 0,
    // 100 and 250. The last level's own requirement is not counted.
    levelCumulativeXp.assign(levelRequiredXp.size(), 0);
    for (int level = 2; level <= GetMaxLevel(); ++level)
        levelCumulativeXp[level - 1] = levelCumulativeXp[level - 2] + GetTotalXpForNextLevel(level - 1);

    // Looks for gaps below the highest number listed: rooms 1, 2 and 4 log room 3. Numbers above
    // the highest are not noticed here, only by ReportMissingContent, which knows the expected
    // counts. The empty check guards rbegin().
    if (!museumRoomUnlockLevel.empty())
        for (int room = 1; room <= museumRoomUnlockLevel.rbegin()->first; ++room)
            if (!museumRoomUnlockLevel.contains(room))
                engine::Log::Error(fmt::format("Room {} unlock level is missing", room), Channel);
    if (!digsiteUnlockLevel.empty())
        for (int digsite = 1; digsite <= digsiteUnlockLevel.rbegin()->first; ++digsite)
            if (!digsiteUnlockLevel.contains(digsite))
                engine::Log::Error(fmt::format("Digsite {} unlock level is missing", digsite), Channel);
}

int LevelInfosService::GetTotalXpForNextLevel(int level) const
{
    if (level <= 0)
        return 0;
    return levelRequiredXp[std::min(level, GetMaxLevel()) - 1];
}

int LevelInfosService::GetLevelCumulativeXp(int level) const
{
    return levelCumulativeXp[std::clamp(level, 1, GetMaxLevel()) - 1];
}

const std::vector<LevelReward>& LevelInfosService::GetLevelRewards(int level) const
{
    // Static, so the returned reference stays valid after the call.
    static const std::vector<LevelReward> none;
    if (level < 1 || level > GetMaxLevel())
        return none;
    return levelRewardsList[level - 1];
}

int LevelInfosService::AmountOf(const std::map<int, int>& amounts, int level)
{
    auto found = amounts.find(level);
    return found == amounts.end() ? 0 : found->second;
}

int LevelInfosService::GetDigsiteUnlockLevel(int digsiteIndex) const
{
    // Index 0 looks up digsite number 1. A digsite not found gets a level above the maximum, so a
    // caller's comparison with the player's level keeps it locked.
    auto found = digsiteUnlockLevel.find(digsiteIndex + 1);
    return found == digsiteUnlockLevel.end() ? NeverUnlocks() : found->second;
}

int LevelInfosService::GetMuseumRoomUnlockLevel(int roomIndex) const
{
    auto found = museumRoomUnlockLevel.find(roomIndex + 1);
    return found == museumRoomUnlockLevel.end() ? NeverUnlocks() : found->second;
}

int LevelInfosService::GetDecorationUnlockLevel(const std::string& decorationId) const
{
    // Unlike digsites, rooms and features, a decoration that is not listed counts as open from
    // level 1.
    auto found = decorationUnlockLevel.find(decorationId);
    return found == decorationUnlockLevel.end() ? 1 : found->second;
}

int LevelInfosService::GetFeatureUnlockLevel(const std::string& featureId) const
{
    auto found = featureUnlockLevel.find(featureId);
    if (found != featureUnlockLevel.end())
        return found->second;
    // insert reports true only the first time an id is added, so repeated queries do not fill the
    // log. The set is mutable to allow this in a const getter.
    if (unknownFeaturesLogged.insert(featureId).second)
        engine::Log::Error("[LevelInfosService] The level table does not unlock the feature \"" + featureId +
                               "\"; it stays locked",
                           Channel);
    return NeverUnlocks();
}

std::vector<std::string> LevelInfosService::ReportMissingContent(int digsiteCount, int roomCount,
                                                                 std::span<const std::string_view> featureIds) const
{
    std::vector<std::string> lines;
    for (int digsite = 1; digsite <= digsiteCount; ++digsite)
        if (!digsiteUnlockLevel.contains(digsite))
            lines.push_back(fmt::format("The level table does not unlock digsite {}; it stays locked", digsite));
    for (int room = 1; room <= roomCount; ++room)
        if (!museumRoomUnlockLevel.contains(room))
            lines.push_back(fmt::format("The level table does not unlock museum room {}; it stays locked", room));
    // Features are matched by their exact id. The map is keyed by std::string with the default
    // ordering, so the view has to be converted for the lookup.
    for (std::string_view feature : featureIds)
    {
        if (!featureUnlockLevel.contains(std::string(feature)))
        {
            lines.push_back(
                fmt::format("The level table does not unlock the feature \"{}\"; it stays locked", feature));
            // Marks the feature as logged, so a later GetFeatureUnlockLevel does not report it
            // again. The reverse does not hold: a feature that getter has already logged still
            // gets its line here.
            unknownFeaturesLogged.insert(std::string(feature));
        }
    }
    for (const std::string& line : lines)
        engine::Log::Error("[LevelInfosService] " + line, Channel);
    return lines;
}

} // namespace Cretavale::ProgressionTrack
