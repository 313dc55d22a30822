#include "engine/core/Engine.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{
namespace fs = std::filesystem;

std::string RefusalOf(const fs::path& folder)
{
    engine::EngineOptions options;
    options.dataDir = folder;
    options.headless = true;
    try
    {
        engine::Engine engine(options);
    }
    catch (const engine::DataFolderError& error)
    {
        return error.what();
    }
    return "<accepted>";
}

TEST(DataFolderTest, AFolderThatCannotBeWrittenSaysTheSystemsReasonAndLeavesNoProbe)
{
    testing_support::TempFolder temp;
    // A disk that is full: the probe's write fails the way it would on one (/dev/full answers every write so).
    const fs::path full = temp.path() / "full";
    fs::create_directories(full);
    fs::create_symlink("/dev/full", full / ".write-test");
    EXPECT_EQ(RefusalOf(full), "Cannot write to the data folder " + full.string() + ": No space left on device");
    EXPECT_FALSE(fs::exists(fs::symlink_status(full / ".write-test"))) << "the probe is removed";

    // A folder that is a file: the reason is the system's too.
    temp.Write("plain", "x");
    EXPECT_NE(RefusalOf(temp.path() / "plain").find("Cannot create the data folder"), std::string::npos);

    // A folder that can be written keeps no probe either.
    const fs::path fine = temp.path() / "fine";
    EXPECT_EQ(RefusalOf(fine), "<accepted>");
    EXPECT_FALSE(fs::exists(fine / ".write-test"));
}

} // namespace
