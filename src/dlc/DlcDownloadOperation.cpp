/*
 * Tracks one content key from unknown size to present or failed. Create measures the size,
 * TryStartDownload starts the transfer, and the outcome is recorded as a flag or an exception,
 * which the fetcher service reads by polling. size_ stays negative until it is measured, and
 * isDownloaded_ is set only once the size is known.
 */
#include "dlc/DlcDownloadOperation.h"
#include "dlc/DlcTypes.h"

#include <stdexcept>

namespace Cretavale::DlcFetcher
{

std::string_view ToString(DLCError error)
{
    switch (error)
    {
    case DLCError::NONE:
        return "NONE";
    case DLCError::UNKNOWN:
        return "UNKNOWN";
    case DLCError::NO_INTERNET:
        return "NO_INTERNET";
    case DLCError::NO_DISK_SPACE:
        return "NO_DISK_SPACE";
    case DLCError::SERVER_ERROR:
        return "SERVER_ERROR";
    }
    return "UNKNOWN";
}

DlcDownloadOperation::DlcDownloadOperation(std::string key,
                                           std::shared_ptr<QuillGames::AddressablesStorage::IDlcAddressablesService> service)
    : dlcAddressablesService_(std::move(service)), key_(std::move(key))
{
}

// A factory, because measuring is asynchronous and UpdateState calls shared_from_this, which needs
// a shared_ptr to own the object already.
engine::Task<std::shared_ptr<DlcDownloadOperation>> DlcDownloadOperation::Create(
    std::string key, std::shared_ptr<QuillGames::AddressablesStorage::IDlcAddressablesService> dlcAddressablesService)
{
    auto operation = std::make_shared<DlcDownloadOperation>(std::move(key), std::move(dlcAddressablesService));
    co_await operation->UpdateState();
    co_return operation;
}

engine::Task<void> DlcDownloadOperation::UpdateState()
{
    // Keeps the operation alive while the coroutine waits.
    auto self = shared_from_this();
    if (size_ < 0)
        size_ = co_await dlcAddressablesService_->GetDownloadSize(key_);
    if (size_ == 0)
        isDownloaded_ = true;
}

engine::Task<void> DlcDownloadOperation::TryStartDownload()
{
    auto self = shared_from_this();
    if (isDownloaded_)
        co_return;
    if (size_ < 0)
    {
        co_await UpdateState();
        if (size_ < 0)
        {
            exception_ = std::make_exception_ptr(
                std::runtime_error("Unable to get download size for key '" + key_ + "'"));
            co_return;
        }
    }
    // A new attempt must start without the previous failure, or the poll would report it again.
    exception_ = nullptr;
    operationHandle_ = engine::RemoteAddressables::DownloadDependenciesAsync(key_, true);
    if (!operationHandle_.IsValid() || operationHandle_.IsDone())
    {
        // Ended within the call: present, unless it ended with an error (then it is not reported as present).
        if (operationHandle_.IsValid() && !operationHandle_.Error().empty())
            exception_ = std::make_exception_ptr(std::runtime_error(operationHandle_.Error()));
        else
            isDownloaded_ = true;
        co_return;
    }
    // The weak pointer keeps a pending callback from holding the operation alive; if the operation
    // is gone, the outcome is dropped.
    std::weak_ptr<DlcDownloadOperation> weak = self;
    operationHandle_.OnCompleted(
        [weak](const engine::DownloadHandle& done)
        {
            auto operation = weak.lock();
            if (!operation)
                return;
            if (!done.Error().empty())
                operation->exception_ = std::make_exception_ptr(std::runtime_error(done.Error()));
            else
                operation->isDownloaded_ = true;
        });
}

// Returning the exact size_ after completion matters because the poll compares totals for equality
// and the estimate goes through float, where 16777217 bytes round to 16777216. While the download
// runs, a fraction of 0.25 on 4000 bytes counts as 1000.
int64_t DlcDownloadOperation::GetDownloadedSize() const
{
    if (isDownloaded_)
        return size_;
    if (!operationHandle_.IsValid() || size_ < 0)
        return 0;
    return static_cast<int64_t>(operationHandle_.PercentComplete() * static_cast<float>(size_));
}

} // namespace Cretavale::DlcFetcher
