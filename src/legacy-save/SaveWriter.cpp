/*
 * Passes saves from callers to one worker thread through a queue guarded by mutex_. Submit stores
 * the bytes and wakes Run, which takes the whole queue as a batch, writes it with the lock
 * released and records the results under the lock again. Flush compares submitted_ with attempted_
 * to learn when its saves have had their turn, successful or not.
 */
#include "legacy-save/SaveWriter.h"

#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"

#include <thread>
#include <utility>
#include <vector>

namespace Cretavale
{

// thread_ is declared last in the class, so the mutex, conditions and queues exist before Run
// touches them.
SaveWriter::SaveWriter() : thread_([this] { Run(); }) {}

SaveWriter::~SaveWriter() { Stop(); }

void SaveWriter::Stop()
{
    Flush();
    {
        // Setting the flag under the lock keeps Run from missing it between testing its condition
        // and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SaveWriter::Submit(std::filesystem::path path, std::string bytes)
{
    {
        std::lock_guard lock(mutex_);
        // When the path is already queued, try_emplace leaves bytes unmoved for the assignment
        // below. The file keeps its first place: submitting A, B, A writes the newer A, then B.
        auto [entry, inserted] = queued_.try_emplace(path, std::move(bytes));
        if (inserted)
            order_.push_back(std::move(path));
        else
            entry->second = std::move(bytes);
        ++submitted_;
    }
    wake_.notify_one();
}

void SaveWriter::Flush()
{
    std::unique_lock lock(mutex_);
    // Counts submissions, not files: three quick saves of one file add three, and a single batch
    // can cover them all.
    uint64_t target = submitted_;
    done_.wait(lock, [&] { return attempted_ >= target; });
}

std::set<std::filesystem::path> SaveWriter::Failed()
{
    std::lock_guard lock(mutex_);
    return failing_;
}

void SaveWriter::ForgetFailures()
{
    std::lock_guard lock(mutex_);
    failed_.clear();
    failing_.clear();
}

void SaveWriter::Run()
{
    std::unique_lock lock(mutex_);
    while (true)
    {
        // Failed bytes alone do not wake the thread. When stopping with work still queued, that
        // batch is written before the loop ends.
        wake_.wait(lock, [&] { return !queued_.empty() || stopping_; });
        if (queued_.empty())
            return;
        std::map<std::filesystem::path, std::string> batch;
        std::vector<std::filesystem::path> order;
        batch.swap(queued_);
        order.swap(order_);
        // Earlier failures go again, unless a newer record of the same file came.
        for (auto& [path, bytes] : failed_)
            if (batch.try_emplace(path, bytes).second)
                order.push_back(path);
        // Read under the same lock as the swap, so it covers exactly the submissions taken so far;
        // one arriving during the writes waits for the next round.
        uint64_t epoch = submitted_;
        lock.unlock();

        std::vector<std::pair<std::filesystem::path, std::string>> errors; // path, reason
        std::vector<std::filesystem::path> written;
        for (auto& path : order)
        {
            try
            {
                engine::FileSystem::WriteFileAtomic(path, batch[path]);
                written.push_back(path);
            }
            catch (const std::exception& error)
            {
                errors.emplace_back(path, error.what());
            }
        }

        std::vector<std::string> lines;
        std::vector<std::string> recovered;
        lock.lock();
        for (auto& path : written)
        {
            failed_.erase(path);
            if (failing_.erase(path))
                recovered.push_back("Saved " + path.filename().string() + " again");
        }
        for (auto& [path, reason] : errors)
        {
            // Logged once per failure; attempts after that stay quiet until one succeeds.
            if (failing_.insert(path).second)
                lines.push_back("Could not save " + path.filename().string() + ": " + reason +
                                " (the record is kept and saved again with the next change)");
            if (!queued_.count(path))
                failed_[path] = std::move(batch[path]);
        }
        lock.unlock();
        for (auto& line : lines)
            engine::Log::Error(line);
        for (auto& line : recovered)
            engine::Log::Info(line);
        lock.lock();
        // Published after the results are recorded and logged, so a caller returning from Flush
        // finds both done.
        attempted_ = epoch;
        done_.notify_all();
    }
}

} // namespace Cretavale
