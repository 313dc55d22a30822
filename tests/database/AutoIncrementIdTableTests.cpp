/*
 * Checks that a table wrapper hands out ids that increase and are not reused, even when rows go
 * unsaved, the table is cleared or the game restarts. The fixture's Load() plays the restart: it
 * closes the database and builds a new table over the same file. What a test sees after Load() has
 * therefore been through the file.
 */
#include "DatabaseTestSupport.h"
#include "engine/log/Log.h"
#include "persistent-data/AutoIncrementIdTable.h"

using namespace DatabaseTests;
using namespace QuillGames::Database;
using Cretavale::Utility::Persistence::AutoIncrementIdTable;

namespace
{
// A small record for the table, with an integer key whose value comes from the table and one text
// column to recognise a row by.
struct LabBoxDao
{
    int32_t Id = 0;
    std::string Content;
    static const TableMapping<LabBoxDao>& Mapping()
    {
        // A function-local static, so the mapping is built once, at first use, and the reference
        // returned stays valid.
        static const auto mapping = TableMapping<LabBoxDao>("LabBoxDao")
                                        .Column("Content", &LabBoxDao::Content)
                                        .PrimaryKey("Id", &LabBoxDao::Id);
        return mapping;
    }
};

class IdTableTest : public DatabaseTest
{
protected:
    std::unique_ptr<AutoIncrementIdTable<LabBoxDao>> Load()
    {
        // Writes are queued, so they are flushed before the connection is dropped. The old
        // database is released before the new one opens the same file. A table from an earlier
        // Load() must not be used after this.
        if (db_)
            Flush(*db_);
        db_.reset();
        db_ = std::make_shared<SQLDatabase>("Game", PathOf("Game.db"), engine::CancellationToken());
        auto table = std::make_unique<AutoIncrementIdTable<LabBoxDao>>(db_);
        Await(table->Init());
        return table;
    }
    std::shared_ptr<SQLDatabase> db_;
};
} // namespace

TEST_F(IdTableTest, HandsOutIncreasingIdsAcrossRestarts)
{
    auto table = Load();
    auto first = table->GetNewRow();
    EXPECT_EQ(first.Id, 1);
    first.Content = "amber";
    table->SaveRow(first);
    auto skipped = table->GetNewRow(); // never saved
    EXPECT_EQ(skipped.Id, 2);
    auto third = table->GetNewRow();
    third.Content = "fossil";
    table->SaveRow(third);
    EXPECT_EQ(table->NumRows(), 2);
    EXPECT_EQ(table->GetRowById(3)->Content, "fossil");
    EXPECT_FALSE(table->GetRowById(2).has_value());

    table = Load();
    EXPECT_EQ(table->GetAllIds(), (std::vector<int32_t>{1, 3}));
    // The highest stored id is 3, so the next is 4. The unused id 2 is not filled in.
    EXPECT_EQ(table->GetNewRow().Id, 4);

    table->DeleteAll();
    EXPECT_EQ(table->NumRows(), 0);
    // Id 4 was handed out above but never saved, so an empty table still continues with 5.
    EXPECT_EQ(table->GetNewRow().Id, 5) << "clearing does not reset the counter";
}

TEST_F(IdTableTest, StartsAfterTheHighestStoredIdAndRefusesUnknownIds)
{
    {
        auto table = Load();
        // Saved with the higher id first: the next id must come from the maximum, 7 + 1 = 8, and
        // not from the last row written, which would give 4.
        table->SaveRow(LabBoxDao{7, "b"});
        table->SaveRow(LabBoxDao{3, "a"});
    }
    auto table = Load();
    EXPECT_EQ(table->GetNewRow().Id, 8);
    engine::ScopedLogCapture log;
    EXPECT_FALSE(table->SaveRowById(42));
    EXPECT_FALSE(table->DeleteRowById(42));
    // Saving and deleting an unknown id both return false and log the same error, hence the count
    // of two.
    EXPECT_EQ(log.Count("no row of LabBoxDao has id 42", engine::LogLevel::Error), 2u);
    EXPECT_TRUE(table->DeleteRowById(3));
    // Loading again shows that the deletion reached the file and not just the rows in memory.
    table = Load();
    EXPECT_EQ(table->GetAllIds(), (std::vector<int32_t>{7}));
}
