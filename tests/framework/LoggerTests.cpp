/*
 * Checks how the Logger filters, prefixes and formats messages, how it loads its configuration,
 * and which markup PrettyPrint produces. Most tests build a LoggerConfig from JSON text, log
 * through the Logger and compare what the engine's log capture received. The Create tests go
 * through the asset system instead, so they reset it or point it at a temporary catalogue.
 */
#include "FrameworkTestSupport.h"
#include "engine/log/Log.h"
#include "framework/logging/LogCentral.h"
#include "framework/logging/Logger.h"
#include "framework/logging/PrettyPrint.h"

#include <gtest/gtest.h>

using QuillGames::Logger;
using QuillGames::LoggerConfig;
using QuillGames::PackageLogTags;
using QuillGames::Toolbox::PrettyPrint::PrettyPrint;

namespace
{
LoggerConfig ConfigFrom(const char* text) { return nlohmann::json::parse(text).get<LoggerConfig>(); }

// Reduces the captured entries to level and text, so one comparison covers content, order and the
// absence of further lines.
std::vector<std::pair<engine::LogLevel, std::string>> Lines(const engine::ScopedLogCapture& log)
{
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    for (const auto& entry : log.Entries())
        lines.emplace_back(entry.level, entry.message);
    return lines;
}
} // namespace

TEST(Logger, ConfigurationTurnsTagsOnAndOff)
{
    // Switches that are not listed stay on: Museum names only warnings and exceptions, so its
    // plain log still appears.
    Logger logger(ConfigFrom(R"({
        "PackagesActiveTags": [{"Tag": "Database", "IsLogActive": false, "IsErrorLogActive": true}],
        "GameActiveTags": [{"Tag": "Museum", "IsWarningLogActive": false, "IsExceptionLogActive": false}]})"));
    engine::ScopedLogCapture log;
    logger.Log(PackageLogTags::Database, "x");
    logger.LogError(PackageLogTags::Database, "x");
    // The enum tag and the string "Database" share one setting, so this line is suppressed as
    // well.
    logger.Log("Database", "y");
    logger.Log("Unlisted", "y");
    logger.LogWarning("Museum", "hidden");
    logger.Log("Museum", "shown");
    logger.LogException("Museum", std::runtime_error("hidden"));
    logger.LogWarning(PackageLogTags::Ads, "ads");
    using L = engine::LogLevel;
    // Eight calls leave four lines. A tag without any entry, such as Unlisted or Ads, is logged.
    std::vector<std::pair<L, std::string>> expected{
        {L::Error, "[Database]x"}, {L::Info, "[Unlisted]y"}, {L::Info, "[Museum]shown"}, {L::Warning, "[Ads]ads"}};
    EXPECT_EQ(Lines(log), expected);
}

TEST(Logger, ADuplicateTagKeepsTheFirstEntryWithAnError)
{
    engine::ScopedLogCapture log;
    // A package tag may be given as a number. Here 3 means Database, so the game entry of that
    // name is a duplicate, and its true must not override the earlier false.
    Logger logger(ConfigFrom(R"({
        "PackagesActiveTags": [{"Tag": 3, "IsLogActive": false}],
        "GameActiveTags": [{"Tag": "Database", "IsLogActive": true}]})"));
    EXPECT_TRUE(log.Contains("\"Database\" twice", engine::LogLevel::Error));
    // Removes the expected error, so the emptiness check below sees only what the Log call writes.
    log.Sink().Clear();
    logger.Log("Database", "quiet");
    EXPECT_TRUE(log.Entries().empty());
}

TEST(Logger, ExceptionTextListsNestedExceptions)
{
    Logger logger(LoggerConfig{});
    engine::ScopedLogCapture log;
    try
    {
        try
        {
            throw std::out_of_range("inner problem");
        }
        catch (...)
        {
            // Keeps the out_of_range exception inside the new one, so the logger can walk from the
            // outer to the inner problem.
            std::throw_with_nested(std::runtime_error("outer problem"));
        }
    }
    catch (const std::exception& error)
    {
        logger.LogException(PackageLogTags::Storage, error);
    }
    auto lines = Lines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Exception);
    const std::string& text = lines[0].second;
    EXPECT_TRUE(text.starts_with("[Storage]--- !! Start of Exception Stack !! ---\nouter problem\n"));
    // The type name is printed below the message, and the innermost exception comes last, directly
    // before the end marker.
    EXPECT_NE(text.find("\n\ninner problem\n   at std::out_of_range\n\n--- !! End of Exception Stack !! ---"),
              std::string::npos)
        << text;
}

TEST(Logger, CreateLoadsTheShippedConfiguration)
{
    auto task = Logger::Create();
    // The task must already be finished here, as no engine is running that could step it.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    engine::ScopedLogCapture log;
    task.Result()->Log(PackageLogTags::Database, "quiet");
    task.Result()->LogWarning(PackageLogTags::Database, "loud");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "[Database]loud");
    engine::Addressables::Reset();
}

TEST(Logger, CreateFailsWithoutItsConfiguration)
{
    TempFolder folder;
    // The catalogue is valid but lists no assets, so the load fails on the missing configuration
    // and not on a broken file.
    folder.Write("catalog.json", R"({"assets": []})");
    ScopedAssetRoot root(folder.path());
    engine::ScopedLogCapture log;
    auto task = Logger::Create();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
}

TEST(PrettyPrint, Tags)
{
    struct Color
    {
        float r, g, b, a;
    };
    EXPECT_EQ(PrettyPrint::Yellow("a"), "<color=#FFEB04>a</color>");
    EXPECT_EQ(PrettyPrint::Bold(PrettyPrint::Red("a")), "<b><color=#FF0000>a</color></b>");
    EXPECT_EQ(PrettyPrint::Orange("a"), "<color=#ffa500ff>a</color>");
    EXPECT_EQ(PrettyPrint::Italic("a"), "<i>a</i>");
    // Channels are clamped to 0..1 and scaled to 255: 0.5 gives 127.5, rounded to 80 in hex, 2.0
    // gives FF and -1.0 gives 00. Alpha is left out.
    EXPECT_EQ(PrettyPrint::Paint("a", Color{0.5f, 2.0f, -1.0f, 0.3f}), "<color=#80FF00>a</color>");
    EXPECT_EQ(PrettyPrint::Paint("a", "red"), "<color=red>a</color>");
    Tolmar::LogCentral::Log("ignored {0}", 1);
    EXPECT_FALSE(Tolmar::LogsToggle::LogsEnabled);
}
