#pragma once

#include "engine/async/Task.h"

#include <cstdint>
#include <string_view>

namespace Cretavale::DlcFetcher
{

// What went wrong, as the player is told.
enum class DLCError : int32_t
{
    NONE = 0,
    UNKNOWN = 1,
    NO_INTERNET = 2,
    NO_DISK_SPACE = 3,
    SERVER_ERROR = 4,
};

std::string_view ToString(DLCError error);

// Whoever shows a download request; the fetcher awaits each call before it goes on.
class IDlcDownloadUi
{
public:
    virtual ~IDlcDownloadUi() = default;
    virtual engine::Task<void> DownloadStarted() = 0;
    virtual engine::Task<void> DownloadResumed() = 0;
    virtual engine::Task<void> DownloadFinished(bool completed) = 0;
    virtual engine::Task<void> DownloadProgressUpdated(float progress) = 0;
    // True asks for another attempt, false abandons the request.
    virtual engine::Task<bool> ShowErrorAndGetResponse(DLCError error) = 0;
};

} // namespace Cretavale::DlcFetcher
