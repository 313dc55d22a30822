#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Cretavale
{

// Writes the older save files on a thread of its own, so a change costs the main thread only the encoding.
// Each file is written whole to a temporary file, flushed to disk and renamed over the old one, so a crash at
// any point leaves the old record or the new one. Submissions for a file not written yet are replaced by the
// newest; files are written in the order they were submitted. A write that fails is logged once and kept; it is
// tried again with the next submission. The run's SaveManager owns it: it goes when the run ends (everything
// queued is written, the thread is joined); the next run's first save starts a new one.
class SaveWriter
{
public:
    SaveWriter();
    // Writes everything queued and joins the thread.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void Submit(std::filesystem::path path, std::string bytes);
    // Returns once everything submitted before the call has been tried.
    void Flush();
    // Files whose last write failed.
    std::set<std::filesystem::path> Failed();
    // Drops the failed writes (a new process state for tests and tools).
    void ForgetFailures();

private:
    void Run();
    void Stop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::map<std::filesystem::path, std::string> queued_;
    std::vector<std::filesystem::path> order_; // queued files in the order they were first submitted
    std::map<std::filesystem::path, std::string> failed_; // bytes to try again, unless newer ones came
    std::set<std::filesystem::path> failing_;             // files whose last write failed
    uint64_t submitted_ = 0;
    uint64_t attempted_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace Cretavale
