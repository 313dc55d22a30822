#include "dlc/BackgroundDlcDownloadUi.h"

#include "engine/async/Awaitables.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <string>

namespace Cretavale::DlcFetcher
{
namespace
{
// Shortest text that reads back as the same float ("0.2", "3.2").
std::string Number(float value)
{
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}
} // namespace

BackgroundDlcDownloadUi::BackgroundDlcDownloadUi(std::shared_ptr<QuillGames::ILogger> logger, bool retry)
    : log_(LOGGER_TAG, std::nullopt, std::move(logger)), retry_(retry)
{
}

engine::Task<void> BackgroundDlcDownloadUi::DownloadStarted()
{
    log_.Info("Started downloading DLCs in background");
    return engine::CompletedTask();
}

engine::Task<void> BackgroundDlcDownloadUi::DownloadResumed()
{
    log_.Info("Resumed downloading DLCs in background");
    return engine::CompletedTask();
}

engine::Task<void> BackgroundDlcDownloadUi::DownloadFinished(bool)
{
    log_.Info("Finished downloading DLCs in background");
    return engine::CompletedTask();
}

engine::Task<void> BackgroundDlcDownloadUi::DownloadProgressUpdated(float progress)
{
    log_.Info("DLC download progress updated: " + Number(progress));
    return engine::CompletedTask();
}

engine::Task<bool> BackgroundDlcDownloadUi::ShowErrorAndGetResponse(DLCError error)
{
    if (!retry_)
    {
        log_.Warning("DLC download failed with error: " + std::string(ToString(error)));
        co_return false;
    }
    secondsToRetry_ = std::min(secondsToRetry_ * 2, MaxSecondsToRetry);
    log_.Warning("DLC download failed with error: " + std::string(ToString(error)) + ". Retrying in " +
                 Number(secondsToRetry_) + "s");
    co_await engine::Delay(std::nearbyint(static_cast<double>(secondsToRetry_) * 1000.0) / 1000.0);
    co_return true;
}

} // namespace Cretavale::DlcFetcher
