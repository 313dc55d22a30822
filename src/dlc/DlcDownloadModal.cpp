/*
 * Shows a download's progress in a popup and turns its errors into questions for the player. The
 * fetcher service drives it through IDlcDownloadUi: start, progress reports, errors as they arise,
 * then the finish, which closes the popup. canCancel_, read from the opening parameters, decides
 * whether an error offers a choice or only a notice that leads to another try. The popup can be
 * destroyed while a download still runs, so the progress and finish calls ask IsDestroyed first.
 */
#include "dlc/DlcDownloadModal.h"

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "popups/PopupLook.h"
#include "screens/ModalService.h"

#include <cmath>

namespace Cretavale::Expedition
{
using DlcFetcher::DLCError;

// canCancel_ is reset first, so an empty list, or a first parameter that is not a bool, gives a
// popup that cannot be cancelled: the pointer form of any_cast yields null on a type mismatch
// instead of throwing.
void DlcDownloadModal::OpenModal(const Parameters& parameters)
{
    canCancel_ = false;
    if (!parameters.empty())
    {
        if (const bool* value = std::any_cast<bool>(&parameters[0]))
            canCancel_ = *value;
    }
    SetProgress(0);
}

void DlcDownloadModal::SetProgress(float progress)
{
    if (loadBar)
        loadBar->SetFillAmount(progress);
    if (progressText)
        progressText->SetText(std::to_string(static_cast<int>(std::floor(progress * 100))) + "%");
}

engine::Task<void> DlcDownloadModal::DownloadStarted()
{
    // DownloadDlcs awaits this before it measures any size, so the popup gets a second on screen
    // even when nothing is left to fetch.
    co_await engine::Delay(1.0);
}

engine::Task<void> DlcDownloadModal::DownloadResumed()
{
    return engine::CompletedTask();
}

engine::Task<void> DlcDownloadModal::DownloadProgressUpdated(float progress)
{
    if (!IsDestroyed())
        SetProgress(progress);
    return engine::CompletedTask();
}

engine::Task<void> DlcDownloadModal::DownloadFinished(bool completed)
{
    if (IsDestroyed())
        co_return;
    if (!completed)
    {
        if (auto modals = ServiceLocator::GameServices::GetService<ModalService>())
            modals->ShowWarningModal(Localized("CouldNotDownloadRemoteContentLocaleKey"), nullptr);
    }
    // The full bar needs the end of this frame and a further 0.1 s to be seen before the popup
    // closes. The popup may be destroyed during these waits, hence the second IsDestroyed check.
    SetProgress(1);
    co_await engine::EndOfFrame();
    co_await engine::Delay(0.1);
    if (!IsDestroyed())
        ClosePopup();
}

std::string DlcDownloadModal::ErrorTextKey(DLCError error, bool canCancel)
{
    std::string key;
    switch (error)
    {
    case DLCError::SERVER_ERROR:
        key = "ServerErrorRetryLocaleKey";
        break;
    case DLCError::NO_DISK_SPACE:
        key = "NotEnoughDiskSpaceRetryLocaleKey";
        break;
    case DLCError::NO_INTERNET:
        key = "NoInternetConnectionRetryLocaleKey";
        break;
    default:
        key = "UnknownErrorRetryLocaleKey";
        break;
    }
    // Turns NoInternetConnectionRetryLocaleKey into NoInternetConnectionLocaleKey, so the
    // localization needs both forms; Localized falls back to the bare key.
    if (!canCancel)
    {
        for (auto at = key.find("Retry"); at != std::string::npos; at = key.find("Retry"))
            key.erase(at, 5);
    }
    return key;
}

engine::Task<bool> DlcDownloadModal::ShowErrorAndGetResponse(DLCError error)
{
    // Passing true keeps "Retry" in the key; ShowConfirmationModal removes it when canCancel_ is
    // false.
    return ShowConfirmationModal(ErrorTextKey(error, true));
}

// Resolves to true for another try and to false for giving up. Without a modal service the player
// cannot be asked, so a cancellable popup gives up and the other kind tries again.
engine::Task<bool> DlcDownloadModal::ShowConfirmationModal(std::string bodyTextKey)
{
    auto modals = ServiceLocator::GameServices::GetService<ModalService>();
    if (!modals)
        co_return canCancel_ ? false : true;
    engine::CompletionSource<bool> answer;
    if (canCancel_)
    {
        modals->ShowConfirmationModal([answer]() mutable { answer.TrySetResult(true); }, [answer]() mutable { answer.TrySetResult(false); },
                                      Localized(bodyTextKey), Localized("YesLocaleKey"), Localized("NoLocaleKey"));
    }
    else
    {
        for (auto at = bodyTextKey.find("Retry"); at != std::string::npos; at = bodyTextKey.find("Retry"))
            bodyTextKey.erase(at, 5);
        modals->ShowWarningModal(Localized(bodyTextKey), [answer]() mutable { answer.TrySetResult(true); });
    }
    // The wait below lasts as long as the player takes to answer; letting go of the service keeps
    // this coroutine from prolonging its life.
    modals.reset();
    co_return co_await answer.GetTask();
}

std::string DlcDownloadModal::Localized(const std::string& key) const
{
    auto localization = ServiceLocator::GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    if (!localization)
        return key;
    return localization->Get(key).value_or(key);
}

// Shares ownership of the popup, so the object's memory stays valid after the popup is destroyed
// and IsDestroyed can still be asked.
std::shared_ptr<DlcFetcher::IDlcDownloadUi> DlcDownloadModal::AsUi(DlcDownloadModal* modal)
{
    if (!modal)
        return nullptr;
    return std::static_pointer_cast<DlcDownloadModal>(modal->shared_from_this());
}

void RegisterDlcDownloadModalTemplate()
{
    using namespace PopupLook;
    engine::Prefabs::Register(DlcDownloadModal::Address,
                              [](engine::GameObject* parent)
                              {
                                  auto* root = CreateRoot(parent, DlcDownloadModal::Address);
                                  auto& card = CreateCard(*root, {880, 520});
                                  auto* modal = root->AddComponent<DlcDownloadModal>();
                                  LocalizedLabel(card, "TitleText", "DownloadingContentLocaleKey", 48, {800, 160},
                                                 {0, 130});
                                  auto* back = engine::ui::UiBuilder::CreateImage(card, "LoadBarBackground", {760, 56},
                                                                                  Ink, nullptr, {0, -20});
                                  auto* bar = engine::ui::UiBuilder::CreateImage(back->gameObject(), "LoadBar",
                                                                                 {740, 36}, Amber);
                                  // A filled image is drawn only up to its fill amount, here from
                                  // the left edge, so SetProgress moves the bar without resizing
                                  // it.
                                  bar->SetType(engine::ui::Image::Type::Filled);
                                  bar->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
                                  bar->SetFillOrigin(static_cast<int>(engine::ui::Image::OriginHorizontal::Left));
                                  bar->SetFillAmount(0);
                                  modal->loadBar = bar;
                                  modal->progressText = CreateLabel(card, "ProgressText", "0%", 44, {400, 80}, {0, -130});
                                  root->SetActive(true);
                                  return root;
                              });
}

} // namespace Cretavale::Expedition
