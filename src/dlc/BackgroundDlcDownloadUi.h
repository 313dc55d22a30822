#pragma once

#include "dlc/DlcTypes.h"
#include "framework/logging/ILogger.h"
#include "services/ServiceLog.h"

#include <memory>

namespace Cretavale::DlcFetcher
{

// Shows nothing and only logs. On errors it gives up at once, or (retry) waits and tries again with a delay that
// doubles on every error of the request, from 0.2 s up to five minutes.
class BackgroundDlcDownloadUi final : public IDlcDownloadUi
{
public:
    static constexpr const char* LOGGER_TAG = "BackgroundDlcDownload";
    static constexpr float MaxSecondsToRetry = 300;

    BackgroundDlcDownloadUi(std::shared_ptr<QuillGames::ILogger> logger, bool retry);

    engine::Task<void> DownloadStarted() override;
    engine::Task<void> DownloadResumed() override;
    engine::Task<void> DownloadFinished(bool completed) override;
    engine::Task<void> DownloadProgressUpdated(float progress) override;
    engine::Task<bool> ShowErrorAndGetResponse(DLCError error) override;

    float SecondsToRetry() const { return secondsToRetry_; }

private:
    float secondsToRetry_ = 0.1f;
    QuillGames::ServiceLog log_;
    bool retry_;
};

} // namespace Cretavale::DlcFetcher
