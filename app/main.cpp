// The Cretavale executable: the game in a desktop window, or headless.
#include "engine/core/Engine.h"
#include "engine/core/LeakCheck.h"
#include "engine/demo/SceneDemo.h"
#include "engine/log/Log.h"
#include "framework/ThreadingUtility.h"
#include "shell/DigsiteScene.h"
#include "shell/GameApplication.h"

#if CRETAVALE_DEV_BUILD
#include "ScreenOpener.h"
#include "PlayScript.h"
#include "digsite/generation/DigsiteController.h"
#include "engine/core/Random.h"
#endif

#ifdef CRETAVALE_HAS_WINDOW
#include "engine/window/Window.h"
#include "engine/window/WindowError.h"
#endif

#include <algorithm>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace
{
struct Options
{
    bool headless = false;
    int64_t frames = -1;
    std::string dataDir;
    int width = 0; // 0: portrait, 80% of the display's height
    int height = 0;
    std::string screenshot;
    bool sceneDemo = false;
    std::optional<int32_t> digsiteDemo; // the digsite to show
    std::string openScreen;             // development builds: the screen to open after the start
    bool help = false;
    std::string script;             // development builds: a scripted player (PlayScript.h)
    int64_t clock = 1767225600;     // with a script: the manual clock's start, seconds since 1970
};

constexpr const char* kUsage = R"(Usage: cretavale [options]

  --headless        run without a window (same game, no drawing)
  --frames N        stop after N frames
  --size WxH        window size in pixels (default: portrait, 80% of the display's height)
  --screenshot FILE after the last frame, save the window's picture as a BMP file (not with --headless)
  --data-dir DIR    keep saves, prefs and logs in DIR (default: $XDG_DATA_HOME/cretavale when that is an
                    absolute path, else ~/.local/share/cretavale, else ./cretavale-data when HOME is not set
                    either)
  --scene-demo      show the 3D layer's test scene instead of the game (a block grid and a skeleton;
                    drag to turn the camera, click a block to break it)
  --digsite-demo N  start the game in a visit of digsite N (0 to 9) instead of the museum: click blocks to
                    dig them, drag to move the camera; the finds go to the lab as in the game
  --open-screen NAME
                    development builds: play a player past the guided tutorial at the quests' level (ending
                    the tutorial in the saves of the data folder) and, once the Museum shows, tap the button
                    of screen NAME: museum, map, lab, collection, shop, progression, quests or settings
  --help            show this text
  --script FILE     (development builds) play the commands of FILE on a manual clock: presses of named widgets,
                    digs, time passing, closing; exit code 6 when a step cannot be done. With --headless a
                    press goes straight to the widget; in the window every press and every dig tap is a mouse
                    click at its place on the screen (moved there, pressed, released), through the window as
                    a player's mouse, so a covered or off-screen widget gets no click
  --clock SECONDS   with --script: the clock's start in seconds since 1970 (default 1767225600, 2026-01-01)

In the window the game keeps its phone shape (1080x1920, letterboxed when resized):
  mouse             is the finger: click to tap, drag to drag, wheel scrolls lists
  Esc               is the phone's back button
  F12               opens the QA panel (development builds; also the floating "QA" button)
  closing the window quits; minimising it pauses the game

Ctrl-C or SIGTERM ends the game as closing the window does. Exit codes: 0 the game ended, 1 bad options,
2 the data folder cannot be used, 3 no display for the window, 4 the screenshot could not be saved,
5 the game could not start (headless it ends at once; in the window after Quit).
)";

// A whole number from all of `text` (no sign, no trailing characters), within [minimum, maximum].
template <class T> bool ParseWhole(std::string_view text, T minimum, T maximum, T& out)
{
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return false;
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum)
        return false;
    out = value;
    return true;
}

// The shipped assets: installed beside the executable (<prefix>/share/cretavale/assets for <prefix>/bin/cretavale,
// as `cmake --install` lays them out) or in an "assets" folder next to it; the build tree's folder otherwise.
std::filesystem::path FindAssets()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
    {
        const auto folder = executable.parent_path();
        for (const auto& candidate : {folder / ".." / "share" / "cretavale" / "assets", folder / "assets"})
            if (std::filesystem::is_regular_file(candidate / "catalog.json", error))
                return std::filesystem::weakly_canonical(candidate, error);
    }
    return CRETAVALE_ASSETS_DIR;
}

// Set from the signal handler; the frame loop looks at it once per frame.
std::atomic<bool> stopRequested{false};
void RequestStop(int)
{
    stopRequested.store(true);
}

void CatchStopSignals()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool ParseSize(std::string_view text, int& width, int& height)
{
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return false;
    return ParseWhole(text.substr(0, x), 1, 16384, width) && ParseWhole(text.substr(x + 1), 1, 16384, height);
}

std::optional<Options> Parse(int argc, char** argv)
{
    Options options;
    std::vector<std::string_view> given;
    for (int i = 1; i < argc; ++i)
    {
        std::string_view arg = argv[i];
        // An option given twice has no one meaning (which size, which folder?): refused like a bad value.
        if (arg.starts_with("--") && std::find(given.begin(), given.end(), arg) != given.end())
        {
            std::fprintf(stderr, "cretavale: %s is given twice (see --help)\n", argv[i]);
            return std::nullopt;
        }
        given.push_back(arg);
        auto value = [&]() -> std::optional<std::string_view>
        {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (arg == "--headless")
            options.headless = true;
        else if (arg == "--scene-demo")
            options.sceneDemo = true;
        else if (arg == "--digsite-demo")
        {
            auto text = value();
            int32_t digsite = 0;
            if (!text || !ParseWhole<int32_t>(*text, 0, 9, digsite))
            {
                std::fprintf(stderr, "cretavale: --digsite-demo needs a digsite from 0 to 9 (got \"%s\")\n",
                             text ? std::string(*text).c_str() : "");
                return std::nullopt;
            }
            options.digsiteDemo = digsite;
        }
        else if (arg == "--open-screen")
        {
            auto text = value();
#if CRETAVALE_DEV_BUILD
            if (!text || !Cretavale::DevStart::IsOpenableScreen(*text))
            {
                std::fprintf(stderr,
                             "cretavale: --open-screen needs one of museum, map, lab, collection, shop, progression, "
                             "quests, settings (got \"%s\")\n",
                             text ? std::string(*text).c_str() : "");
                return std::nullopt;
            }
            options.openScreen = std::string(*text);
#else
            (void)text;
            std::fprintf(stderr, "cretavale: --open-screen is only in development builds\n");
            return std::nullopt;
#endif
        }
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--frames")
        {
            auto text = value();
            int64_t frames = 0;
            if (!text || !ParseWhole<int64_t>(*text, 0, std::numeric_limits<int64_t>::max(), frames))
            {
                std::fprintf(stderr, "cretavale: --frames needs a whole number of frames, such as 300 (got \"%s\")\n",
                             text ? std::string(*text).c_str() : "");
                return std::nullopt;
            }
            options.frames = frames;
        }
        else if (arg == "--size")
        {
            auto text = value();
            if (!text || !ParseSize(*text, options.width, options.height))
            {
                std::fprintf(stderr,
                             "cretavale: --size needs a width and height in pixels from 1 to 16384, such as 540x960 "
                             "(got \"%s\")\n",
                             text ? std::string(*text).c_str() : "");
                return std::nullopt;
            }
        }
        else if (arg == "--screenshot")
        {
            auto text = value();
            if (!text || text->empty())
            {
                std::fprintf(stderr, "cretavale: --screenshot needs a file name\n");
                return std::nullopt;
            }
            options.screenshot = std::string(*text);
        }
#if CRETAVALE_DEV_BUILD
        else if (arg == "--script")
        {
            auto text = value();
            if (!text || text->empty())
            {
                std::fprintf(stderr, "cretavale: --script needs a file\n");
                return std::nullopt;
            }
            options.script = std::string(*text);
        }
        else if (arg == "--clock")
        {
            auto text = value();
            if (!text || !ParseWhole<int64_t>(*text, 0, int64_t{1} << 40, options.clock))
            {
                std::fprintf(stderr, "cretavale: --clock needs seconds since 1970, such as 1767225600 (got \"%s\")\n",
                             text ? std::string(*text).c_str() : "");
                return std::nullopt;
            }
        }
#endif
        else if (arg == "--data-dir")
        {
            auto text = value();
            if (!text || text->empty())
            {
                std::fprintf(stderr, "cretavale: --data-dir needs a folder\n");
                return std::nullopt;
            }
            options.dataDir = std::string(*text);
        }
        else
        {
            std::fprintf(stderr, "cretavale: unknown option %s (see --help)\n", argv[i]);
            return std::nullopt;
        }
    }
    if (options.sceneDemo && options.digsiteDemo)
    {
        std::fprintf(stderr, "cretavale: --scene-demo and --digsite-demo show one thing each; choose one\n");
        return std::nullopt;
    }
    if (!options.openScreen.empty() && (options.sceneDemo || options.digsiteDemo))
    {
        std::fprintf(stderr, "cretavale: --open-screen opens a screen of the Museum; it cannot be used with a demo\n");
        return std::nullopt;
    }
    if (!options.script.empty() && (options.sceneDemo || options.digsiteDemo || !options.openScreen.empty() ||
                                     options.frames >= 0 || !options.screenshot.empty()))
    {
        std::fprintf(stderr, "cretavale: --script plays the game on its own clock; use it alone, with --headless or "
                             "--size\n");
        return std::nullopt;
    }
    if (options.width > 0 && options.headless)
    {
        std::fprintf(stderr, "cretavale: --size is the window's size; it cannot be used with --headless\n");
        return std::nullopt;
    }
    // A screenshot is the window's picture; without a window there is nothing to save, and saying nothing
    // would leave the caller looking for a file that never comes.
    if (!options.screenshot.empty() && options.headless)
    {
        std::fprintf(stderr,
                     "cretavale: --screenshot saves the window's picture; it cannot be used with --headless\n");
        return std::nullopt;
    }
#ifndef CRETAVALE_HAS_WINDOW
    if (!options.screenshot.empty())
    {
        std::fprintf(stderr,
                     "cretavale: --screenshot needs the window, which this build leaves out (CRETAVALE_WINDOW=OFF)\n");
        return std::nullopt;
    }
#endif
    return options;
}

#ifdef CRETAVALE_HAS_WINDOW
using GameWindow = std::unique_ptr<engine::window::Window>;

// The desktop window over the engine; null with a message on stderr when there is no display to show it on.
GameWindow OpenWindow(engine::Engine& engine, const Options& options)
{
    engine::window::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.audio = true;
    // A script's frames follow its own clock, not the display's refresh: drawn as fast as they go.
    windowOptions.vsync = options.script.empty();
    try
    {
        return engine::window::Window::Open(engine, windowOptions);
    }
    catch (const engine::window::WindowError& error)
    {
        std::fprintf(stderr,
                     "cretavale: cannot open the game window: %s.\n"
                     "Run with --headless to play without one, or under a display (xvfb-run -a cretavale ...).\n",
                     error.what());
        return nullptr;
    }
}
#if CRETAVALE_DEV_BUILD
// A script's taps as the window's mouse.
class WindowMouse final : public Cretavale::App::PlayScript::Mouse
{
public:
    explicit WindowMouse(engine::window::Window& window) : window_(window) {}
    bool Queue(Action action, engine::Vector2 at) override
    {
        using Window = engine::window::Window;
        return window_.QueueMouse(action == Action::Move      ? Window::MouseAction::Move
                                  : action == Action::Press ? Window::MouseAction::Press
                                                            : Window::MouseAction::Release,
                                  at);
    }
    void QueueClose() override { window_.QueueClose(); }

private:
    engine::window::Window& window_;
};
#endif
#else
using GameWindow = std::nullptr_t;
GameWindow OpenWindow(engine::Engine&, const Options&)
{
    engine::Log::Warning("This build has no window (CRETAVALE_WINDOW=OFF); running headless");
    return nullptr;
}
#endif
} // namespace

// Under the address sanitizer's leak check (sanitizer builds): the system libraries' lifelong allocations are
// theirs, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return engine::kSystemLeakSuppressions;
}

int main(int argc, char** argv)
{
    auto options = Parse(argc, argv);
    if (!options)
        return 1;
    if (options->help)
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Before the window: SDL leaves handlers that are already set alone.
    CatchStopSignals();

    engine::EngineOptions engineOptions;
    engineOptions.dataDir = options->dataDir;
    engineOptions.headless = options->headless;
    engineOptions.assetsDir = FindAssets();
#if CRETAVALE_DEV_BUILD
    Cretavale::App::PlayScript script;
    std::shared_ptr<engine::ManualSystemClock> scriptClock;
    if (!options->script.empty())
    {
        if (!script.Load(options->script))
            return 1;
        scriptClock = Cretavale::App::PlayScript::MakeClock(options->clock);
        engineOptions.clock = scriptClock;
        // Rolls seeded from the clock's start: a script started at the same moment draws the same digs.
        engine::Random::SetShared(std::make_shared<engine::Random>(static_cast<uint64_t>(options->clock)));
    }
#endif
    // The run owns the engine and, above it, every service; it goes (services first) before main returns, so
    // every database has finished its queue and closed and every worker thread has been joined by then.
    std::optional<Cretavale::GameApplication> game;
    try
    {
        game.emplace(engineOptions);
    }
    catch (const engine::DataFolderError& error)
    {
        std::fprintf(stderr, "cretavale: %s\n", error.what());
        return 2;
    }
#if CRETAVALE_DEV_BUILD
    // A script's visits are seeded in turn from its clock's start, whatever the frames before them drew.
    if (scriptClock)
        Cretavale::Digsite::DigsiteController::SeedVisitsFrom(static_cast<uint64_t>(options->clock));
#endif

    // Declared after the run, so it goes before the engine it draws.
    GameWindow window = nullptr;
    if (!options->headless)
    {
        window = OpenWindow(game->Engine(), *options);
#ifdef CRETAVALE_HAS_WINDOW
        if (!window)
            return 3;
#endif
    }

    if (options->sceneDemo)
    {
        QuillGames::ThreadingUtility::MainThreadInitialize();
        engine::demo::RegisterSceneDemo(game->Engine());
        game->Engine().Scenes().LoadScene(engine::demo::kSceneName);
    }
    else if (options->digsiteDemo)
    {
        // The whole game, whose start ends in a visit of the digsite instead of the museum.
        game->Start();
        if (!Cretavale::PlayDigsiteAfterStart(*options->digsiteDemo, 1))
            return 1;
    }
    else
    {
#if CRETAVALE_DEV_BUILD
        if (!options->openScreen.empty())
            Cretavale::DevStart::OpenScreenAfterStart(options->openScreen);
#endif
        game->Start();
    }

#if CRETAVALE_DEV_BUILD
    if (scriptClock)
    {
#ifdef CRETAVALE_HAS_WINDOW
        std::optional<WindowMouse> mouse;
        if (window)
            script.UseMouse(&mouse.emplace(*window));
#endif
        const bool played = script.Run(game->Engine(), *scriptClock, &stopRequested);
        const int code = game->StartFailed() ? 5 : played ? 0 : 6;
        window = nullptr; // before the engine it draws
        game.reset();
        return code;
    }
#endif
    // Headless frames keep the window's pace (the target frame rate), so a number of frames reaches the same
    // point of the game on every run; Ctrl-C and SIGTERM end the run as closing the window does.
    engine::Engine::RunOptions run;
    run.maxFrames = options->frames;
    run.realTime = true;
    run.stop = &stopRequested;
    int64_t frames = game->Engine().Run(run);
    engine::Log::Info("Ran " + std::to_string(frames) + " frames");
    int code = game->StartFailed() ? 5 : 0;
#ifdef CRETAVALE_HAS_WINDOW
    if (window && !options->screenshot.empty() && !window->SaveScreenshot(options->screenshot))
        code = 4;
#endif
    window.reset();
    game.reset();
    return code;
}
