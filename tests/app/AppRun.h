#pragma once

// Running the built game as a child process and reading what it leaves in its data folder.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace apptest
{
namespace fs = std::filesystem;

// A sanitizer build runs the game several times slower.
#if CRETAVALE_SLOW_BUILD
constexpr auto kRunDeadline = std::chrono::seconds(270);
#else
constexpr auto kRunDeadline = std::chrono::seconds(90);
#endif

struct RunResult
{
    int exitCode = -1;  // -1: killed at the deadline or by a signal
    std::string output; // stdout and stderr together
};

inline std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The environment with `set` entries added or replaced and `drop` names removed.
inline std::vector<std::string> Environment(const std::vector<std::string>& set, const std::vector<std::string>& drop)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
    {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& s : set)
            replaced |= s.substr(0, s.find('=')) == name;
        for (const auto& d : drop)
            replaced |= d == name;
        if (!replaced)
            env.push_back(text);
    }
    env.insert(env.end(), set.begin(), set.end());
    return env;
}

inline std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// A started program whose output goes to a file of its folder.
struct Started
{
    pid_t pid = 0;
    fs::path log;
    std::string error; // why it could not start
};

inline Started StartProgram(std::vector<std::string> argv, std::vector<std::string> env, const fs::path& folder)
{
    Started started;
    started.log = folder / "output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, started.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    auto args = Pointers(argv);
    auto envp = Pointers(env);
    int spawned = posix_spawn(&started.pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        started.pid = 0;
        started.error = std::string("cannot start ") + args[0] + ": " + std::strerror(spawned);
    }
    return started;
}

// Waits for a started program to end (killed after the deadline).
inline RunResult Finish(const Started& started, std::chrono::seconds limit = kRunDeadline)
{
    RunResult result;
    if (started.pid == 0)
    {
        result.output = started.error;
        return result;
    }
    pid_t pid = started.pid;
    const fs::path& log = started.log;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.output = ReadFile(log) + "\n[killed: still running after the deadline]";
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = ReadFile(log);
    if (WIFSIGNALED(status))
        result.output += "\n[ended by signal " + std::to_string(WTERMSIG(status)) + "]";
    return result;
}

// Runs the program to its end (killed after the deadline), its output collected in a file of `folder`.
inline RunResult RunProgram(std::vector<std::string> argv, std::vector<std::string> env, const fs::path& folder,
                            std::chrono::seconds limit = kRunDeadline)
{
    return Finish(StartProgram(std::move(argv), std::move(env), folder), limit);
}

// A windowed run's environment: the private display, and nothing else: a sanitizer build of the game keeps the
// libraries SDL unloads and leaves the system libraries' lifelong allocations out of its leak check by itself.
inline std::vector<std::string> WindowEnvironment(const std::string& display, std::vector<std::string> drop = {})
{
    std::vector<std::string> set = {"DISPLAY=" + display};
    drop.push_back("WAYLAND_DISPLAY");
    drop.push_back("SDL_VIDEODRIVER");
    return Environment(set, drop);
}

// Waits (wall clock) until the started program's output holds `text`; false at the deadline.
inline bool WaitForOutput(const Started& started, const std::string& text, std::chrono::seconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (ReadFile(started.log).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The tables of the game database, sorted; opened read-only without leaving journal files behind.
inline std::vector<std::string> Tables(const fs::path& file)
{
    std::vector<std::string> tables;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(("file:" + file.string() + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &stmt,
                               nullptr) == SQLITE_OK)
        {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return tables;
}

// The rows of a one-column query on the game database, read as Tables() reads.
inline std::vector<std::string> Query(const fs::path& file, const char* sql)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(("file:" + file.string() + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
        {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

inline void ExpectNoJournal(const fs::path& data)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(data / (std::string("GamePersistence.db") + suffix))) << suffix << " left in " << data;
}

// The scripts the scripted player plays in the tests (tests/app/scripts).
inline fs::path Script(const std::string& name)
{
    return fs::path(CRETAVALE_PLAY_SCRIPTS_DIR) / name;
}

// The numbers after "script: <word> " in a scripted run's output, in order.
inline std::vector<int64_t> Logged(const std::string& output, const std::string& word)
{
    std::vector<int64_t> values;
    const std::string mark = "script: " + word + " ";
    for (size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1))
        values.push_back(std::stoll(output.substr(at + mark.size())));
    return values;
}

// A shipped data file (assets/).
inline nlohmann::json Shipped(const std::string& relative)
{
    std::ifstream in(fs::path(CRETAVALE_ASSETS_DIR) / relative);
    return nlohmann::json::parse(in);
}

// One balance of the game database ("HARD"); -1 when there is none.
inline double Credit(const fs::path& data, const std::string& id)
{
    auto rows = Query(data / "GamePersistence.db",
                      ("SELECT CreditValue FROM CreditsDAO WHERE CreditId = '" + id + "'").c_str());
    return rows.empty() ? -1 : std::stod(rows[0]);
}

// The number a one-row query on the game database gives; -1 when it gives none.
inline int64_t Count(const fs::path& data, const std::string& sql)
{
    auto rows = Query(data / "GamePersistence.db", sql.c_str());
    return rows.empty() ? -1 : std::stoll(rows[0]);
}

inline int64_t Fossils(const fs::path& data)
{
    return Count(data, "SELECT COUNT(*) FROM CollectedFossilsDao");
}

// The bones the guided digs place (the shipped "OnboardingDigsite"), each once.
inline std::set<std::string> GuidedDigBones()
{
    std::set<std::string> bones;
    const auto progression = Shipped("RemoteConfig/Progression.json");
    for (const auto& [part, dig] : progression.at("OnboardingDigsite").at("DigsiteConfigForEachPartDict").items())
        for (const auto& bone : dig.at("NameOfFossilsToSpawn"))
            bones.insert(bone.get<std::string>());
    return bones;
}

// The first line of a sanitizer's report in the output, if any.
inline std::optional<std::string> SanitizerReport(const std::string& output)
{
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "WARNING: ThreadSanitizer",
                             "ThreadSanitizer:", "runtime error:", "ERROR: UndefinedBehaviorSanitizer"})
    {
        size_t at = output.find(mark);
        if (at != std::string::npos)
        {
            size_t start = output.rfind('\n', at);
            start = start == std::string::npos ? 0 : start + 1;
            return output.substr(start, output.find('\n', at) - start);
        }
    }
    return std::nullopt;
}

inline void ExpectCleanRun(const RunResult& run)
{
    auto report = SanitizerReport(run.output);
    EXPECT_FALSE(report) << *report << "\n--- output ---\n" << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

} // namespace apptest
