// The Cretavale executable: the game in a desktop window, or headless.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/ThreadingUtility.h"
#include "shell/GameScenes.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace
{
struct Options
{
    bool headless = false;
    int64_t frames = -1;
    std::string dataDir;
    bool help = false;
};

constexpr const char* kUsage = R"(Usage: cretavale [options]

  --headless        run without a window (same game, no drawing)
  --frames N        stop after N frames
  --data-dir DIR    keep saves, prefs and logs in DIR (default: $XDG_DATA_HOME/cretavale)
  --help            show this text
)";

std::optional<Options> Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        std::string_view arg = argv[i];
        auto value = [&]() -> std::optional<std::string_view>
        {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (arg == "--headless")
            options.headless = true;
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--frames")
        {
            auto text = value();
            int64_t frames = 0;
            if (!text || std::from_chars(text->data(), text->data() + text->size(), frames).ec != std::errc() ||
                frames < 0)
            {
                std::fprintf(stderr, "cretavale: --frames needs a whole number of frames\n");
                return std::nullopt;
            }
            options.frames = frames;
        }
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
    return options;
}
} // namespace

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

    engine::EngineOptions engineOptions;
    engineOptions.dataDir = options->dataDir;
    engineOptions.headless = options->headless;
    std::optional<engine::Engine> engine;
    try
    {
        engine.emplace(engineOptions);
    }
    catch (const engine::DataFolderError& error)
    {
        std::fprintf(stderr, "cretavale: %s\n", error.what());
        return 2;
    }

    QuillGames::ThreadingUtility::MainThreadInitialize();
    Cretavale::StartGame(*engine);

    engine::Engine::RunOptions run;
    run.maxFrames = options->frames;
    run.realTime = !options->headless || options->frames < 0;
    int64_t frames = engine->Run(run);
    engine::Log::Info("Ran " + std::to_string(frames) + " frames");
    return 0;
}
