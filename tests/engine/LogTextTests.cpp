/*
 * Checks that log text is made printable and that the log file stays bounded. Bytes that are not
 * valid UTF-8, and some control characters, have to come out as \x escapes while ordinary text
 * passes through unchanged. The file sink is then driven past its size limit, first by one
 * long-lived sink and then by many short ones on the same path.
 */
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{
namespace fs = std::filesystem;

TEST(LogTextTest, BytesThatAreNoCharacterAreEscapedAndTextStaysAsItIs)
{
    // Literals are split after \xb1 because a hex escape swallows any hex digits that follow, and
    // the "a" of "and" is one. The NUL case passes its length, 18, so the text does not end at the
    // NUL.
    struct Case
    {
        std::string given;
        std::string shown;
    } cases[] = {
        {"plain words", "plain words"},
        {"Dinosaurio \xc3\xb1" "and\xc3\xba \xe2\x82\xac \xf0\x9f\xa6\x95", "Dinosaurio \xc3\xb1" "and\xc3\xba \xe2\x82\xac \xf0\x9f\xa6\x95"},
        {"two\nlines\tand a tab", "two\nlines\tand a tab"},
        {"damaged \xff\xfe file", "damaged \\xff\\xfe file"},
        {"cut \xc3", "cut \\xc3"},                    // a lead byte at the end
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"}, // '/' written in two bytes
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {std::string("nul \0 bell \a esc \x1b", 18), "nul \\x00 bell \\x07 esc \\x1b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::PrintableText(c.given), c.shown) << c.shown;
}

TEST(LogTextTest, TheCrashLogIsWrittenPrintableAndKeptBoundedWithOneOlderFile)
{
    testing_support::TempFolder temp;
    const std::string path = (temp.path() / "crash.log").string();
    {
        auto sink = std::make_shared<engine::FileLogSink>(path, engine::LogLevel::Warning, 1000);
        sink->Write({engine::LogLevel::Error, "", "read \xff from a damaged file"});
        // Read while the sink is still open, so a line must reach the file without waiting for the
        // sink to close.
        EXPECT_NE(engine::FileSystem::ReadFile(path)->find("read \\xff from a damaged file"), std::string::npos);
        // The messages alone come to 4690 bytes, several times the limit of 1000, so older lines
        // have to be dropped.
        for (int i = 0; i < 100; ++i)
            sink->Write({engine::LogLevel::Warning, "test", "line " + std::to_string(i) + std::string(40, '.')});
    }
    // The sink was closed by the scope above. The extra 200 bytes leave room for going somewhat
    // past the limit.
    EXPECT_LE(fs::file_size(path), 1000u + 200u);
    EXPECT_LE(fs::file_size(path + ".1"), 1000u + 200u);
    EXPECT_FALSE(fs::exists(path + ".2"));
    EXPECT_NE(engine::FileSystem::ReadFile(path)->find("line 99"), std::string::npos) << "the newest lines are kept";

    // Many starts each adding a little: still the same two files at most.
    for (int start = 0; start < 50; ++start)
    {
        // Each sink writes one line of under 100 bytes, but the 50 together exceed the limit. The
        // bound holds only if the size of the existing file is taken into account.
        engine::FileLogSink sink(path, engine::LogLevel::Warning, 1000);
        sink.Write({engine::LogLevel::Warning, "", "start " + std::to_string(start) + std::string(60, '.')});
    }
    EXPECT_LE(fs::file_size(path), 1000u + 200u);
    EXPECT_FALSE(fs::exists(path + ".2"));
}

} // namespace
