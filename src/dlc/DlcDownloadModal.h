#pragma once

#include "dlc/DlcTypes.h"
#include "screens/Modal.h"

#include <memory>
#include <string>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

namespace Cretavale::Expedition
{

// The progress of content the player needs now (at start, or before entering a digsite). On errors it asks the
// player whether to try again; one that cannot be cancelled only tells and tries again.
class DlcDownloadModal final : public Modal, public DlcFetcher::IDlcDownloadUi
{
public:
    static constexpr const char* Address = "DLCDownloadModal";

    engine::ui::Image* loadBar = nullptr;
    engine::ui::Text* progressText = nullptr;

    void OpenModal(const Parameters& parameters) override;
    void SetProgress(float progress);
    bool CanCancel() const { return canCancel_; }

    engine::Task<void> DownloadStarted() override;
    engine::Task<void> DownloadResumed() override;
    engine::Task<void> DownloadFinished(bool completed) override;
    engine::Task<void> DownloadProgressUpdated(float progress) override;
    engine::Task<bool> ShowErrorAndGetResponse(DlcFetcher::DLCError error) override;

    // The text key of an error; without "Retry" when the modal cannot be cancelled.
    static std::string ErrorTextKey(DlcFetcher::DLCError error, bool canCancel);
    // The modal as the fetcher holds it while a request runs.
    static std::shared_ptr<DlcFetcher::IDlcDownloadUi> AsUi(DlcDownloadModal* modal);

private:
    engine::Task<bool> ShowConfirmationModal(std::string bodyTextKey);
    std::string Localized(const std::string& key) const;

    bool canCancel_ = false;
};

// The modal's look, registered as the object template "DLCDownloadModal".
void RegisterDlcDownloadModalTemplate();

} // namespace Cretavale::Expedition
