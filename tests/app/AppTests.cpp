// The built game as a player starts it: a child process of the real executable, headless or windowed under a
// private X server (Xvfb). A sanitizer report in the child fails the test like a wrong exit code.
#include "support/TempFolder.h"
#include "support/XvfbDisplay.h"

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
#include <optional>
#include <ostream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
using testing_support::TempFolder;
namespace fs = std::filesystem;

constexpr auto kRunDeadline = std::chrono::seconds(90);

struct RunResult
{
    int exitCode = -1;  // -1: killed at the deadline or by a signal
    std::string output; // stdout and stderr together
};

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The environment with `set` entries added or replaced and `drop` names removed.
std::vector<std::string> Environment(const std::vector<std::string>& set, const std::vector<std::string>& drop)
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

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Runs the program to its end (killed after the deadline), its output collected in a file of `folder`.
RunResult RunProgram(std::vector<std::string> argv, std::vector<std::string> env, const fs::path& folder)
{
    fs::path log = folder / "output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    auto args = Pointers(argv);
    auto envp = Pointers(env);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    RunResult result;
    if (spawned != 0)
    {
        result.output = std::string("cannot start ") + args[0] + ": " + std::strerror(spawned);
        return result;
    }
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + kRunDeadline;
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

// The first line of a sanitizer's report in the output, if any.
std::optional<std::string> SanitizerReport(const std::string& output)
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

void ExpectCleanRun(const RunResult& run)
{
    auto report = SanitizerReport(run.output);
    EXPECT_FALSE(report) << *report << "\n--- output ---\n" << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

class AppTest : public testing::Test
{
protected:
    std::vector<std::string> Game(std::vector<std::string> args)
    {
        args.insert(args.begin(), CRETAVALE_APP);
        args.push_back("--data-dir");
        args.push_back((folder.path() / "data").string());
        return args;
    }

    TempFolder folder;
};

TEST_F(AppTest, RunsHeadlessToItsLastFrameAndExits)
{
    auto run = RunProgram(Game({"--headless", "--frames", "300"}), Environment({}, {"DISPLAY", "WAYLAND_DISPLAY"}),
                          folder.path());
    ExpectCleanRun(run);
    EXPECT_NE(run.output.find("Ran 300 frames"), std::string::npos) << run.output;
}

TEST_F(AppTest, RefusesAScreenshotWithoutTheWindow)
{
    fs::path shot = folder.path() / "shot.bmp";
    auto run = RunProgram(Game({"--headless", "--frames", "10", "--screenshot", shot.string()}), Environment({}, {}),
                          folder.path());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cannot be used with --headless"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_FALSE(SanitizerReport(run.output)) << run.output;
}

#ifdef CRETAVALE_HAS_WINDOW
struct BmpSize
{
    int32_t width = 0;
    int32_t height = 0;
};

// Width and height from a BMP's header, once the header and every row of pixels are in the file.
std::optional<BmpSize> ReadBmpSize(const fs::path& file, std::string& why)
{
    std::string data = ReadFile(file);
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(uint8_t(data[at]) | uint8_t(data[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M')
    {
        why = "not a BMP file (" + std::to_string(data.size()) + " bytes)";
        return std::nullopt;
    }
    BmpSize size{static_cast<int32_t>(u32(18)), static_cast<int32_t>(u32(22))};
    size.height = size.height < 0 ? -size.height : size.height;
    uint64_t bitsPerPixel = u16(28);
    uint64_t rowBytes = (static_cast<uint64_t>(size.width) * bitsPerPixel + 31) / 32 * 4;
    uint64_t needed = u32(10) + rowBytes * static_cast<uint64_t>(size.height);
    if (size.width <= 0 || size.height == 0 || data.size() < needed)
    {
        why = "the BMP holds " + std::to_string(data.size()) + " bytes, its " + std::to_string(size.width) + "x" +
              std::to_string(size.height) + " pixels need " + std::to_string(needed);
        return std::nullopt;
    }
    return size;
}

struct WindowSize
{
    int width;
    int height;
};

void PrintTo(const WindowSize& size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}

class AppWindowTest : public AppTest, public testing::WithParamInterface<WindowSize>
{
};

// The window's environment: the private display, and under the address sanitizer the libraries SDL unloads
// kept loaded for the leak check (KeepLibrariesLoaded.c) and D-Bus's lifelong allocations left out
// (support/lsan.supp).
std::vector<std::string> WindowEnvironment(const std::string& display)
{
    std::vector<std::string> set = {"DISPLAY=" + display};
#ifdef CRETAVALE_KEEP_LIBRARIES_LOADED
    set.push_back(std::string("LD_PRELOAD=") + CRETAVALE_KEEP_LIBRARIES_LOADED);
    // g++'s sanitizer runtime is a shared library and wants to be loaded first; the preloaded file needs none.
    const char* asan = std::getenv("ASAN_OPTIONS");
    set.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0");
    const char* lsan = std::getenv("LSAN_OPTIONS");
    set.push_back(std::string("LSAN_OPTIONS=") + (lsan ? std::string(lsan) + ":" : "") +
                  "suppressions=" + CRETAVALE_LSAN_SUPPRESSIONS);
#endif
    return Environment(set, {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
}

TEST_P(AppWindowTest, TheScreenshotHasTheWindowsExactSize)
{
    // A private X server of this test process, on a display it picks itself, so parallel tests never share one.
    const auto& server = testing_support::XvfbDisplay::Shared();
    WindowSize size = GetParam();
    fs::path shot = folder.path() / "shot.bmp";
    std::string sizeText = std::to_string(size.width) + "x" + std::to_string(size.height);
    auto run = RunProgram(Game({"--frames", "60", "--size", sizeText, "--screenshot", shot.string()}),
                          WindowEnvironment(server.display()), folder.path());
    ExpectCleanRun(run);
    std::string why;
    auto image = ReadBmpSize(shot, why);
    ASSERT_TRUE(image) << why << "\n--- output ---\n" << run.output;
    EXPECT_EQ(image->width, size.width);
    EXPECT_EQ(image->height, size.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppWindowTest,
                         testing::Values(WindowSize{540, 960}, WindowSize{720, 1280}, WindowSize{1280, 1024},
                                         WindowSize{1, 1}),
                         [](const testing::TestParamInfo<WindowSize>& size)
                         { return std::to_string(size.param.width) + "x" + std::to_string(size.param.height); });
#endif

} // namespace
