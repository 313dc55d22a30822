// The first hour of a new player, played by the built game's scripted player (--script, development builds):
// presses of the screens' named widgets through the event system on the manual clock, headless. Once to its end
// with the numbers checked against the shipped balance data, and killed at random moments to see that every
// later start keeps what was committed and pays nothing twice.
#include "AppRun.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace apptest;
using testing_support::TempFolder;

// A new player's first session, widget by widget. "# milestone NAME" marks a step whose change the kill test
// looks for once the step is committed.
constexpr const char* FirstSession = R"(# The first start: the consent form, then the guided first dig.
press-if **/Card/AgreeButton
press-while **/Frame/Card/NextButton
dig 60
press-while **/Frame/Card/NextButton
press **/DigsiteEnding/Frame/Card/ReturnButton  # milestone first-dig
dump
close
)";

// Two hours later: the safe holds what the museum earned while the game was closed.
constexpr const char* Reopened = R"(seconds 5
dump
close
)";

// A start after a kill, touching nothing.
constexpr const char* Restart = R"(seconds 3
close
)";

const std::vector<std::string> HeadlessEnvironment = Environment({}, {"DISPLAY", "WAYLAND_DISPLAY"});

nlohmann::json Shipped(const std::string& relative)
{
    std::ifstream in(fs::path(CRETAVALE_ASSETS_DIR) / relative);
    return nlohmann::json::parse(in);
}

fs::path WriteScript(const fs::path& folder, const std::string& name, const char* text)
{
    const fs::path file = folder / name;
    std::ofstream(file) << text;
    return file;
}

std::vector<std::string> Play(const fs::path& script, const fs::path& data, int64_t clock)
{
    return {CRETAVALE_APP, "--headless",        "--script", script.string(), "--data-dir", data.string(),
            "--clock",     std::to_string(clock)};
}

// The numbers after "script: <word> " in the output, in order.
std::vector<int64_t> Logged(const std::string& output, const std::string& word)
{
    std::vector<int64_t> values;
    const std::string mark = "script: " + word + " ";
    for (size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1))
        values.push_back(std::stoll(output.substr(at + mark.size())));
    return values;
}

// The script's line numbers marked "# milestone NAME".
std::map<int, std::string> Milestones(const char* script)
{
    std::map<int, std::string> marks;
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
        if (size_t at = line.find("# milestone "); at != std::string::npos)
            marks[number] = line.substr(at + 12);
    return marks;
}

constexpr const char* CreditsSql = "SELECT CreditId || '=' || CreditValue FROM CreditsDAO ORDER BY CreditId";

// Every balance of a game that closed ("SOFT=300"), read without leaving journal files behind.
std::vector<std::string> Credits(const fs::path& data)
{
    return Query(data / "GamePersistence.db", CreditsSql);
}

// The same of a killed game, whose last commits may still be in the write-ahead log: read through it.
std::vector<std::string> CreditsAfterKill(const fs::path& data)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    const std::string uri = "file:" + (data / "GamePersistence.db").string() + "?mode=ro";
    if (fs::exists(data / "GamePersistence.db") &&
        sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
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

double Credit(const fs::path& data, const std::string& id)
{
    auto rows = Query(data / "GamePersistence.db",
                      ("SELECT CreditValue FROM CreditsDAO WHERE CreditId = '" + id + "'").c_str());
    return rows.empty() ? -1 : std::stod(rows[0]);
}

int64_t Count(const fs::path& data, const std::string& sql)
{
    auto rows = Query(data / "GamePersistence.db", sql.c_str());
    return rows.empty() ? -1 : std::stoll(rows[0]);
}

// What a milestone leaves in the data folder.
bool Holds(const std::string& milestone, const fs::path& data)
{
    if (milestone == "first-dig")
        return Count(data, "SELECT COUNT(*) FROM LabBoxDao") > 0;
    ADD_FAILURE() << "no check for the milestone " << milestone;
    return false;
}

TEST(PlayThroughTest, TheFirstHourThroughTheScreensLeavesWhatTheBalanceDataSays)
{
    TempFolder folder;
    const fs::path data = folder.path() / "data";
    const int64_t start = 1767225600; // 2026-01-01 00:00 UTC
    auto first = RunProgram(Play(WriteScript(folder.path(), "first.txt", FirstSession), data, start),
                            HeadlessEnvironment, folder.path());
    ExpectCleanRun(first);
    ASSERT_EQ(first.output.find("script: failed"), std::string::npos) << first.output;
    const auto clocks = Logged(first.output, "clock");
    ASSERT_FALSE(clocks.empty()) << first.output;

    const auto constants = Shipped("StreamingAssets/Constants.json");
    EXPECT_EQ(Credit(data, "SOFT"), constants.at("initialSoftCurrency").get<double>()) << first.output;

    auto reopened = RunProgram(Play(WriteScript(folder.path(), "reopened.txt", Reopened), data, clocks.back() + 7200),
                               HeadlessEnvironment, folder.path());
    ExpectCleanRun(reopened);
    ASSERT_EQ(reopened.output.find("script: failed"), std::string::npos) << reopened.output;
    ExpectNoJournal(data);
}

TEST(PlayThroughTest, KilledAtFiftyRandomMomentsEveryLaterStartKeepsWhatWasCommittedAndPaysNothingTwice)
{
    const unsigned seed = std::random_device{}();
    std::printf("kill moments drawn from seed %u\n", seed);
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 random(seed);

    TempFolder reference;
    const fs::path script = WriteScript(reference.path(), "first.txt", FirstSession);
    const fs::path restart = WriteScript(reference.path(), "restart.txt", Restart);
    const int64_t start = 1767225600;
    const auto began = std::chrono::steady_clock::now();
    auto whole = RunProgram(Play(script, reference.path() / "data", start), HeadlessEnvironment, reference.path());
    const auto length = std::chrono::steady_clock::now() - began;
    ExpectCleanRun(whole);
    ASSERT_EQ(whole.output.find("script: failed"), std::string::npos) << whole.output;
    const auto milestones = Milestones(FirstSession);

    constexpr int Kills = 50;
    constexpr int AtOnce = 10;
    std::uniform_real_distribution<double> moment(0.0, 1.0);
    for (int batch = 0; batch < Kills; batch += AtOnce)
    {
        struct Kill
        {
            std::unique_ptr<TempFolder> folder;
            Started run;
            std::chrono::steady_clock::time_point at;
        };
        std::vector<Kill> kills;
        const auto now = std::chrono::steady_clock::now();
        for (int i = batch; i < std::min(Kills, batch + AtOnce); ++i)
        {
            Kill kill;
            kill.folder = std::make_unique<TempFolder>();
            kill.at = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(length * moment(random));
            kill.run = StartProgram(Play(script, kill.folder->path() / "data", start), HeadlessEnvironment,
                                    kill.folder->path());
            ASSERT_NE(kill.run.pid, 0) << kill.run.error;
            kills.push_back(std::move(kill));
        }
        std::sort(kills.begin(), kills.end(), [](const Kill& a, const Kill& b) { return a.at < b.at; });
        for (auto& kill : kills)
        {
            std::this_thread::sleep_until(kill.at);
            ::kill(kill.run.pid, SIGKILL);
        }
        for (auto& kill : kills)
        {
            const auto killed = Finish(kill.run);
            const fs::path data = kill.folder->path() / "data";
            const auto committed = Logged(killed.output, "committed");
            const auto clocks = Logged(killed.output, "clock");
            SCOPED_TRACE("killed after step " + std::to_string(committed.empty() ? 0 : committed.back()));
            const auto before = CreditsAfterKill(data);

            auto again = RunProgram(Play(restart, data, clocks.empty() ? start : clocks.back()), HeadlessEnvironment,
                                    kill.folder->path());
            ExpectCleanRun(again);
            EXPECT_EQ(again.output.find("script: failed"), std::string::npos) << again.output;
            // A start on its own pays nothing: the balances are the ones the killed run left.
            if (!before.empty())
                EXPECT_EQ(Credits(data), before) << again.output;
            for (int64_t step : committed)
                if (auto mark = milestones.find(static_cast<int>(step)); mark != milestones.end())
                    EXPECT_TRUE(Holds(mark->second, data)) << mark->second << " was committed\n" << killed.output;
        }
    }
}

} // namespace
