#include "services/storage/StorageDownloader.h"

#include "engine/async/Awaitables.h"
#include "engine/async/Cancellation.h"
#include "services/storage/StorageErrors.h"
#include "services/storage/StorageServiceUtils.h"

#include <cmath>
#include <stdexcept>

namespace QuillGames::StorageService
{
namespace
{
std::exception_ptr AsCompound(std::exception_ptr error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const AggregateException&)
    {
        return error;
    }
    catch (...)
    {
        return std::make_exception_ptr(AggregateException({error}));
    }
}

[[noreturn]] void NoAgent()
{
    throw std::invalid_argument("The storage client has no agent for this provider type");
}
} // namespace

FirebaseSdkDownloadAgent::FirebaseSdkDownloadAgent(std::optional<DownloadProperties> downloadProperties,
                                                   std::shared_ptr<ILogger> logger, std::shared_ptr<CloudStorage> storage)
    : firebaseStorage_(storage ? std::move(storage) : CloudStorage::DefaultInstance()),
      downloadProperties_(downloadProperties.value_or(DownloadProperties{0, 0, 100, nullptr})),
      log_("Storage", PackageLogTags::Storage, std::move(logger))
{
}

void FirebaseSdkDownloadAgent::SetBytesTransferred(int64_t value)
{
    if (bytesTransferred_ == 0)
        log_.Info(FileDownloadStartMessage);
    bytesTransferred_ = value;
    if (downloadProperties_.OnProgressUpdate)
        downloadProperties_.OnProgressUpdate(static_cast<float>(value) / static_cast<float>(totalBytes_));
}

void FirebaseSdkDownloadAgent::SetMetadataProgress(float value)
{
    if (metadataProgress_ == 0)
        log_.Info(MetadataDownloadStartMessage);
    metadataProgress_ = value;
    if (downloadProperties_.OnProgressUpdate)
        downloadProperties_.OnProgressUpdate(value);
}

engine::Task<void> FirebaseSdkDownloadAgent::Transfer(std::shared_ptr<FirebaseSdkDownloadAgent> self,
                                                      StorageAddress address)
{
    auto storage = self->firebaseStorage_;
    std::weak_ptr<FirebaseSdkDownloadAgent> weak = self;
    auto progress = [weak](int64_t transferred, int64_t total)
    {
        if (auto agent = weak.lock())
        {
            agent->totalBytes_ = total;
            agent->SetBytesTransferred(transferred);
        }
    };
    std::string bytes;
    try
    {
        bytes = co_await storage->GetBytes(address, self->downloadProperties_.MaxMbDownloadAmount, progress);
    }
    catch (const engine::OperationCanceled&)
    {
        throw;
    }
    catch (...)
    {
        auto compound = AsCompound(std::current_exception());
        try
        {
            std::rethrow_exception(compound);
        }
        catch (const AggregateException& aggregate)
        {
            for (const auto& inner : aggregate.InnerExceptions())
                self->log_.Error(MessageOf(inner));
        }
        std::rethrow_exception(compound);
    }
    self->result_ = std::move(bytes);
    self->SetBytesTransferred(self->totalBytes_);
}

bool FirebaseSdkDownloadAgent::LogAttemptError(const std::exception_ptr& error) const
{
    log_.Error(MessageOf(error));
    std::vector<StorageErrorInfo> codes;
    try
    {
        std::rethrow_exception(error);
    }
    catch (const AggregateException& aggregate)
    {
        for (const auto& inner : aggregate.InnerExceptions())
        {
            if (auto info = FindStorageError(inner))
                codes.push_back(*info);
            log_.Error(MessageOf(inner));
        }
    }
    catch (...)
    {
        if (auto info = FindStorageError(error))
            codes.push_back(*info);
        log_.Error(MessageOf(error));
    }
    for (const auto& info : codes)
    {
        if (info.errorCode == StorageErrorCode::ObjectNotFound || !info.retryable)
            return true;
    }
    return false;
}

engine::Task<std::optional<std::string>> FirebaseSdkDownloadAgent::DownloadData(std::string path)
{
    auto self = shared_from_this();
    log_.Info(" Downloading at " + path);
    StorageAddress address = firebaseStorage_->Reference(path);
    int n = 0;
    result_.reset();
    totalBytes_ = -1;
    bytesTransferred_ = 0;
    int64_t lastSeen = 0;
    while (totalBytes_ != bytesTransferred_ && n < downloadProperties_.MaxRetryCount)
    {
        std::exception_ptr failure;
        try
        {
            engine::Task<void> transfer = Transfer(self, address);
            bool timedOut = co_await StorageServiceUtils::CheckTimeout(transfer, downloadProperties_.TimeOut,
                                                                       [this, &lastSeen]
                                                                       {
                                                                           if (bytesTransferred_ == lastSeen)
                                                                               return false;
                                                                           lastSeen = bytesTransferred_;
                                                                           return true;
                                                                       });
            if (timedOut)
            {
                ++n;
                continue;
            }
            if (transfer.IsFaulted())
                failure = transfer.Exception();
        }
        catch (const engine::OperationCanceled&)
        {
            throw;
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        if (!failure)
            continue;
        if (LogAttemptError(failure))
            break;
        co_await engine::Delay(std::ldexp(1.0, n + 2) * delayBaseTime / 1000.0);
        ++n;
    }
    co_return result_;
}

engine::Task<void> FirebaseSdkDownloadAgent::ReadMetadata(std::shared_ptr<FirebaseSdkDownloadAgent> self,
                                                          StorageAddress address)
{
    auto storage = self->firebaseStorage_;
    try
    {
        self->metadata_ = co_await storage->GetMetadata(address);
    }
    catch (const engine::OperationCanceled&)
    {
        throw;
    }
    catch (...)
    {
        auto compound = AsCompound(std::current_exception());
        self->log_.Error(MessageOf(compound));
        std::rethrow_exception(compound);
    }
    self->SetMetadataProgress(1);
}

engine::Task<std::shared_ptr<IStorageFileMetadata>> FirebaseSdkDownloadAgent::GetFileMetadata(std::string path)
{
    auto self = shared_from_this();
    StorageAddress address = firebaseStorage_->Reference(path);
    int n = 0;
    float lastSeen = -1;
    metadata_.reset();
    while (metadataProgress_ < 1 && n < downloadProperties_.MaxRetryCount)
    {
        engine::Task<void> read = ReadMetadata(self, address);
        bool timedOut = co_await StorageServiceUtils::CheckTimeout(read, downloadProperties_.TimeOut,
                                                                   [this, &lastSeen]
                                                                   {
                                                                       if (metadataProgress_ == lastSeen)
                                                                           return false;
                                                                       lastSeen = metadataProgress_;
                                                                       return true;
                                                                   });
        if (timedOut)
        {
            log_.Info("Reached timeout while downloading metadata for " + path);
            ++n;
        }
        else if (read.IsFaulted())
        {
            log_.Error(MessageOf(read.Exception()));
            ++n;
        }
    }
    if (!metadata_)
        co_return nullptr;
    co_return std::make_shared<FirebaseSdkFileMetadata>(*metadata_);
}

engine::Task<FileExistsResult> FirebaseSdkDownloadAgent::FileExist(std::string path)
{
    auto self = shared_from_this();
    auto storage = firebaseStorage_;
    try
    {
        engine::Task<std::string> asked = storage->GetDownloadUrl(storage->Reference(path));
        std::string address = co_await asked;
        co_return FileExistsResult::Exists;
    }
    catch (const engine::OperationCanceled&)
    {
        throw;
    }
    catch (...)
    {
        auto error = std::current_exception();
        auto info = FindStorageError(error);
        if (info && info->errorCode == StorageErrorCode::ObjectNotFound)
            co_return FileExistsResult::NotExists;
        log_.Info(MessageOf(error));
    }
    co_return FileExistsResult::Unknown;
}

engine::Task<std::string> FirebaseSdkDownloadAgent::GetDownloadUrl(std::string path, UrlCallback onSuccess,
                                                                   ErrorCallback onFailure)
{
    auto self = shared_from_this();
    log_.Info("Loading from " + path);
    auto storage = firebaseStorage_;
    std::string address;
    try
    {
        address = co_await storage->GetDownloadUrl(storage->Reference(path));
    }
    catch (const engine::OperationCanceled&)
    {
        if (onFailure)
            onFailure(nullptr);
        throw;
    }
    catch (...)
    {
        auto compound = AsCompound(std::current_exception());
        if (onFailure)
            onFailure(compound);
        std::rethrow_exception(compound);
    }
    if (onSuccess)
        onSuccess(address);
    co_return address;
}

std::shared_ptr<IDownloadAgent> StorageDownloader::GetDownloadAgent(ProviderType providerType,
                                                                    std::optional<DownloadProperties> downloadProperties,
                                                                    std::shared_ptr<ILogger> logger)
{
    if (providerType != ProviderType::FirebaseSdk)
        return nullptr;
    return std::make_shared<FirebaseSdkDownloadAgent>(std::move(downloadProperties), std::move(logger));
}

engine::Task<std::optional<std::string>> StorageDownloader::Download(std::string path, ProviderType providerType,
                                                                     DownloadProperties downloadProperties,
                                                                     std::shared_ptr<ILogger> logger)
{
    auto agent = GetDownloadAgent(providerType, std::move(downloadProperties), std::move(logger));
    if (!agent)
        NoAgent();
    co_return co_await agent->DownloadData(std::move(path));
}

engine::Task<std::shared_ptr<IStorageFileMetadata>> StorageDownloader::GetFileMetadata(
    std::string path, ProviderType providerType, DownloadProperties downloadProperties, std::shared_ptr<ILogger> logger)
{
    auto agent = GetDownloadAgent(providerType, std::move(downloadProperties), std::move(logger));
    if (!agent)
        NoAgent();
    co_return co_await agent->GetFileMetadata(std::move(path));
}

engine::Task<FileExistsResult> StorageDownloader::FileExistInRemoteServer(std::string path, ProviderType providerType,
                                                                          std::shared_ptr<ILogger> logger)
{
    auto agent = GetDownloadAgent(providerType, std::nullopt, std::move(logger));
    if (!agent)
        NoAgent();
    co_return co_await agent->FileExist(std::move(path));
}

} // namespace QuillGames::StorageService
