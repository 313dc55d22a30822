#pragma once

#include "database/SQLDatabase.h"
#include "engine/async/Executor.h"
#include "engine/async/Task.h"
#include "support/FramePump.h"
#include "support/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <thread>

namespace DatabaseTests
{

// A fresh folder per test, and the test thread as the main thread that waiters resume on (its own executor,
// with no engine).
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override { executor_ = std::make_unique<engine::Executor>(); }
    void TearDown() override
    {
        executor_->Drain();
        executor_.reset();
    }

    std::string PathOf(const std::string& file) const { return (folder_.path() / file).string(); }

    // Runs the main thread's inbox until the task ends; fails the test instead of hanging.
    template <class T> static void Pump(const engine::Task<T>& task)
    {
        ASSERT_TRUE(testing_support::DrainUntilDone(task)) << "the task did not end";
    }
    template <class T> static T Await(const engine::Task<T>& task)
    {
        Pump(task);
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }
    // Waits until everything queued so far on the database has been carried out.
    static void Flush(QuillGames::Database::SQLDatabase& database) { Await(database.Execute("SELECT 1")); }

    // Counts rows through a separate raw connection.
    int64_t CountRows(const std::string& file, const std::string& table) const
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(PathOf(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        int64_t count = -1;
        if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM \"" + table + "\"").c_str(), -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return count;
    }

    testing_support::TempFolder folder_;
    std::unique_ptr<engine::Executor> executor_;
};

} // namespace DatabaseTests
