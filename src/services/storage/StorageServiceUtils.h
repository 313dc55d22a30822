#pragma once

#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace QuillGames::StorageService
{

class StorageServiceUtils
{
public:
    // Waits for the task, 100 ms at a time, until it completes or fails, or `timeoutSec` seconds of real time
    // passed without `progress` answering true (each true restarts the time-out). True when it timed out.
    template <class T>
    static engine::Task<bool> CheckTimeout(engine::Task<T> asyncTask, float timeoutSec, std::function<bool()> progress)
    {
        double deadline = engine::Time::unscaledTime() + timeoutSec;
        while (!asyncTask.IsCompleted())
        {
            if (engine::Time::unscaledTime() >= deadline || asyncTask.IsFaulted())
                break;
            if (progress && progress())
                deadline = engine::Time::unscaledTime() + timeoutSec;
            co_await engine::RealDelay(0.1);
        }
        co_return !asyncTask.IsCompleted();
    }

    // Free decimal megabytes (1,000,000 bytes) of the folder's file system, rounded down; 0 when it cannot be read.
    static int32_t GetFreeSpaceInDisk(const std::filesystem::path& folder);
    // Of the game's data folder.
    static int32_t GetFreeSpaceInDisk();
    // Bytes from the file system's figures: available blocks × block size, in megabytes, cut to 32 bits.
    static int32_t MegabytesOf(uint64_t availableBlocks, uint64_t blockSize);

    // Eight characters "0"-"?" of a position-weighted sum of the low seven bits of each byte, lowest nibble first.
    static std::string CheckSum(std::string_view inputData);
    // The length in kibibytes, to one decimal, halves to the even digit.
    static double GetSize(std::string_view bytes);
    // The length of the file in bytes; -1 when it cannot be read.
    static int64_t GetSize(const std::filesystem::path& path);
    // True unless the device reports no network at all.
    static bool IsNetworkAvailable();
    static std::string BytesToString(std::string_view bytes) { return std::string(bytes); }

    // Read by no operation.
    static constexpr int64_t DebugFreeSpaceInDisk = 2147483647;
};

} // namespace QuillGames::StorageService
