/*
 * Checks how a level table turns its entries into XP thresholds, unlock levels and reward lists,
 * and whether the shipped table fits the shipped balance data. The first tests build small tables
 * by hand and compare the answers and the error log of LevelInfosService. The fixture tests read
 * the table through a fake remote configuration, as shipped or with a remote text laid over it.
 * The last test gives single values to the remote config validator. Logged errors are part of the
 * results, so a capture has to be open before the call whose messages it counts.
 */
#include "ProgressionTestSupport.h"
#include "balance/ContentNames.h"
#include "balance/GameBalanceManager.h"
#include "progression/levels/LevelFeatures.h"
#include "progression/levels/LevelInfosService.h"
#include "services/remote-config/RemoteConfigValidator.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace
{

using namespace Cretavale;
using namespace Cretavale::ProgressionTrack;
using engine::LogLevel;

// One entry of a table. The level number is not stored in it: it follows from the position in the
// list, index 0 being level 1. Rewards left out are empty, so a test names just what it is about.
LevelInfo Level(int xp, LevelMainRewards main = {}, LevelSecondaryRewards secondary = {})
{
    return {xp, std::move(main), std::move(secondary)};
}

TEST(LevelTableTest, TheWorkedExample)
{
    // The XP of an entry is what leaves that level, so reaching level 3 takes 100 + 250 = 350. The
    // 400 of the last entry is part of no level's cumulative XP here.
    LevelInfosService table(LevelInfos{{Level(100), Level(250), Level(400)}}, 0);
    EXPECT_EQ(table.GetMaxLevel(), 3);
    EXPECT_EQ(table.GetLevelCumulativeXp(1), 0);
    EXPECT_EQ(table.GetLevelCumulativeXp(2), 100);
    EXPECT_EQ(table.GetLevelCumulativeXp(3), 350);
    EXPECT_EQ(table.GetTotalXpForNextLevel(1), 100);
    EXPECT_EQ(table.GetTotalXpForNextLevel(3), 400);
    EXPECT_EQ(table.GetTotalXpForNextLevel(7), 400) << "above the maximum: the last entry's XP";
    // Levels below 1 have no entry and answer 0, unlike those above the maximum.
    EXPECT_EQ(table.GetTotalXpForNextLevel(0), 0);
    EXPECT_EQ(table.GetTotalXpForNextLevel(-3), 0);
}

TEST(LevelTableTest, RewardListsHoldUnlocksThenAmountsThenDecorations)
{
    // The main rewards are digsites, rooms and features; the secondary ones are SC, HC, scientists
    // and decorations. Level 2 fills every kind but HC, so its list shows the full order and the
    // gap an amount of 0 leaves.
    LevelInfos infos{{
        Level(100, {{1}, {1}, {}}),
        Level(200, {{2}, {2}, {"Quests"}}, {150, 0, 2, {"Bench_Oak", "Fern_Planter"}}),
        Level(300, {{}, {}, {"Amber"}}, {0, 0, 0, {}}),
        Level(400, {}, {0, 5, 0, {}}),
    }};
    LevelInfosService table(infos, 0);
    using T = LevelUpRewardType;
    // Comparing the whole vector checks the order of the lines as well as their content. An unlock
    // line carries the content's number or name with an amount of 1, a currency line carries the
    // amount itself.
    EXPECT_EQ(table.GetLevelRewards(2), (std::vector<LevelReward>{{T::Digsite, "2", 1},
                                                                  {T::MuseumRoom, "2", 1},
                                                                  {T::Feature, "Quests", 1},
                                                                  {T::SC, "", 150},
                                                                  {T::Scientists, "", 2},
                                                                  {T::Decoration, "Bench_Oak", 1},
                                                                  {T::Decoration, "Fern_Planter", 1}}))
        << "the amount of 0 (HC) has no line";
    // A level whose amounts are all 0 has only its unlock lines; the getters still answer 0 for it.
    EXPECT_EQ(table.GetLevelRewards(3), (std::vector<LevelReward>{{T::Feature, "Amber", 1}}));
    EXPECT_EQ(table.GetSCLevelReward(3), 0);
    EXPECT_EQ(table.GetHCLevelReward(3), 0);
    EXPECT_EQ(table.GetScientistsLevelReward(3), 0);
    EXPECT_EQ(table.GetLevelRewards(4), (std::vector<LevelReward>{{T::HC, "", 5}}));
    EXPECT_EQ(table.GetHCLevelReward(4), 5);

    EXPECT_EQ(table.GetDigsiteUnlockLevel(1), 2) << "0-based index: digsite number 2";
    // Index 0 is room number 1, which the first entry unlocks. The table's entries hold numbers
    // from 1, the getters take indexes from 0.
    EXPECT_EQ(table.GetMuseumRoomUnlockLevel(0), 1);
    EXPECT_EQ(table.GetFeatureUnlockLevel("Amber"), 3);
    EXPECT_EQ(table.GetDecorationUnlockLevel("Fern_Planter"), 2);
    EXPECT_EQ(table.GetDecorationUnlockLevel("Globe_Pangaea"), 1) << "not in the table: open from the start";
}

TEST(LevelTableTest, ADuplicateIsLoggedOnceListedAtBothLevelsAndTheFirstLevelWins)
{
    // One kind of content unlocked twice: the table, the getter that looks the content up, the one
    // reward line expected at both levels and the error expected in the log.
    struct Case
    {
        const char* kind;
        LevelInfos infos;
        std::function<int(const LevelInfosService&)> unlockLevel;
        LevelReward line;
        const char* message;
    };
    // Builds five bare levels and applies the same change to two of them. Indexes 2 and 4 are
    // levels 3 and 5. Nothing else is in the table, so the reward list of each must equal the
    // single added line.
    auto at3and5 = [](std::function<void(LevelInfo&)> add)
    {
        LevelInfos infos{{Level(10), Level(10), Level(10), Level(10), Level(10)}};
        add(infos.RewardsList[2]);
        add(infos.RewardsList[4]);
        return infos;
    };
    using T = LevelUpRewardType;
    // The digsite and room rows ask for index 0 because the number they add is 1; features and
    // decorations are looked up by name.
    const Case cases[] = {
        {"digsite",
         at3and5([](LevelInfo& l) { l.MainRewards.Digsites.push_back(1); }),
         [](const LevelInfosService& t) { return t.GetDigsiteUnlockLevel(0); },
         {T::Digsite, "1", 1},
         "Detected duplicated digsite 1 unlock at levels 5 and 3"},
        {"room",
         at3and5([](LevelInfo& l) { l.MainRewards.MuseumRooms.push_back(1); }),
         [](const LevelInfosService& t) { return t.GetMuseumRoomUnlockLevel(0); },
         {T::MuseumRoom, "1", 1},
         "Detected duplicated museum room 1 unlock at levels 5 and 3"},
        {"feature",
         at3and5([](LevelInfo& l) { l.MainRewards.Features.push_back("Quests"); }),
         [](const LevelInfosService& t) { return t.GetFeatureUnlockLevel("Quests"); },
         {T::Feature, "Quests", 1},
         "Detected duplicated feature Quests unlock at levels 5 and 3"},
        {"decoration",
         at3and5([](LevelInfo& l) { l.SecondaryRewards.Decorations.push_back("Lamp_Brass"); }),
         [](const LevelInfosService& t) { return t.GetDecorationUnlockLevel("Lamp_Brass"); },
         {T::Decoration, "Lamp_Brass", 1},
         "Detected duplicated decoration Lamp_Brass unlock at levels 5 and 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Duplicates are reported while the table is built, so the capture has to exist before the
        // constructor runs. A new one per case keeps the counts apart.
        engine::ScopedLogCapture log;
        // The 0 names no digsite of the collections, so no collection items line joins the lists
        // compared below.
        LevelInfosService table(c.infos, 0);
        EXPECT_EQ(c.unlockLevel(table), 3);
        EXPECT_EQ(table.GetLevelRewards(3), (std::vector<LevelReward>{c.line}));
        EXPECT_EQ(table.GetLevelRewards(5), (std::vector<LevelReward>{c.line}));
        EXPECT_EQ(log.Sink().Count(c.message, LogLevel::Error), 1u);
        // The shorter text matches any kind of duplicate. Together with the full message above, a
        // count of 1 shows that no second duplicate was reported for the same table.
        EXPECT_EQ(log.Sink().Count("Detected duplicated"), 1u);
    }
}

TEST(LevelTableTest, TheCollectionItemsLineEndsTheListOfTheCollectionsDigsitesLevel)
{
    // Level 3 opens digsite 2 and also has a feature, two amounts and a decoration, so the
    // collection items line has something of nearly every kind to come after.
    LevelInfos infos{
        {Level(10, {{1}, {1}, {}}), Level(10), Level(10, {{2}, {}, {"Quests"}}, {100, 1, 0, {"Bench_Oak"}})}};
    // The second argument is the number of the collections' digsite, counted from 1 as in the
    // entries. Digsite 2 opens at level 3, so that level gets the extra line.
    LevelInfosService table(infos, 2);
    const auto& rewards = table.GetLevelRewards(3);
    // Digsite 2, Quests, 100 SC, 1 HC and Bench_Oak make five lines, and the collection items line
    // is the sixth. The assertion stops the test before index 4 is read from a shorter list.
    ASSERT_EQ(rewards.size(), 6u);
    EXPECT_EQ(rewards[4], (LevelReward{LevelUpRewardType::Decoration, "Bench_Oak", 1}));
    EXPECT_EQ(rewards.back(), (LevelReward{LevelUpRewardType::Feature, FeatureIds::CollectionItems, 1}));
    engine::ScopedLogCapture log;
    // The extra line exists in the reward list alone. The lookup by feature does not learn of it
    // and answers as for a feature that the table lacks.
    EXPECT_EQ(table.GetFeatureUnlockLevel(FeatureIds::CollectionItems), table.NeverUnlocks())
        << "never looked up by level";

    // A collections digsite the table does not unlock is logged; nothing fails.
    engine::ScopedLogCapture missing;
    LevelInfosService without(infos, 5);
    EXPECT_TRUE(missing.Sink().Contains("The collections' digsite 5 has no unlock level", LogLevel::Error));
    // Every level is searched, not just level 3, because without a digsite to attach to the line
    // must not turn up anywhere.
    for (int level = 1; level <= 3; ++level)
        for (const auto& line : without.GetLevelRewards(level))
            EXPECT_NE(line.Id, FeatureIds::CollectionItems);
}

TEST(LevelTableTest, WhatTheTableLacksIsReportedAndAnsweredWithoutThrowing)
{
    // The gaps are logged by the constructor, so the capture comes first.
    engine::ScopedLogCapture log;
    // Digsites 1 and 3 (2 missing), rooms 2 (1 missing), no features.
    LevelInfos infos{{Level(10, {{1}, {2}, {}}), Level(20, {{3}, {}, {}})}};
    LevelInfosService table(infos, 0);
    EXPECT_TRUE(log.Sink().Contains("Room 1 unlock level is missing", LogLevel::Error));
    EXPECT_TRUE(log.Sink().Contains("Digsite 2 unlock level is missing", LogLevel::Error));
    // Guards against a check that reports every digsite: digsite 1 is in the table and must stay
    // out of the log.
    EXPECT_FALSE(log.Sink().Contains("Digsite 1 unlock level is missing"));

    // The answer for missing content is the first level past the table, here 2 + 1 = 3. Comparing
    // a player's level with it therefore keeps the content locked without a special case.
    EXPECT_EQ(table.NeverUnlocks(), 3);
    EXPECT_EQ(table.GetDigsiteUnlockLevel(1), 3);
    // An index far past the last digsite gets the same answer as the gap at index 1.
    EXPECT_EQ(table.GetDigsiteUnlockLevel(40), 3);
    EXPECT_EQ(table.GetMuseumRoomUnlockLevel(0), 3);
    EXPECT_EQ(table.GetFeatureUnlockLevel("Radar"), 3);
    // The repeated call is intended: the second lookup must give the same answer without a second
    // log line.
    EXPECT_EQ(table.GetFeatureUnlockLevel("Radar"), 3);
    EXPECT_EQ(log.Sink().Count("does not unlock the feature \"Radar\""), 1u) << "logged once";
    EXPECT_TRUE(table.GetLevelRewards(0).empty());
    EXPECT_TRUE(table.GetLevelRewards(3).empty());
    EXPECT_EQ(table.GetSCLevelReward(9), 0);
    // A level above the maximum is held at the maximum. Reaching level 2 takes the 10 of level 1,
    // and the 20 of the last entry is not added.
    EXPECT_EQ(table.GetLevelCumulativeXp(9), 10);
    EXPECT_EQ(table.GetLevelCumulativeXp(0), 0);

    // Drops the messages of construction and of the Radar lookups, so the counts below cover the
    // report and what follows it.
    log.Sink().Clear();
    // Asked about 4 digsites and 2 rooms, the report finds digsites 2 and 4 and room 1 missing.
    // With the four gated features that makes 7 lines, returned to the caller and also logged as
    // errors.
    std::vector<std::string> lines = table.ReportMissingContent(4, 2, LevelGatedFeatures);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"The level table does not unlock digsite 2; it stays locked",
                                        "The level table does not unlock digsite 4; it stays locked",
                                        "The level table does not unlock museum room 1; it stays locked",
                                        "The level table does not unlock the feature \"Amber\"; it stays locked",
                                        "The level table does not unlock the feature \"DnaResearch\"; it stays locked",
                                        "The level table does not unlock the feature \"PowerUpRadar\"; it stays locked",
                                        "The level table does not unlock the feature \"Quests\"; it stays locked"}));
    EXPECT_EQ(log.Sink().Count("[LevelInfosService] The level table does not unlock", LogLevel::Error), 7u);
    // Called for its logging, so the result is ignored. The report has already named Quests, and
    // the lookup must not name it again, so the count stays at 1.
    table.GetFeatureUnlockLevel("Quests");
    EXPECT_EQ(log.Sink().Count("\"Quests\""), 1u) << "already reported at start";

    // A table with no levels is refused outright, since it has no last entry to answer for higher
    // levels.
    EXPECT_THROW(LevelInfosService(LevelInfos{}, 0), std::invalid_argument);
}

// Registers a fake remote configuration that serves the shipped defaults before the test body
// runs. GoogleTest builds a new fixture for each test, so a text that one test lays over a key
// does not reach the next.
class ShippedLevelTableTest : public ::testing::Test
{
protected:
    void SetUp() override { ServiceLocator::GameServices::RegisterService<QuillGames::IRemoteConfig>(remote); }
    ServiceLocator::ServiceContainer services;
    std::shared_ptr<testing_support::FakeRemoteConfig> remote =
        progressiontest::ShippedRemoteConfig();
};

TEST_F(ShippedLevelTableTest, ARemoteTableWithoutLevelsFallsBackToTheShippedOne)
{
    // Read before any remote text is laid over the key, so it can serve as the yardstick for the
    // fallback.
    LevelInfosService shipped(*remote, 2);
    // Two ways to have no levels: an empty list and no list at all. The constructor must survive
    // both, where the one taking LevelInfos directly throws.
    for (const char* text : {R"({"RewardsList": []})", R"({})"})
    {
        // Opened anew for each text, so the second cannot pass on the message of the first.
        engine::ScopedLogCapture log;
        remote->remote["LevelUpRewards"] = text;
        LevelInfosService table(*remote, 2);
        EXPECT_TRUE(log.Sink().Contains("has no levels; the shipped table is used", LogLevel::Error));
        EXPECT_EQ(table.GetMaxLevel(), shipped.GetMaxLevel());
    }
    // The counterpart of the loop: a remote table with one level is used as it is. Its maximum of
    // 1 and its 5 XP show that the remote text was read, and reward groups it leaves out do no
    // harm.
    remote->remote["LevelUpRewards"] = R"({"RewardsList": [{"XpToNextLevel": 5, "MainRewards": {"Digsites": [1]}}]})";
    LevelInfosService remoteTable(*remote, 0);
    EXPECT_EQ(remoteTable.GetMaxLevel(), 1);
    EXPECT_EQ(remoteTable.GetTotalXpForNextLevel(1), 5);
}

// The shipped table against the shipped content: every digsite of the balance data, every room and every
// feature the game asks for unlock, in order, with nothing reported; and each digsite opens by the time the
// dinosaurs of the digsites before it are complete, so no player waits for XP with nothing new to dig.
TEST_F(ShippedLevelTableTest, TheShippedTableFitsTheShippedContent)
{
    // Opened before the table is built, so the check for errors below covers the construction as
    // well as the report.
    engine::ScopedLogCapture log;
    LevelInfosService table(*remote, 2);
    const int digsites = static_cast<int>(GameBalanceManager::Digsites().size());
    const int rooms = static_cast<int>(GameBalanceManager::GameConstants().museumUnlockCost.size());
    // The number of rooms comes from the list of unlock costs. It must agree with the list of
    // names, or the loops over rooms would check too few or ask for rooms that do not exist.
    EXPECT_EQ(rooms, static_cast<int>(ContentNames::Rooms.size()));
    EXPECT_TRUE(table.ReportMissingContent(digsites, rooms, LevelGatedFeatures).empty());
    EXPECT_FALSE(log.Sink().Contains("", LogLevel::Error)) << "no duplicate, gap or missing line";

    EXPECT_GE(table.GetMaxLevel(), 25) << "the safe's last upgrade unlocks at level 25";
    EXPECT_EQ(table.GetDigsiteUnlockLevel(0), 1);
    EXPECT_EQ(table.GetMuseumRoomUnlockLevel(0), 1);
    // Stops one level short of the maximum because each step looks at the next level too. The last
    // level needs no check of its own: it is no cheaper than the one before it.
    for (int level = 1; level < table.GetMaxLevel(); ++level)
    {
        EXPECT_GE(table.GetTotalXpForNextLevel(level), 1);
        EXPECT_LE(table.GetTotalXpForNextLevel(level), table.GetTotalXpForNextLevel(level + 1)) << level;
    }
    // Strictly less: two digsites may not open at the same level, nor out of order. The rooms
    // below follow the same rule.
    for (int i = 1; i < digsites; ++i)
        EXPECT_LT(table.GetDigsiteUnlockLevel(i - 1), table.GetDigsiteUnlockLevel(i));
    for (int i = 1; i < rooms; ++i)
        EXPECT_LT(table.GetMuseumRoomUnlockLevel(i - 1), table.GetMuseumRoomUnlockLevel(i));

    // A decoration a collection pays is not also a level's: a completion would grant what is owned already.
    std::set<std::string> collectionRewards;
    {
        // Reads the shipped file directly rather than through the remote configuration. The inner
        // block closes the file once the names are collected.
        std::ifstream file(std::string(CRETAVALE_ASSETS_DIR) + "/RemoteConfig/Collections.json");
        const auto collections = nlohmann::json::parse(file);
        for (const auto& collection : collections["AvailableCollections"]["CollectionConfigs"])
            collectionRewards.insert(collection.value("DecorationRewardId", std::string()));
    }
    // A known reward proves that the names were really found. If a key in the file were renamed,
    // the check against this set further down could pass without comparing anything.
    EXPECT_TRUE(collectionRewards.contains("Statue_Anning"));
    std::set<std::string_view> decorations(ContentNames::Decorations.begin(), ContentNames::Decorations.end());
    for (int level = 1; level <= table.GetMaxLevel(); ++level)
        for (const LevelReward& line : table.GetLevelRewards(level))
            if (line.Type == LevelUpRewardType::Decoration)
            {
                EXPECT_TRUE(decorations.contains(line.Id)) << line.Id;
                EXPECT_FALSE(collectionRewards.contains(line.Id)) << line.Id << ": a collection reward, not a level's";
            }
    bool collectionsLine = false;
    // Index 1 is digsite 2, the number given to the table's constructor above. The loop looks for
    // the line anywhere in the list; its place at the end has its own test.
    for (const LevelReward& line : table.GetLevelRewards(table.GetDigsiteUnlockLevel(1)))
        collectionsLine |= line.Id == FeatureIds::CollectionItems;
    EXPECT_TRUE(collectionsLine);

    // XP of a dinosaur: each new bone, its first reveal and its completion (decorations and quests not counted).
    // Bones per digsite as the balance data assumes them (docs/balance.md).
    const int bones[] = {5, 6, 8, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    // The array has 14 entries and is indexed by digsite here and in the research sum, so another
    // digsite would read past its end. Add its bone count when adding a digsite.
    ASSERT_EQ(digsites, 14);
    int64_t earned = 0;
    for (int digsite = 0; digsite < digsites; ++digsite)
    {
        // Compared before this digsite's own XP is added, so earned holds what the earlier ones
        // give. For the first digsite that is 0, which is enough because it opens at level 1.
        EXPECT_LE(table.GetLevelCumulativeXp(table.GetDigsiteUnlockLevel(digsite)), earned)
            << "digsite " << digsite << " opens later than the XP of the digsites before it reaches";
        for (const auto& name : GameBalanceManager::Digsites()[digsite].dinosaurs)
        {
            auto dinosaur = GameBalanceManager::GetDinossaur(name);
            // Ends the test on an unknown name, since the pointer is used right after. The
            // research sum below walks the same names without checking again and relies on this.
            ASSERT_TRUE(dinosaur) << name;
            // The bone count applies to each dinosaur of the digsite: in the first, every dinosaur
            // adds 5 times its XP per new fossil, plus the two one-time rewards.
            earned += bones[digsite] * dinosaur->expPerNewFossil + dinosaur->revealReward.exp +
                      dinosaur->completionReward.exp;
        }
    }

    // Rooms are paid in research ("RESEARCH"). What a player holds at a room's level: the research of the digsites
    // opened at least two levels before it (by then their skeletons are complete, as above): each dinosaur's
    // completion reward and about one repeated fossil per bone. A room costs between a quarter and four fifths
    // of it (the rest pays the first upgrades), and no room costs less than the one before.
    auto researchHeldAt = [&](int level)
    {
        int64_t held = 0;
        for (int digsite = 0; digsite < digsites; ++digsite)
        {
            // For a room at level 10, a digsite that opens at level 8 counts and one that opens at
            // level 9 does not.
            if (table.GetDigsiteUnlockLevel(digsite) > level - 2)
                continue;
            for (const auto& name : GameBalanceManager::Digsites()[digsite].dinosaurs)
            {
                auto dinosaur = GameBalanceManager::GetDinossaur(name);
                held += dinosaur->completionReward.museumCurrency + bones[digsite] * dinosaur->museumCurrencyOnRepeated;
            }
        }
        return held;
    };
    const auto& costs = GameBalanceManager::GameConstants().museumUnlockCost;
    EXPECT_EQ(costs.front(), 0) << "the first room is the museum itself";
    // Starts at the second room, because the first is free and has no room before it to compare
    // with.
    for (int room = 1; room < rooms; ++room)
    {
        const int level = table.GetMuseumRoomUnlockLevel(room);
        const int64_t held = researchHeldAt(level);
        SCOPED_TRACE("room " + std::to_string(room + 1) + " at level " + std::to_string(level) + ", " +
                     std::to_string(held) + " research held");
        // Both bounds are multiplied out to stay in whole numbers. With 1000 research held, a cost
        // may run from 250 to 800.
        EXPECT_LE(costs[room] * 5, held * 4) << "out of reach at the level that opens it";
        EXPECT_GE(costs[room] * 4, held) << "no goal at all";
        EXPECT_GE(costs[room], costs[room - 1]);
    }
}

// A remote value the schemas refuse falls back to the shipped default before the game reads it.
TEST(ProgressionSchemas, RefuseRemoteValuesTheGameCouldNotPlayWith)
{
    ServiceLocator::ServiceContainer services;
    QuillGames::RemoteConfigValidator validator;
    // Without its schemas the validator could not tell a good value from a bad one, so a failing
    // Init ends the test here.
    ASSERT_NO_THROW(validator.Init());
    struct Case
    {
        const char* key;
        const char* value;
        bool valid;
    };
    // Each key has a valid value next to the refused ones, so a validator that refuses everything
    // fails too. The bounds differ by key: 0 is refused as XP, as a digsite number and as the
    // energy override, yet allowed as the seconds to open a box.
    const Case cases[] = {
        {"LevelUpRewards", R"({"RewardsList": [{"XpToNextLevel": 100}]})", true},
        {"LevelUpRewards", R"({"RewardsList": []})", false},
        {"LevelUpRewards", R"({"RewardsList": [{"XpToNextLevel": 0}]})", false},
        {"LevelUpRewards", R"({"RewardsList": [{"MainRewards": {}}]})", false},
        {"LevelUpRewards", R"({"RewardsList": [{"XpToNextLevel": 5, "MainRewards": {"Digsites": [0]}}]})", false},
        {"LevelUpRewards", R"({"RewardsList": [{"XpToNextLevel": 5, "SecondaryRewards": {"SC": -1}}]})", false},
        {"OnboardingDigsite", R"({"EnergyOverride": 5, "DigsiteConfigForEachPartDict": {}})", true},
        {"OnboardingDigsite",
         R"({"EnergyOverride": 5, "DigsiteConfigForEachPartDict": {"first": {"NameOfFossilsToSpawn": [], "EmptySpaceAmount": 1}}})",
         false},
        {"OnboardingDigsite",
         R"({"EnergyOverride": 5, "DigsiteConfigForEachPartDict": {"0": {"NameOfFossilsToSpawn": ["Skull"]}}})", false},
        {"OnboardingDigsite", R"({"EnergyOverride": 0, "DigsiteConfigForEachPartDict": {}})", false},
        {"OnboardingLab", R"({"SecondsToOpenBox": 0})", true},
        {"OnboardingLab", R"({"SecondsToOpenBox": "soon"})", false},
    };
    for (const Case& c : cases)
    {
        // A fresh list for each case. The verdict is what counts, and the texts of the errors are
        // not compared.
        std::vector<std::string> errors;
        EXPECT_EQ(validator.ValidateValue(c.key, c.value, errors), c.valid) << c.key << " " << c.value;
    }
}

} // namespace
