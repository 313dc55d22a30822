/*
 * Runs SQLDatabase against real files: typed records, raw queries, transactions, a busy file,
 * damaged files, quitting and reopening. The test thread queues requests, a worker carries them
 * out in order, and each outcome comes back as a task that Await or Pump runs to its end. What
 * reached the disk is mostly checked with CountRows, through a connection of its own. A failure
 * shows both in the faulted task and in the log, so tests start a log capture before the call that
 * should fail. Await rethrows a task's error, so tasks expected to fail go through Pump and are
 * then asked for IsFaulted.
 */
#include "DatabaseTestSupport.h"
#include "TestRecords.h"
#include "engine/log/Log.h"
#include "support/ScopedTimeZone.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>

using namespace DatabaseTests;
using namespace QuillGames::Database;

namespace
{
class SQLDatabaseTest : public DatabaseTest
{
protected:
    // Databases opened here share the token of quit_, so quit_.Cancel() acts as the game quitting
    // for them. Calling it again with the same name opens the same file, which is how tests look
    // at older data.
    std::shared_ptr<SQLDatabase> Open(const std::string& file = "Game.db")
    {
        return std::make_shared<SQLDatabase>("Game", PathOf(file), quit_.Token());
    }
    engine::CancellationSource quit_;
};

// Sets just these two members; the rest keep their defaults, which the replace test uses to show
// that no old column value survives.
FossilDao Fossil(std::string id, int32_t count)
{
    FossilDao fossil;
    fossil.Id = std::move(id);
    fossil.Count = count;
    return fossil;
}
} // namespace

TEST_F(SQLDatabaseTest, RecordsRoundTripEveryColumnTypeAndReplaceByKey)
{
    auto db = Open();
    FossilDao fossil = Fossil("t-rex-skull", 2);
    // 2^40 does not fit in 32 bits, so a column cut to int would not give it back.
    fossil.FoundAt = 1LL << 40;
    fossil.Weight = 12.5;
    fossil.Revealed = true;
    fossil.Quality = Rarity::Rare;
    // Milliseconds are dropped: the column holds whole seconds.
    fossil.Stamp = engine::DateTime::FromUnixSeconds(1700000000);
    Await(db->InsertData(fossil));
    Await(db->InsertData(Fossil("t-rex-skull", 5))); // same key: the whole row is replaced

    auto rows = Await(db->GetTable<FossilDao>());
    ASSERT_EQ(rows.size(), 1u);
    // The second insert carried only an id and a count. Weight 0.0 and Revealed false show that
    // the old 12.5 and true are gone.
    EXPECT_EQ(rows[0].Count, 5);
    EXPECT_EQ(rows[0].Weight, 0.0);
    EXPECT_FALSE(rows[0].Revealed);

    Await(db->InsertData(fossil));
    rows = Await(db->GetTable<FossilDao>());
    EXPECT_EQ(rows[0].FoundAt, 1LL << 40);
    EXPECT_EQ(rows[0].Weight, 12.5);
    EXPECT_TRUE(rows[0].Revealed);
    EXPECT_EQ(rows[0].Quality, Rarity::Rare);
    EXPECT_EQ(rows[0].Stamp, fossil.Stamp);

    // Asks by the stored text, since reading the value back would not show its form. 1700000000
    // seconds after 1970 is 2023-11-14 22:13:20 in UTC.
    auto text = Await(db->ReadQuery<FossilDao>("SELECT * FROM FossilDao WHERE Stamp = ?", "{0}",
                                               {std::string("2023-11-14 22:13:20")}));
    EXPECT_EQ(text.size(), 1u) << "date-and-time is stored as yyyy-MM-dd HH:mm:ss text";
}

TEST_F(SQLDatabaseTest, DateTimesAreStoredAsUtcTextToTheWholeSecond)
{
    struct StampDao
    {
        std::string Id;
        engine::DateTime At;
        static const TableMapping<StampDao>& Mapping()
        {
            static const auto mapping =
                TableMapping<StampDao>("StampDao").PrimaryKey("Id", &StampDao::Id).Column("At", &StampDao::At);
            return mapping;
        }
    };
    ScopedTimeZone zone("XYZ-2"); // local time is UTC+2
    struct Case
    {
        const char* id;
        engine::DateTime value;
        const char* stored;
    };
    // Three inputs with one stored text. Local 00:13:20 on the 15th less two hours is 22:13:20 on
    // the 14th. The 999 milliseconds must be cut and not rounded, or the last case would end in
    // :21.
    const Case cases[] = {
        {"utc with milliseconds", engine::DateTime(2023, 11, 14, 22, 13, 20, 123, engine::DateTimeKind::Utc),
         "2023-11-14 22:13:20"},
        {"local", engine::DateTime(2023, 11, 15, 0, 13, 20, 0, engine::DateTimeKind::Local), "2023-11-14 22:13:20"},
        {"unspecified", engine::DateTime(2023, 11, 14, 22, 13, 20, 999), "2023-11-14 22:13:20"},
    };
    auto db = Open();
    for (const auto& c : cases)
    {
        StampDao stamp{c.id, c.value};
        Await(db->InsertData(std::move(stamp)));
        // The row is found only if the stored text matches to the last character.
        auto rows = Await(db->ReadQuery<StampDao>("SELECT * FROM StampDao WHERE Id = ? AND At = ?", "{0}",
                                                  {std::string(c.id), std::string(c.stored)}));
        ASSERT_EQ(rows.size(), 1u) << c.id << ": stored as yyyy-MM-dd HH:mm:ss in UTC";
        EXPECT_EQ(rows[0].At, engine::DateTime(2023, 11, 14, 22, 13, 20)) << c.id << ": fractions are dropped";
        // The kind is checked separately: whatever kind went in, UTC comes out.
        EXPECT_EQ(rows[0].At.Kind(), engine::DateTimeKind::Utc) << c.id;
    }
}

TEST_F(SQLDatabaseTest, ListWritesAreOneTransactionAndAFailureLeavesNoneOfThem)
{
    auto db = Open();
    // Makes the table, which has to exist before a trigger can be put on it.
    Await(db->GetTable<NoteDao>());
    Await(db->Execute("CREATE TRIGGER refuse BEFORE INSERT ON NoteDao WHEN NEW.Id = 'bad' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    engine::ScopedLogCapture log;
    // "a" and "b" go in before "bad" is refused, so the count of 0 below shows that they were
    // rolled back with it.
    auto failed = db->InsertData(std::vector<NoteDao>{{"a", "1"}, {"b", "2"}, {"bad", "3"}});
    Pump(failed);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_TRUE(log.Contains("Failed to save of type NoteDao with error refused", engine::LogLevel::Error));
    EXPECT_EQ(CountRows("Game.db", "NoteDao"), 0);

    Await(db->InsertData(std::vector<NoteDao>{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    EXPECT_EQ(CountRows("Game.db", "NoteDao"), 3);
    // Rows "a" and "c" go although the texts given here are empty and differ from the stored ones:
    // deletion goes by the key alone.
    Await(db->DeleteData(std::vector<NoteDao>{{"a", ""}, {"c", ""}}));
    auto rows = Await(db->GetTable<NoteDao>());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, "b");
}

TEST_F(SQLDatabaseTest, AFailingRequestFailsItsAwaitAndTheWorkerGoesOn)
{
    auto db = Open();
    engine::ScopedLogCapture log;
    // Four requests are queued before any is awaited, with the failures in first and third place,
    // so the two good ones each run after a failed one.
    auto bad = db->ReadQuery<NoteDao>("SELECT * FROM NoSuchTable", "read failed: {0}");
    auto next = db->InsertData(NoteDao{"n", "after"});
    auto badWrite = db->WriteQuery<NoteDao>("UPDATE NoteDao SET Missing = 1", "unused");
    auto last = db->GetTable<NoteDao>();
    // The last request is awaited first; the queue runs in order, so the other three have been
    // carried out by then.
    Pump(last);
    Pump(bad);
    Pump(badWrite);
    EXPECT_TRUE(bad.IsFaulted());
    EXPECT_TRUE(log.Contains("read failed: no such table: NoSuchTable", engine::LogLevel::Error));
    EXPECT_TRUE(badWrite.IsFaulted());
    EXPECT_TRUE(log.Contains("Failed to write query in DB of type NoteDao, with error no such column: Missing"));
    EXPECT_TRUE(next.IsCompletedSuccessfully());
    ASSERT_EQ(last.Result().size(), 1u);
    EXPECT_EQ(last.Result()[0].Text, "after");
}

TEST_F(SQLDatabaseTest, ATableCountsAsCreatedOnlyOnceItsTransactionCommitted)
{
    auto db = Open();
    engine::ScopedLogCapture log;
    // The first write of a new table fails after the table was made inside its transaction.
    auto failed = db->EnqueueTransactionRequest<NoteDao>(
        [](SQLiteConnection&) { throw std::runtime_error("disk on fire"); }, IDatabase::ERROR_ON_SAVE_TEMPLATE);
    Pump(failed->WaitSuccess());
    EXPECT_TRUE(failed->IsFailed());
    EXPECT_FALSE(failed->Success());
    // CountRows gives -1 when the table does not exist, whereas 0 would mean an empty table had
    // stayed behind.
    EXPECT_EQ(CountRows("Game.db", "NoteDao"), -1) << "the rollback took the table with it";
    // The next write makes the table again instead of failing with "no such table".
    Await(db->InsertData(NoteDao{"x", "y"}));
    EXPECT_EQ(CountRows("Game.db", "NoteDao"), 1);
}

TEST_F(SQLDatabaseTest, ARecordThatGainedAColumnKeepsItsOldRowsAndExtraColumnsAreIgnored)
{
    {
        // The inner block ends the first database before the file is opened again below.
        auto db = Open();
        Await(db->InsertData(std::vector<BoxDaoV1>{{1, "amber"}, {2, "bones"}}));
    }
    auto db = Open();
    // Reading with the newer record adds the Level column to the existing table. The two old rows
    // hold null there, so the member keeps its default 7.
    auto rows = Await(db->GetTable<BoxDaoV2>());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, "amber");
    EXPECT_EQ(rows[0].Level, 7) << "a stored null keeps the member's default";
    Await(db->InsertData(BoxDaoV2{3, "eggs", 2}));
    // An older record reads the table with the newer column in it.
    auto old = Await(db->GetTable<BoxDaoV1>());
    // The third row was written by the newer record; its Level column has no member here and is
    // passed over.
    ASSERT_EQ(old.size(), 3u);
    EXPECT_EQ(old[2].Name, "eggs");
}

namespace
{
// A column of every kind twice: with the default a stored null reads as anyway (0, empty) and with another one.
struct DefaultsDao
{
    std::string Id;
    int32_t Zero = 0;
    int32_t Five = 5;
    double NoWeight = 0;
    // -0.0 == 0.0 is true, so code that compares a default with 0 to decide whether it needs
    // restoring would lose the sign.
    double NegativeZero = -0.0;
    // NaN is unequal to everything, itself included, which makes it another hard case for such a
    // comparison.
    double Unknown = std::numeric_limits<double>::quiet_NaN();
    bool Off = false;
    bool On = true;
    Rarity Common = Rarity::Common;
    Rarity Rare = Rarity::Rare;
    std::string Empty;
    std::string Named = "unnamed";
    std::vector<uint8_t> NoBytes;
    std::vector<uint8_t> Bytes{1, 2};
    std::optional<int32_t> Missing;
    // An optional that holds a value by default: a null in the column leaves it at 3 and does not
    // empty it.
    std::optional<int32_t> Three = 3;
    engine::DateTime Epoch{};
    engine::DateTime Later = engine::DateTime::FromUnixSeconds(1700000000);
    static const TableMapping<DefaultsDao>& Mapping()
    {
        // A member without a Column line would still pass ExpectDefaults, because nothing would be
        // read into it. A new member needs its line here to be tested at all.
        static const auto mapping = TableMapping<DefaultsDao>("DefaultsDao")
                                        .PrimaryKey("Id", &DefaultsDao::Id)
                                        .Column("Zero", &DefaultsDao::Zero)
                                        .Column("Five", &DefaultsDao::Five)
                                        .Column("NoWeight", &DefaultsDao::NoWeight)
                                        .Column("NegativeZero", &DefaultsDao::NegativeZero)
                                        .Column("Unknown", &DefaultsDao::Unknown)
                                        .Column("Off", &DefaultsDao::Off)
                                        .Column("On", &DefaultsDao::On)
                                        .Column("Common", &DefaultsDao::Common)
                                        .Column("Rare", &DefaultsDao::Rare)
                                        .Column("Empty", &DefaultsDao::Empty)
                                        .Column("Named", &DefaultsDao::Named)
                                        .Column("NoBytes", &DefaultsDao::NoBytes)
                                        .Column("Bytes", &DefaultsDao::Bytes)
                                        .Column("Missing", &DefaultsDao::Missing)
                                        .Column("Three", &DefaultsDao::Three)
                                        .Column("Epoch", &DefaultsDao::Epoch)
                                        .Column("Later", &DefaultsDao::Later);
        return mapping;
    }
};

// Checks a row in which every column but the key was null. Simple defaults are written out, and
// the byte and date members are compared with a fresh record.
void ExpectDefaults(const DefaultsDao& row)
{
    DefaultsDao fresh;
    EXPECT_EQ(row.Zero, 0);
    EXPECT_EQ(row.Five, 5);
    EXPECT_EQ(row.NoWeight, 0.0);
    // EXPECT_EQ with -0.0 would also accept 0.0, so the sign bit is read.
    EXPECT_TRUE(std::signbit(row.NegativeZero)) << "-0 is not what a null reads as";
    EXPECT_TRUE(std::isnan(row.Unknown));
    EXPECT_FALSE(row.Off);
    EXPECT_TRUE(row.On);
    EXPECT_EQ(row.Common, Rarity::Common);
    EXPECT_EQ(row.Rare, Rarity::Rare);
    EXPECT_EQ(row.Empty, "");
    EXPECT_EQ(row.Named, "unnamed");
    EXPECT_TRUE(row.NoBytes.empty());
    EXPECT_EQ(row.Bytes, fresh.Bytes);
    EXPECT_FALSE(row.Missing.has_value());
    EXPECT_EQ(row.Three, std::optional<int32_t>(3));
    EXPECT_EQ(row.Epoch, fresh.Epoch);
    EXPECT_EQ(row.Later, fresh.Later);
}
} // namespace

TEST_F(SQLDatabaseTest, AStoredNullReadsAsTheMembersDefaultForEveryKindOfColumn)
{
    auto db = Open();
    Await(db->GetTable<DefaultsDao>()); // makes the table
    // Names only the key, so the other 17 columns are null.
    Await(db->Execute("INSERT INTO DefaultsDao (Id) VALUES ('nulls')"));
    auto rows = Await(db->GetTable<DefaultsDao>());
    ASSERT_EQ(rows.size(), 1u);
    ExpectDefaults(rows[0]);
    auto found = Await(db->GetObjectOrDefault<DefaultsDao>("id", std::string("nulls")));
    ASSERT_TRUE(found.has_value()) << "a column name in another case is the same column";
    ExpectDefaults(*found);

    // Stored values other than null still read as stored, over any default.
    Await(db->Execute("UPDATE DefaultsDao SET Five = 0, Named = '', Three = NULL, Bytes = x'', Zero = 9"));
    auto changed = Await(db->GetObjectOrDefault<DefaultsDao>("Id", std::string("nulls")));
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->Five, 0);
    EXPECT_EQ(changed->Named, "");
    EXPECT_EQ(changed->Three, std::optional<int32_t>(3)) << "a null keeps the default, even an engaged one";
    // x'' is an empty blob and not a null, so it replaces the default of two bytes.
    EXPECT_TRUE(changed->Bytes.empty());
    EXPECT_EQ(changed->Zero, 9);
}

TEST_F(SQLDatabaseTest, GetTableOfANewRecordMakesTheEmptyTableAndClearKeepsIt)
{
    auto db = Open();
    EXPECT_TRUE(Await(db->GetTable<NoteDao>()).empty());
    // 0 and not -1: reading a table that was not there has made it. The same check after
    // ClearTable shows that the rows went and the table stayed.
    EXPECT_EQ(CountRows("Game.db", "NoteDao"), 0);
    Await(db->InsertData(NoteDao{"a", "1"}));
    Await(db->ClearTable<NoteDao>());
    EXPECT_EQ(CountRows("Game.db", "NoteDao"), 0);
}

TEST_F(SQLDatabaseTest, AGetTableFailureNamesTheTableFirstAndThenTheError)
{
    {
        // A view cannot gain the column the newer record needs.
        sqlite3* raw = nullptr;
        // Made through a raw connection, because a typed request would have made BoxDao as a
        // proper table.
        sqlite3_open(PathOf("Game.db").c_str(), &raw);
        sqlite3_exec(raw, "CREATE VIEW BoxDao AS SELECT 'a' AS Id, 'b' AS Name", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    auto db = Open();
    engine::ScopedLogCapture log;
    // BoxDaoV2 wants a Level column. The view has just Id and Name, and SQLite does not add
    // columns to views, so the read has to fail.
    auto read = db->GetTable<BoxDaoV2>();
    EXPECT_THROW(Await(read), std::exception);
    // Only the start of the message is fixed: the table's name comes before the error text that
    // follows it.
    EXPECT_TRUE(log.Contains("Failed to get table of type BoxDao with error ", engine::LogLevel::Error))
        << (log.Entries().empty() ? "" : log.Entries().front().message);
}

TEST_F(SQLDatabaseTest, GetObjectOrDefaultBindsTheValueAndOnlyTakesColumnsOfTheRecord)
{
    auto db = Open();
    Await(db->InsertData(std::vector<NoteDao>{{"a", "same"}, {"b", "same"}, {"c", "other"}}));
    // No match gives an empty optional and is not an error.
    EXPECT_FALSE(Await(db->GetObjectOrDefault<NoteDao>("Id", std::string("zzz"))).has_value());
    auto found = Await(db->GetObjectOrDefault<NoteDao>("Text", std::string("same")));
    ASSERT_TRUE(found.has_value());
    // Two rows have this text; the one inserted first is returned.
    EXPECT_EQ(found->Id, "a");
    // A value that looks like SQL is only a value.
    EXPECT_FALSE(Await(db->GetObjectOrDefault<NoteDao>("Id", std::string("a' OR '1'='1"))).has_value());

    engine::ScopedLogCapture log;
    // SQLite binds values but not column names, so the key has to be checked against the record's
    // columns before it goes into the statement. Even "1", which would be valid SQL as an
    // expression, is refused.
    for (const char* key : {"Id = Id OR 1 --", "Missing", "1"})
    {
        auto refused = db->GetObjectOrDefault<NoteDao>(key, std::string("a"));
        Pump(refused);
        EXPECT_TRUE(refused.IsFaulted()) << key;
        EXPECT_TRUE(refused.Exception());
    }
    // One error for each refused key; the count after it shows that the three rows are untouched.
    EXPECT_EQ(log.Count("is not a column of NoteDao", engine::LogLevel::Error), 3u);
    EXPECT_EQ(CountRows("Game.db", "NoteDao"), 3);
}

TEST_F(SQLDatabaseTest, RequestsRunInQueueOrderAndOneAtATimeAcrossDatabases)
{
    auto first = Open("First.db");
    auto second = Open("Second.db");
    // Holds how many request bodies are running right now, over both databases; overlaps counts
    // the times one began while another was still inside.
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    std::mutex mutex;
    std::vector<std::string> order;
    std::vector<engine::Task<void>> tasks;
    for (int i = 0; i < 40; ++i)
    {
        for (auto* db : {first.get(), second.get()})
        {
            // The last nine characters of the path are "/First.db" or "Second.db", so the labels
            // read "/First.db0", "Second.db0" and so on, with the number starting at index 9 in
            // both.
            std::string label = db->DBPath().substr(db->DBPath().size() - 9) + std::to_string(i);
            // The label is captured by value because it ends with this round of the loop, before
            // the worker may get to it. The names captured by reference live until the tasks have
            // been awaited below.
            auto request = db->EnqueueTransactionRequest<NoteDao>(
                [&, label](SQLiteConnection& connection)
                {
                    // fetch_add returns the value from before, so anything but 0 means another
                    // body is still running.
                    if (running.fetch_add(1) != 0)
                        ++overlaps;
                    connection.Execute("INSERT OR REPLACE INTO NoteDao VALUES (?, ?)", {label, label});
                    // Gives other threads a chance to run while this body is inside, which makes
                    // an overlap more likely to show.
                    std::this_thread::yield();
                    {
                        std::lock_guard lock(mutex);
                        order.push_back(label);
                    }
                    running.fetch_sub(1);
                },
                IDatabase::ERROR_ON_SAVE_TEMPLATE);
            tasks.push_back(request->WaitSuccess());
        }
    }
    // After this loop no body is running any more, so order can be read without the lock.
    for (auto& task : tasks)
        Await(task);
    EXPECT_EQ(overlaps.load(), 0);
    // 40 rounds with two databases each.
    ASSERT_EQ(order.size(), 80u);
    int nextFirst = 0, nextSecond = 0;
    // How the two databases alternate is left open; within each one the numbers must run 0, 1, 2
    // and so on without a gap.
    for (const auto& label : order)
    {
        bool isFirst = label.rfind("/First.db", 0) == 0;
        int& next = isFirst ? nextFirst : nextSecond;
        EXPECT_EQ(label.substr(9), std::to_string(next)) << label;
        ++next;
    }
}

TEST_F(SQLDatabaseTest, ABusyDatabaseIsRetriedAndThenWritten)
{
    auto db = Open();
    // The table is made beforehand, so the lock taken below is the only thing in the way of the
    // write.
    Await(db->GetTable<NoteDao>());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(PathOf("Game.db").c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without a first write, and holds it until the
    // COMMIT.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    auto write = db->InsertData(NoteDao{"held", "then written"});
    testing_support::StepUntil([&] { return db->BusyRetryCount() >= 2; }, [] {}, std::chrono::milliseconds(5));
    EXPECT_GE(db->BusyRetryCount(), 2u);
    // Two retries have passed and the request is still waiting: a busy file must not count as a
    // failure.
    EXPECT_FALSE(write.IsCompleted());
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    Await(write);
    EXPECT_EQ(CountRows("Game.db", "NoteDao"), 1);
}

TEST_F(SQLDatabaseTest, QueuedRequestsAreCarriedOutAtQuitBeforeTheWorkerEnds)
{
    auto db = Open();
    // Nothing is awaited, so the cancel below can arrive while much of the queue is still to be
    // done.
    for (int i = 0; i < 200; ++i)
        db->InsertDataAsync(NoteDao{std::to_string(i), "queued"});
    quit_.Cancel();
    testing_support::StepUntil([&] { return !db->IsOpen(); }, [] {}, std::chrono::milliseconds(5));
    EXPECT_FALSE(db->IsOpen()) << "the worker closes the connection once the queue is empty";
    // All 200 are in the file: quitting ends the worker after the queue and not in the middle of
    // it.
    EXPECT_EQ(CountRows("Game.db", "NoteDao"), 200);

    engine::ScopedLogCapture log;
    auto late = db->InsertData(NoteDao{"late", ""});
    Pump(late);
    EXPECT_TRUE(late.IsFaulted()) << "a request after quit ends at once instead of waiting for ever";
    EXPECT_TRUE(log.Contains("is closed after quit", engine::LogLevel::Error));
}

TEST_F(SQLDatabaseTest, FireAndForgetWritesLogTheirFailure)
{
    auto db = Open();
    Await(db->GetTable<NoteDao>());
    // Without a WHEN clause the trigger refuses every insert into the table.
    Await(db->Execute("CREATE TRIGGER refuse BEFORE INSERT ON NoteDao BEGIN SELECT RAISE(ABORT, 'nope'); END"));
    engine::ScopedLogCapture log;
    db->InsertDataAsync(NoteDao{"a", "b"});
    // Nobody holds the write's task, so the test waits for a query queued behind it; by then the
    // write has failed and been logged.
    Flush(*db);
    EXPECT_TRUE(log.Contains("Failed to save of type NoteDao with error nope", engine::LogLevel::Error));
}

TEST_F(SQLDatabaseTest, FilesThatAreNotSQLiteAreMovedAsideAndAFreshDatabaseIsMade)
{
    // A healthy database to cut short.
    {
        auto db = Open("Healthy.db");
        // 500 rows of 200 characters make about 100,000 bytes, so the file spans many pages and
        // cutting it in half removes real content.
        std::vector<NoteDao> notes;
        for (int i = 0; i < 500; ++i)
            notes.push_back({std::to_string(i), std::string(200, 'x')});
        Await(db->InsertData(notes));
    }
    // Measured after the block above has ended the database, so the size is that of the finished
    // file.
    auto healthySize = std::filesystem::file_size(PathOf("Healthy.db"));
    struct Case
    {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    // An SQLite file starts with a 100-byte header. The cases are text with no such header, a file
    // cut inside it at 50 bytes, one with an intact header but half its content gone, and one of
    // full length whose header is all zeros.
    const Case cases[] = {
        {"text", [](const std::string& p) { std::ofstream(p) << "{\"this is\": \"not a database\"}"; }},
        {"short header", [&](const std::string& p)
         {
             std::filesystem::copy_file(PathOf("Healthy.db"), p);
             std::filesystem::resize_file(p, 50);
         }},
        {"half", [&](const std::string& p)
         {
             std::filesystem::copy_file(PathOf("Healthy.db"), p);
             std::filesystem::resize_file(p, healthySize / 2);
         }},
        {"zeroed header", [&](const std::string& p)
         {
             std::filesystem::copy_file(PathOf("Healthy.db"), p);
             // Opening for both reading and writing does not empty the file, so just the first 100
             // bytes are overwritten and the rest stays.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.write(std::string(100, '\0').data(), 100);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string file = std::string("Damaged-") + c.name + ".db";
        c.damage(PathOf(file));
        // The capture has to start before Open, since the damage is found and logged while the
        // database is being opened.
        engine::ScopedLogCapture log;
        auto db = Open(file);
        auto entries = log.Entries();
        // Exactly one error names the file, so the recovery does not report the same damage twice.
        ASSERT_EQ(log.Count(PathOf(file), engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("SQLite code"));
        // The damaged file is kept under a new name, and the fresh database takes over the old
        // path, as the insert below shows.
        EXPECT_TRUE(std::filesystem::exists(PathOf(file) + ".corrupt"));
        Await(db->InsertData(NoteDao{"fresh", "start"}));
        EXPECT_EQ(Await(db->GetTable<NoteDao>()).size(), 1u);
    }
}

TEST_F(SQLDatabaseTest, GetBytesAndRewriteDatabaseReplaceTheWholeFile)
{
    std::vector<uint8_t> otherBytes;
    {
        auto other = Open("Other.db");
        Await(other->InsertData(NoteDao{"from", "other"}));
        otherBytes = Await(other->GetBytes());
    }
    // Makes sure there are enough bytes for the slice in the next check.
    ASSERT_GT(otherBytes.size(), 16u);
    // The format begins with these 15 characters and a zero byte.
    EXPECT_EQ(std::string(otherBytes.begin(), otherBytes.begin() + 15), "SQLite format 3");

    auto db = Open();
    Await(db->InsertData(NoteDao{"mine", "gone soon"}));
    Await(db->RewriteDatabase(otherBytes));
    EXPECT_TRUE(db->IsOpen());
    auto rows = Await(db->GetTable<NoteDao>());
    // One row and not two: the row "mine" went with the old file, and nothing was merged.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, "from");
}

TEST_F(SQLDatabaseTest, OpeningTwiceWarnsAndDebugModeDescribesFinishedRequests)
{
    auto db = Open();
    engine::ScopedLogCapture log;
    // Open has already connected in the constructor, so this second call changes nothing and logs
    // a warning.
    db->OpenConnection();
    EXPECT_TRUE(log.Contains("Cant open an already established connection with: " + PathOf("Game.db"),
                             engine::LogLevel::Warning));
    // The switch is static and holds for every database, so it is turned off again right after the
    // one request it is meant for.
    SQLDatabase::SetDebugMode(true);
    EXPECT_EQ(Await(db->Execute("CREATE TABLE t (a)")), 0);
    SQLDatabase::SetDebugMode(false);
    EXPECT_TRUE(log.Contains("Executing Query CREATE TABLE t (a) async"));
    EXPECT_FALSE(SQLDatabase::IsErrorFromBusyDb(nullptr));
    // 5 is SQLite's busy code. An extended code keeps the basic one in its low byte, so 517 = 2 *
    // 256 + 5 counts as busy as well, whereas 6, locked, does not.
    SQLiteException busy(5, "busy");
    SQLiteException busySnapshot(517, "busy");
    SQLiteException locked(6, "locked");
    EXPECT_TRUE(SQLDatabase::IsErrorFromBusyDb(&busy));
    EXPECT_TRUE(SQLDatabase::IsErrorFromBusyDb(&busySnapshot));
    EXPECT_FALSE(SQLDatabase::IsErrorFromBusyDb(&locked));
}

TEST_F(SQLDatabaseTest, QueriesTakeOneStatementAndBoundArgumentsOnly)
{
    auto db = Open();
    Await(db->InsertData(NoteDao{"a", "1"}));
    engine::ScopedLogCapture log;
    // The row is still there at the end, so the first statement did not take effect either.
    auto twoStatements = db->Execute("DELETE FROM NoteDao; DROP TABLE NoteDao");
    Pump(twoStatements);
    EXPECT_TRUE(twoStatements.IsFaulted());
    // One placeholder and no argument. SQLite would quietly treat an unbound parameter as null, so
    // the number has to be checked.
    auto wrongCount = db->ReadQuery<NoteDao>("SELECT * FROM NoteDao WHERE Id = ?", "{0}", {});
    Pump(wrongCount);
    EXPECT_TRUE(wrongCount.IsFaulted());
    EXPECT_EQ(CountRows("Game.db", "NoteDao"), 1);
}

TEST_F(SQLDatabaseTest, DisposedDatabasesKeepTheirQueueUntilOpenedAgain)
{
    auto db = Open();
    db->Dispose();
    EXPECT_FALSE(db->IsOpen());
    // Queued while the connection is closed, this write waits and does not fail, unlike a request
    // made after quit.
    auto write = db->InsertData(NoteDao{"waiting", ""});
    // Opening the same object again lets its queue go on, and the waiting write reaches the file.
    db->OpenConnection();
    Await(write);
    EXPECT_EQ(CountRows("Game.db", "NoteDao"), 1);
}
