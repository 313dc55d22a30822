/*
 * Checks that atomic writes skip unchanged content and leave no temporary file, and that reads
 * return whole files or report failure. Inode numbers show whether a file was replaced: the new
 * file exists beside the old one before the rename, so their numbers differ.
 */
#include "engine/core/FileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace
{
// Returns 0 when stat fails, so callers can treat 0 as no file.
ino_t InodeOf(const std::filesystem::path& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}
} // namespace

// Every write goes through a new file renamed over the old one, so a file left in place was not written again.
TEST(FileSystemTest, AnAtomicWriteOfTheBytesAFileHoldsLeavesItUntouchedAndAnyOtherBytesReplaceIt)
{
    testing_support::TempFolder folder;
    const auto file = folder.path() / "save.data";
    engine::FileSystem::WriteFileAtomic(file, "abcd");
    const ino_t first = InodeOf(file);
    ASSERT_NE(first, 0u);

    struct Case
    {
        const char* contents;
        bool rewritten;
    };
    // Order matters, since each row is written over the previous one's result. "abce" changes a
    // byte at equal length, and "abc" only shortens the file.
    for (const Case& c : {Case{"abcd", false}, Case{"abce", true}, Case{"abc", true}, Case{"abc", false},
                          Case{"", true}, Case{"", false}})
    {
        const ino_t before = InodeOf(file);
        engine::FileSystem::WriteFileAtomic(file, c.contents);
        EXPECT_EQ(engine::FileSystem::ReadFile(file), std::string(c.contents));
        EXPECT_EQ(InodeOf(file) != before, c.rewritten) << "writing \"" << c.contents << "\"";
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "save.data.tmp"));
    }
}

TEST(FileSystemTest, ReadFileReadsWholeFilesOfAnySizeAndRefusesWhatIsNoFile)
{
    testing_support::TempFolder folder;
    const auto file = folder.path() / "f.bin";
    for (size_t size : {0u, 1u, 4095u, 4096u, 4097u, 70000u})
    {
        std::string bytes(size, '\0');
        // The pattern includes zero bytes and values outside ASCII, so text handling or misplaced
        // blocks would show.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7);
        engine::FileSystem::WriteFileAtomic(file, bytes);
        EXPECT_EQ(engine::FileSystem::ReadFile(file), bytes) << size << " bytes";
    }
    EXPECT_FALSE(engine::FileSystem::ReadFile(folder.path() / "missing.bin"));
    EXPECT_FALSE(engine::FileSystem::ReadFile(folder.path())) << "a folder";
}
