// The first hour of a new player, played by the built game's scripted player (--script, development builds):
// presses of the screens' named widgets through the event system on the manual clock, headless. Once to its end
// with the numbers checked against the shipped balance data, and killed at random moments to see that every
// later start keeps what was committed and pays nothing twice.
#include "AppRun.h"
#include "PlayData.h"
#include "legacy-save/LegacyFormat.h"
#include "legacy-save/LegacyRecords.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace apptest;
using testing_support::TempFolder;
using namespace Cretavale;
const std::vector<std::string> HeadlessEnvironment = Environment({}, {"DISPLAY", "WAYLAND_DISPLAY"});

std::vector<std::string> Play(const fs::path& script, const fs::path& data, int64_t clock)
{
    return {CRETAVALE_APP, "--headless",        "--script", script.string(), "--data-dir", data.string(),
            "--clock",     std::to_string(clock)};
}

constexpr const char* CreditsSql = "SELECT CreditId || '=' || CreditValue FROM CreditsDAO ORDER BY CreditId";

// Every balance of a game that closed ("SOFT=300"), read without leaving journal files behind.
std::vector<std::string> Credits(const fs::path& data)
{
    return Query(data / "GamePersistence.db", CreditsSql);
}

// The same of a killed game, whose last commits may still be in the write-ahead log: a copy of the file and its
// log, opened as the next start opens them (the log replayed), so the game's own files stay as the kill left them.
// Empty when the game had not made its database yet.
std::vector<std::string> CreditsAfterKill(const fs::path& data, const fs::path& scratch)
{
    const fs::path file = data / "GamePersistence.db";
    if (!fs::exists(file))
        return {};
    fs::create_directories(scratch);
    fs::copy_file(file, scratch / file.filename(), fs::copy_options::overwrite_existing);
    if (fs::exists(data / "GamePersistence.db-wal"))
        fs::copy_file(data / "GamePersistence.db-wal", scratch / "GamePersistence.db-wal",
                      fs::copy_options::overwrite_existing);
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((scratch / file.filename()).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, CreditsSql, -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

// The first session's moment, 2026-01-01 00:00:01 UTC. A script's visits are seeded in turn from its clock's start,
// so its digs, and the boxes they bring, are the same on every run; the script follows those of this moment.
constexpr int64_t FirstSessionClock = 1767225601;

TEST(PlayThroughTest, TheFirstHourThroughTheScreensLeavesWhatTheBalanceDataSays)
{
    TempFolder folder;
    const fs::path data = folder.path() / "data";
    const int64_t start = FirstSessionClock;
    auto first = RunProgram(Play(Script("first-session.txt"), data, start),
                            HeadlessEnvironment, folder.path());
    ExpectCleanRun(first);
    ASSERT_EQ(first.output.find("script: failed"), std::string::npos) << first.output;
    const auto clocks = Logged(first.output, "clock");
    ASSERT_FALSE(clocks.empty()) << first.output;
    ExpectNoJournal(data);
    // Nothing the screens show is missing: every reward's flying icons found their counter, every picture its
    // asset, every speaker of a dialogue their portrait.
    for (const char* missing : {"[error] [ResourceFeedback]", "[error] [assets]", "[error] [ui]"})
        EXPECT_EQ(first.output.find(missing), std::string::npos) << missing << "\n" << first.output;

    // Energy, from each visit's end in the data folder's analytics log: one visit for each of the script's digs,
    // each ended by its objective (every find out) with some of its energy spent and never more than it had: the
    // guided digs' own amount for the two tutorial visits, the digsites' start energy after them.
    std::vector<nlohmann::json> visits;
    {
        std::ifstream events(data / "analytics_events.jsonl");
        for (std::string line; std::getline(events, line);)
            if (auto event = nlohmann::json::parse(line, nullptr, false);
                event.is_object() && event.value("name", "") == "expedition_finished")
                visits.push_back(event.at("parameters"));
    }
    int digs = 0;
    {
        std::ifstream lines(Script("first-session.txt"));
        for (std::string line; std::getline(lines, line);)
            digs += line.rfind("dig ", 0) == 0;
    }
    ASSERT_EQ(visits.size(), static_cast<size_t>(digs)) << first.output;
    const double guidedEnergy = Shipped("RemoteConfig/Progression.json").at("OnboardingDigsite").at("EnergyOverride");
    const double startEnergy = Shipped("StreamingAssets/Constants.json").at("digsiteStartEnergy");
    double energySpent = 0;
    for (size_t i = 0; i < visits.size(); ++i)
    {
        SCOPED_TRACE("visit " + std::to_string(i + 1));
        const auto& visit = visits[i];
        EXPECT_EQ(visit.at("reason"), "objective");
        EXPECT_EQ(visit.at("fossils_found"), visit.at("fossils_available"));
        const double used = visit.at("energy_used").get<double>();
        EXPECT_GE(used, 1);
        EXPECT_LE(used, i < 2 ? guidedEnergy : startEnergy);
        energySpent += used;
    }
    RecordProperty("energy_spent", std::to_string(static_cast<int>(energySpent)));

    // The finds: every bone the guided digs place, of the one tutorial dinosaur, and the bones of the digsite the
    // first level opens. Every box opened; a dinosaur unlocked for each one found.
    const auto progression = Shipped("RemoteConfig/Progression.json");
    const auto& levels = progression.at("LevelUpRewards").at("RewardsList");
    std::set<std::string> guided;
    for (const auto& [part, dig] : progression.at("OnboardingDigsite").at("DigsiteConfigForEachPartDict").items())
        for (const auto& bone : dig.at("NameOfFossilsToSpawn"))
            guided.insert(bone.get<std::string>());
    // Dinosaur -> the rarity of each bone revealed (a box the lab's two scientists could not finish in the session
    // stays in the lab, its bones found but not revealed).
    std::map<std::string, std::vector<int>> bonesOf;
    constexpr const char* Revealed = "3"; // the analysis state of a revealed bone
    for (const auto& row : Query(data / "GamePersistence.db",
                                 (std::string("SELECT Dinosaur || '/' || Rarity FROM CollectedFossilsDao WHERE AnalysisState = ") +
                                  Revealed + " ORDER BY UniqueCollectableId")
                                     .c_str()))
        bonesOf[row.substr(0, row.find('/'))].push_back(std::stoi(row.substr(row.find('/') + 1)));
    const auto tutorialDino =
        Query(data / "GamePersistence.db", "SELECT Dinosaur FROM CollectedFossilsDao ORDER BY UniqueCollectableId LIMIT 1");
    ASSERT_EQ(tutorialDino.size(), 1u);
    EXPECT_EQ(bonesOf[tutorialDino[0]].size(), guided.size());
    ASSERT_GE(bonesOf.size(), 2u) << "the third dig found the next digsite's bones";
    EXPECT_EQ(Count(data, "SELECT COUNT(*) FROM LabBoxDao"),
              Count(data, std::string("SELECT COUNT(DISTINCT BoxId) FROM CollectedFossilsDao WHERE AnalysisState != ") +
                              Revealed))
        << "a box stays in the lab while, and only while, its bones wait to be revealed";
    EXPECT_LE(Count(data, "SELECT COUNT(*) FROM LabBoxDao"), 1) << "at most the box of the third dinosaur";
    EXPECT_EQ(Count(data, "SELECT COUNT(*) FROM UnlockedDinosaursDao"), static_cast<int64_t>(bonesOf.size()));

    // Experience: each new bone, each first reveal, each completion, and the decoration's opening, less what still
    // waits on a skeleton's balloon; the first level's threshold passed once (the level-up and its popup).
    const auto dinosaurs = Shipped("StreamingAssets/Dinossaurs.json");
    const auto decorations = Shipped("RemoteConfig/Decorations.json").at("decorations");
    const auto& bench = decorations.at(0); // the shop's first card
    int64_t xp = bench.at("xpGainedWhenPurchased").get<int64_t>();
    double hard = 0;
    for (const auto& [name, found] : bonesOf)
    {
        const auto& dino = Dinosaur(dinosaurs, name);
        const size_t bones = Shipped("Configs/Dinosaurs/" + name + ".json").at("fossilConfigs").size();
        xp += dino.at("expPerNewFossil").get<int64_t>() * static_cast<int64_t>(found.size()) +
              dino.at("revealReward").at("exp").get<int64_t>();
        hard += dino.at("revealReward").at("hardCurrency").get<double>();
        if (found.size() == bones)
        {
            xp += dino.at("completionReward").at("exp").get<int64_t>();
            hard += dino.at("completionReward").at("hardCurrency").get<double>();
        }
    }
    auto waiting = [&](const char* credit)
    {
        return Count(data, std::string("SELECT COALESCE(SUM(RewardCreditAmount), 0) FROM MuseumObjectRewardDAO "
                                       "WHERE RewardCreditName = '") + credit + "'");
    };
    xp -= waiting("XP");
    hard -= static_cast<double>(waiting("HARD"));
    int level = 0;
    int64_t left = xp;
    while (left >= levels.at(level).at("XpToNextLevel").get<int64_t>())
        left -= levels.at(level++).at("XpToNextLevel").get<int64_t>();
    const auto experience = Experience(data);
    EXPECT_EQ(experience.currentLevelIndex, 1) << "the first level-up, and only it";
    EXPECT_EQ(experience.currentLevelIndex, level);
    EXPECT_EQ(experience.currentXP, left);
    const auto& second = levels.at(1).at("SecondaryRewards");

    // The day's quests: the rows are the day's three, in the order of their definitions, which is the order of the
    // collected slots; each collected one is complete, the video quest among them, and its reward paid.
    const auto quests = Shipped("RemoteConfig/Quests.json").at("AvailableQuests").at("AvailableQuests");
    std::map<std::string, int64_t> progress;
    for (const auto& row : Query(data / "GamePersistence.db", "SELECT QuestId || '=' || CurrentProgress FROM QuestObjectiveDao"))
        progress[row.substr(0, row.find('='))] = std::stoll(row.substr(row.find('=') + 1));
    std::vector<const nlohmann::json*> day;
    for (const auto& quest : quests)
        if (progress.contains(quest.at("QuestId").get<std::string>()))
            day.push_back(&quest);
    ASSERT_EQ(day.size(), 3u);
    const auto slots = nlohmann::json::parse(Stored(data, "DailyQuestQuestsCollected"));
    ASSERT_EQ(slots.size(), day.size());
    std::map<std::string, double> questPaid;
    std::vector<std::string> collected;
    for (size_t slot = 0; slot < day.size(); ++slot)
    {
        const auto& quest = *day[slot];
        const std::string id = quest.at("QuestId");
        if (!slots[slot].get<bool>())
            continue;
        collected.push_back(id);
        EXPECT_GE(progress[id], quest.at("Objective").at("ProgressAmountToComplete").get<int64_t>()) << id;
        questPaid[quest.at("Rewards").at(0).at("RewardId")] += quest.at("Rewards").at(0).at("Amount").get<double>();
    }
    ASSERT_FALSE(collected.empty()) << "a quest claimed";
    EXPECT_NE(std::find_if(collected.begin(), collected.end(),
                           [&](const std::string& id)
                           {
                               for (const auto& quest : quests)
                                   if (quest.at("QuestId") == id)
                                       return quest.at("Objective").at("ObjectiveId") == "AD_WATCHED_HURRY_LAB";
                               return false;
                           }),
              collected.end())
        << "the hurry video's quest";

    // Hard currency: the starting wallet, the skeletons' rewards paid, the level's, the quests'.
    constexpr double StartingHard = 10; // the starting wallet, kept in the file at the first change
    EXPECT_EQ(Credit(data, "HARD"), StartingHard + hard + second.at("HC").get<double>() + questPaid["HARD"]);
    // Research: the decoration shop's first opening tops it up to its minimum.
    EXPECT_EQ(Credit(data, "RESEARCH"), Shipped("RemoteConfig/Decorations.json")
                                            .at("DecorationShopOnboardingConfig")
                                            .at("MinimumMcValueAtOnboarding")
                                            .get<double>());

    // Coins: the starting ones and the level's, less the visit to the digsite the level opened and the bench, plus
    // the safe's guided first collect (its minimum: the safe held a few coins), the quests' and what the safe
    // gathered in the session's last minutes.
    const auto constants = Shipped("StreamingAssets/Constants.json");
    const auto economy = Shipped("RemoteConfig/Economy.json");
    const int opened = levels.at(1).at("MainRewards").at("Digsites").at(0).get<int>();
    const double visit =
        Shipped("StreamingAssets/Digsite.json").at("digsites").at(opened - 1).at("SoftCurrencyCost").get<double>();
    const double coins = constants.at("initialSoftCurrency").get<double>() + second.at("SC").get<double>() - visit -
                         bench.at("cost").get<double>() +
                         economy.at("MuseumSafe").at("MinimumOnboardingSCAmount").get<double>() + questPaid["SOFT"];
    // The museum's income a minute: each dinosaur's coins a minute shared over its bones, each at its rarity.
    double perMinute = 0;
    for (const auto& [name, found] : bonesOf)
    {
        const double share = Dinosaur(dinosaurs, name).at("softCurrencyPerMinute").get<double>() /
                             static_cast<double>(Shipped("Configs/Dinosaurs/" + name + ".json").at("fossilConfigs").size());
        double income = 0;
        for (int rarity : found)
            income += constants.at("fossilRarityMultiplier").at(static_cast<size_t>(rarity)).get<double>() * share;
        perMinute += std::floor(income + 1e-9);
    }
    const double afterFirst = Credit(data, "SOFT");
    EXPECT_GE(afterFirst, coins);
    EXPECT_LE(afterFirst, coins + perMinute * 10) << "ten minutes of income at most";

    // The grid's record: every dinosaur found and the bench, bought, built and opened.
    std::set<std::string> found;
    for (const auto& [name, bones] : bonesOf)
        found.insert(name);
    EXPECT_EQ(PlacedDinosaurs(data), found);
    EXPECT_EQ(PlacedDecorations(data), std::vector<std::string>{bench.at("id").get<std::string>()});
    EXPECT_EQ(Count(data, "SELECT COUNT(*) FROM DecorationConstructionDao WHERE IsConstructionInaugurated = 1"), 1);

    // Two hours later the safe pays what the museum earned while the game was closed: at least the income of those
    // minutes, within the safe's capacity.
    auto reopened = RunProgram(Play(Script("reopened.txt"), data, clocks.back() + 7200),
                               HeadlessEnvironment, folder.path());
    ExpectCleanRun(reopened);
    ASSERT_EQ(reopened.output.find("script: failed"), std::string::npos) << reopened.output;
    ExpectNoJournal(data);
    const double capacity = economy.at("MuseumSafeCapacityConfig").at("Upgrades").at(0).at("Value").get<double>();
    const double offline = Credit(data, "SOFT") - afterFirst;
    EXPECT_GE(offline, std::min(capacity, perMinute * 120)) << reopened.output;
    EXPECT_LE(offline, capacity) << reopened.output;

    // The key-value store and the legacy files: the consent answer kept, the records of the session written.
    std::ifstream prefs(data / "playerprefs.json");
    const auto entries = nlohmann::json::parse(prefs).at("entries");
    EXPECT_TRUE(entries.contains("Quill_CMP_Result"));
    for (const char* file : {"ExperienceSave.data", "MuseumGridSave.data", "Player.data", "UserInfoSaveData.data"})
        EXPECT_GT(fs::exists(data / file) ? fs::file_size(data / file) : 0, 0u) << file;
}

// What a killed game left that is not whole: a legacy record that does not read, a prefs file that is not JSON, a
// database (read through a copy with its log) that fails its integrity check.
template <class Record> void ExpectRecord(const fs::path& data, std::vector<std::string>& problems)
{
    const fs::path file = data / Record::FileName;
    if (!fs::exists(file))
        return;
    try
    {
        LegacyFormat::Decode<Record>(ReadFile(file));
    }
    catch (const std::exception& error)
    {
        problems.push_back(std::string(Record::FileName) + ": " + error.what());
    }
}

std::vector<std::string> HalfWritten(const fs::path& data, const fs::path& scratch)
{
    std::vector<std::string> problems;
    ExpectRecord<PlayerData>(data, problems);
    ExpectRecord<ExpeditionSaveData>(data, problems);
    ExpectRecord<UpgradeData>(data, problems);
    ExpectRecord<MuseumGridSaveData>(data, problems);
    ExpectRecord<MuseumInventorySaveData>(data, problems);
    ExpectRecord<MuseumUpgradeSaveData>(data, problems);
    ExpectRecord<ExperienceSaveData>(data, problems);
    ExpectRecord<UserInfoSaveData>(data, problems);
    if (fs::exists(data / "playerprefs.json") && !nlohmann::json::accept(ReadFile(data / "playerprefs.json")))
        problems.push_back("playerprefs.json is not JSON");
    if (fs::exists(scratch / "GamePersistence.db"))
    {
        const auto check = Query(scratch / "GamePersistence.db", "PRAGMA integrity_check");
        if (check != std::vector<std::string>{"ok"})
            problems.push_back("GamePersistence.db: " + (check.empty() ? std::string("does not open") : check[0]));
    }
    return problems;
}

// One kill: the script's step it waits for in the log, the milliseconds after it, and what was seen.
struct KillMoment
{
    int step = 0;
    int delayMs = 0;
    std::string killed;    // the killed run's output
    RunResult restarted;   // the start after it
    std::vector<std::string> before, after;
    std::vector<std::string> missing;     // milestones committed before the kill that the data no longer shows
    std::vector<std::string> halfWritten; // files the kill left broken (HalfWritten)
};

void KillAndRestart(KillMoment& kill, const fs::path& script, const fs::path& restart, int64_t start)
{
    TempFolder folder;
    const fs::path data = folder.path() / "data";
    auto run = StartProgram(Play(script, data, start), HeadlessEnvironment, folder.path());
    if (run.pid == 0)
    {
        kill.killed = run.error;
        return;
    }
    WaitForOutput(run, "script: step " + std::to_string(kill.step) + ":", std::chrono::seconds(60));
    std::this_thread::sleep_for(std::chrono::milliseconds(kill.delayMs));
    ::kill(run.pid, SIGKILL);
    kill.killed = Finish(run).output;
    kill.before = CreditsAfterKill(data, folder.path() / "copy");
    kill.halfWritten = HalfWritten(data, folder.path() / "copy");
    const auto clocks = Logged(kill.killed, "clock");
    kill.restarted = RunProgram(Play(restart, data, clocks.empty() ? start : clocks.back()), HeadlessEnvironment,
                                folder.path());
    kill.after = Credits(data);
    const auto milestones = Milestones(script);
    for (int64_t step : Logged(kill.killed, "committed"))
        if (auto mark = milestones.find(static_cast<int>(step)); mark != milestones.end() && !Holds(mark->second, data))
            kill.missing.push_back(mark->second);
}

TEST(PlayThroughTest, KilledAtSeededMomentsEveryLaterStartKeepsWhatWasCommittedAndPaysNothingTwice)
{
    // CRETAVALE_KILL_SEED replays the moments of an earlier run.
    const char* replay = std::getenv("CRETAVALE_KILL_SEED");
    const unsigned seed = replay ? static_cast<unsigned>(std::stoul(replay)) : std::random_device{}();
    std::printf("kill moments drawn from seed %u\n", seed);
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 random(seed);

    const fs::path script = Script("first-session.txt");
    const fs::path restart = Script("restart.txt");
    // The lines the killed run is sure to reach: its commands, but for those of "when" blocks (a second box in
    // the lab), which a run may skip.
    std::vector<int> steps;
    {
        std::ifstream lines(script);
        int depth = 0;
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number)
        {
            std::istringstream words(line.substr(0, line.find('#')));
            std::string command;
            if (!(words >> command))
                continue;
            if (depth == 0)
                steps.push_back(number);
            depth += command == "when" ? 1 : command == "end" ? -1 : 0;
        }
    }
    ASSERT_FALSE(steps.empty());
    // A moment is a step of the script and a time after the game logged its start (a long step, a dig, is
    // killed inside too).
    // A sanitizer build runs the game several times slower and larger: fewer moments, fewer at once.
#if CRETAVALE_SLOW_BUILD
    constexpr int Kills = 10;
    constexpr int AtOnce = 5;
#else
    constexpr int Kills = 50;
    constexpr int AtOnce = 10;
#endif
    std::vector<KillMoment> kills(Kills);
    std::uniform_int_distribution<size_t> step(0, steps.size() - 1);
    std::uniform_int_distribution<int> delay(0, 1500);
    for (auto& kill : kills)
    {
        kill.step = steps[step(random)];
        kill.delayMs = delay(random);
    }
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < AtOnce; ++i)
        workers.emplace_back(
            [&]
            {
                for (int k = next++; k < Kills; k = next++)
                    KillAndRestart(kills[k], script, restart, FirstSessionClock);
            });
    for (auto& worker : workers)
        worker.join();

    for (const auto& kill : kills)
    {
        SCOPED_TRACE("killed " + std::to_string(kill.delayMs) + " ms after step " + std::to_string(kill.step) +
                     " started");
        ExpectCleanRun(kill.restarted);
        EXPECT_EQ(kill.restarted.output.find("script: failed"), std::string::npos) << kill.restarted.output;
        // A start on its own pays nothing: the balances are the ones the killed run left (a restart during the
        // guided onboarding grants the new player's starting coins no second time).
        if (!kill.before.empty())
        {
            EXPECT_EQ(kill.after, kill.before) << kill.restarted.output;
        }
        EXPECT_TRUE(kill.missing.empty()) << kill.missing.front() << " was committed\n" << kill.killed;
        EXPECT_TRUE(kill.halfWritten.empty()) << kill.halfWritten.front() << "\n" << kill.killed;
    }
}

} // namespace
