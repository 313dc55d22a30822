/*
 * Kills a process in the middle of writing and checks what is left in its database file. The child
 * inserts numbered rows one at a time and sends each id through a pipe once its write has
 * succeeded; the parent waits for a given number of these, sends SIGKILL and opens the file with
 * plain SQLite. The rows must form an unbroken run from 1, carry their full text and include each
 * id that was reported.
 */
#include "DatabaseTestSupport.h"
#include "TestRecords.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace DatabaseTests;
using namespace QuillGames::Database;

namespace
{
// Each row carries a text derived from its id, so a torn row shows.
std::string PayloadOf(int id) { return std::string(static_cast<size_t>(100 + id % 300), static_cast<char>('a' + id % 26)) + std::to_string(id); }

// The child writes rows 1..n one transaction each, as fast as the worker takes them, and reports each
// acknowledged write on the pipe.
[[noreturn]] void WriteBurst(const std::string& path, int pipeOut)
{
    // Created in the child, after the fork, because the loop below drains this thread's executor
    // to let each write complete.
    engine::Executor executor;
    SQLDatabase db("Crash", path, engine::CancellationToken());
    for (int id = 1; id <= 100000; ++id)
    {
        // The next insert starts only after this one has completed, so rows are committed in id
        // order and a kill can cut off only the end.
        auto write = db.InsertData(NoteDao{std::to_string(id), PayloadOf(id)});
        while (!write.IsCompleted())
            engine::Executor::OnThisThread()->Drain();
        // Only a successful write is reported. The parent treats a reported id as a promise that
        // the row is in the file.
        if (write.IsCompletedSuccessfully())
        {
            int32_t acked = id;
            if (::write(pipeOut, &acked, sizeof acked) != sizeof acked)
                break;
        }
    }
    ::_exit(0);
}
} // namespace

TEST_F(DatabaseTest, AKilledWriterLeavesAPrefixOfItsWritesAndNoTornRow)
{
    // Different moments to kill at, from the first write to well into the run, each with a
    // database file of its own.
    const int killAfterAcks[] = {1, 7, 40, 150, 600};
    for (int killAt : killAfterAcks)
    {
        SCOPED_TRACE(killAt);
        std::string path = PathOf("Crash-" + std::to_string(killAt) + ".db");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never returns from WriteBurst, which ends in _exit, so it cannot go on to run
        // the rest of the test program.
        if (child == 0)
        {
            ::close(fds[0]);
            WriteBurst(path, fds[1]);
        }
        ::close(fds[1]);
        int lastAck = 0;
        int32_t acked = 0;
        // Blocks until the child has reported enough rows. If the child ends early, read returns 0
        // and the assertion further down fails instead of the loop hanging.
        while (lastAck < killAt && ::read(fds[0], &acked, sizeof acked) == sizeof acked)
            lastAck = acked;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Reports may still lie in the pipe from before the kill, and they count too. The loop
        // ends because the child is dead and the parent has closed its own writing end.
        while (::read(fds[0], &acked, sizeof acked) == sizeof acked)
            lastAck = acked;
        ::close(fds[0]);
        ASSERT_GE(lastAck, killAt);

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
        sqlite3_finalize(stmt);
        // Id is stored as text, so it is cast for sorting; as text, "10" would come before "2".
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT Id, Text FROM NoteDao ORDER BY CAST(Id AS INTEGER)", -1, &stmt, nullptr),
                  SQLITE_OK);
        int expected = 1;
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            int id = std::stoi(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            EXPECT_EQ(id, expected) << "the rows are a prefix of the writes";
            EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), PayloadOf(id));
            ++expected;
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        // expected - 1 is the number of rows found. It may exceed lastAck, since a row can be
        // committed just before the kill without being reported: 7 reports may go with 8 rows.
        EXPECT_GE(expected - 1, lastAck) << "every acknowledged write survived";
    }
}
