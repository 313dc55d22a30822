#pragma once

#include "database/SQLDatabase.h"
#include "engine/async/Executor.h"
#include "engine/async/Task.h"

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
    void SetUp() override
    {
        executor_ = std::make_unique<engine::Executor>();
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("cretavale-db-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        executor_->Drain();
        executor_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::string PathOf(const std::string& file) const { return (folder_ / file).string(); }

    // Runs the main thread's inbox until the task ends; fails the test instead of hanging.
    template <class T> static void Pump(const engine::Task<T>& task)
    {
        for (int i = 0; i < 200000 && !task.IsCompleted(); ++i)
        {
            if (engine::Executor::OnThisThread()->Drain() == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        ASSERT_TRUE(task.IsCompleted()) << "the task did not end";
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

    std::filesystem::path folder_;
    std::unique_ptr<engine::Executor> executor_;
};

} // namespace DatabaseTests
