/*
 * Uses one table through two record types whose columns differ, within a single database object.
 * The older type writes first, in a transaction scope; the newer one then inserts and reads, and
 * the older one reads again. Both rows must be visible through either type.
 */
#include "DatabaseTestSupport.h"
#include "database/SQLDatabase.h"

using namespace DatabaseTests;
using QuillGames::Database::TableMapping;

namespace
{
// Two layouts of one table, as a data migration and the record of today see it.
struct OlderNote
{
    int32_t Id = 0;
    std::string Text;
    int32_t Duration = 0;
    static const TableMapping<OlderNote>& Mapping()
    {
        // The table name ties the two layouts together: Note's mapping must use the same
        // "NoteTable", or each type would have its own table and the test would prove nothing.
        static const auto mapping = TableMapping<OlderNote>("NoteTable")
                                        .PrimaryKey("Id", &OlderNote::Id)
                                        .Column("Text", &OlderNote::Text)
                                        .Column("Duration", &OlderNote::Duration);
        return mapping;
    }
};

struct Note
{
    int32_t Id = 0;
    std::string Text;
    int32_t Box = 0;
    static const TableMapping<Note>& Mapping()
    {
        static const auto mapping = TableMapping<Note>("NoteTable")
                                        .PrimaryKey("Id", &Note::Id)
                                        .Column("Text", &Note::Text)
                                        .Column("Box", &Note::Box);
        return mapping;
    }
};

class TableLayoutTest : public DatabaseTest
{
};
} // namespace

TEST_F(TableLayoutTest, ANewerLayoutOfATableGetsItsColumnsAfterAnOlderOneMadeTheTableInTheSameRun)
{
    QuillGames::Database::SQLDatabase database("layouts", PathOf("layouts.db"));
    // Inside a scope, as a migration step writes.
    Await(database.BeginTransactionScope());
    OlderNote old{1, "migrated", 30};
    Await(database.InsertData(std::move(old)));
    Await(database.CommitTransactionScope());

    // The first use of Box: the only row so far was written with Id, Text and Duration.
    Note note{2, "today", 7};
    Await(database.InsertData(std::move(note)));
    auto notes = Await(database.GetTable<Note>());
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].Text, "migrated");
    // Row 1 was written without a Box, so it reads as 0, while row 2 keeps its 7.
    EXPECT_EQ(notes[0].Box, 0);
    EXPECT_EQ(notes[1].Box, 7);
    // The older layout still reads its own columns.
    auto older = Await(database.GetTable<OlderNote>());
    // Two rows, since the one written as Note counts too. Only the first has its Duration checked,
    // because the second was written without one.
    ASSERT_EQ(older.size(), 2u);
    EXPECT_EQ(older[0].Duration, 30);
}
