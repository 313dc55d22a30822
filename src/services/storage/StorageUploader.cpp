/*
 * Uploads bytes or metadata to cloud storage with retries, and deletes stored objects. The static
 * functions at the end build a fresh agent for one call and forward to it. An upload agent runs
 * each attempt as its own task, waits on it through CheckTimeout and loops until uploadProgress_
 * reaches 1, which only a finished attempt sets; the record the service returned is then the
 * result. Errors gather in a chain that is rethrown when the attempts run out. A delete makes a
 * single try, logs its errors and answers false, cancellation excepted.
 */
#include "services/storage/StorageUploader.h"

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
// The innermost link of the error chain. It is thrown by itself when no attempt faulted, for
// example when all of them timed out.
std::exception_ptr MaxRetriesReached()
{
    return std::make_exception_ptr(std::runtime_error("MaxRetriesReached"));
}

// Wraps the new error around the older ones, so the chain nests instead of growing flat: after
// faults e1 and then e2 it is {e2, {e1, MaxRetriesReached}}.
std::exception_ptr Chain(std::exception_ptr newest, std::exception_ptr collected)
{
    return std::make_exception_ptr(AggregateException({std::move(newest), std::move(collected)}));
}

[[noreturn]] void NoAgent()
{
    throw std::invalid_argument("The storage client has no agent for this provider type");
}
} // namespace

// A null storage means the default instance; StorageUploader relies on this, as it passes none.
FirebaseSdkUploadAgent::FirebaseSdkUploadAgent(UploadProperties uploadProperties, std::shared_ptr<ILogger> logger,
                                               std::shared_ptr<CloudStorage> storage)
    : firebaseStorage_(storage ? std::move(storage) : CloudStorage::DefaultInstance()),
      uploadProperties_(std::move(uploadProperties)), log_("Storage", PackageLogTags::Storage, std::move(logger))
{
}

void FirebaseSdkUploadAgent::SetUploadProgress(float value)
{
    // Stored before the callback runs, so a callback that asks UploadProgress() reads the new
    // value.
    uploadProgress_ = value;
    if (uploadProperties_.OnProgressUpdate)
        uploadProperties_.OnProgressUpdate(value);
}

// Gives the caller's pending change, or none when there is no metadata, when nothing was changed,
// or when the object is another implementation of the interface. Only that last case is logged,
// and the transfer still goes on without the change.
std::optional<MetadataChange> FirebaseSdkUploadAgent::GetMetadataChanges(
    const std::shared_ptr<IStorageFileMetadata>& metadata) const
{
    if (!metadata)
        return std::nullopt;
    if (auto* ours = dynamic_cast<FirebaseSdkFileMetadata*>(metadata.get()))
        return ours->GetChanges();
    log_.Warning("Could not read passed metadata. Are you passing a FirebaseSdkFileMetadataAgent?");
    return std::nullopt;
}

// Rethrows the error to learn its type, since an exception_ptr cannot be inspected directly. An
// aggregate is logged as one line for each direct inner error; anything else gives a single line.
void FirebaseSdkUploadAgent::LogError(const std::exception_ptr& error) const
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const AggregateException& aggregate)
    {
        for (const auto& inner : aggregate.InnerExceptions())
            log_.Error(MessageOf(inner));
    }
    catch (...)
    {
        log_.Error(MessageOf(error));
    }
}

// Static, with the agent passed as a shared pointer: the coroutine's own copy keeps the agent
// alive while the request runs, whatever its caller does meanwhile. On success it sets the
// progress to 1, which ends the caller's loop. If PutBytes throws, neither the progress nor the
// stored metadata changes.
engine::Task<void> FirebaseSdkUploadAgent::Upload(std::shared_ptr<FirebaseSdkUploadAgent> self, StorageAddress address,
                                                  std::string data, std::optional<MetadataChange> change)
{
    auto storage = self->firebaseStorage_;
    auto record = co_await storage->PutBytes(address, std::move(data), std::move(change));
    self->SetUploadProgress(1);
    self->downloadedMetadata_ = std::make_shared<FirebaseSdkFileMetadata>(std::move(record));
}

// The counterpart of Upload for metadata alone, with the same ownership and the same completion
// signal.
engine::Task<void> FirebaseSdkUploadAgent::Update(std::shared_ptr<FirebaseSdkUploadAgent> self, StorageAddress address,
                                                  MetadataChange change)
{
    auto storage = self->firebaseStorage_;
    auto record = co_await storage->UpdateMetadata(address, std::move(change));
    self->SetUploadProgress(1);
    self->downloadedMetadata_ = std::make_shared<FirebaseSdkFileMetadata>(std::move(record));
}

// Repeats Upload until the progress is 1 or n reaches MaxRetryCount. After a fault it waits before
// the next attempt, and the wait doubles with each step of n. The agent must be owned by a
// shared_ptr, because shared_from_this throws otherwise.
engine::Task<std::shared_ptr<IStorageFileMetadata>> FirebaseSdkUploadAgent::UploadData(
    std::string path, std::string data, std::shared_ptr<IStorageFileMetadata> metadata)
{
    auto self = shared_from_this();
    StorageAddress address = firebaseStorage_->Reference(path);
    int n = 0;
    // Lower than any progress value, so the first check sees 0 as a change from -1 and returns
    // true; later checks return true only when the value has moved since.
    float lastSeen = -1;
    std::exception_ptr collected = MaxRetriesReached();
    while (uploadProgress_ < 1)
    {
        // Tested before an attempt starts, so a MaxRetryCount of 0, the default in
        // UploadProperties, throws MaxRetriesReached without uploading anything.
        if (n >= uploadProperties_.MaxRetryCount)
            std::rethrow_exception(collected);
        // The data is copied into each attempt, not moved, because a later attempt needs the same
        // bytes again.
        engine::Task<void> upload = Upload(self, address, data, GetMetadataChanges(metadata));
        co_await StorageServiceUtils::CheckTimeout(upload, uploadProperties_.TimeOut,
                                                   [this, &lastSeen]
                                                   {
                                                       if (uploadProgress_ == lastSeen)
                                                           return false;
                                                       lastSeen = uploadProgress_;
                                                       return true;
                                                   });
        if (uploadProgress_ != 1)
        {
            log_.Error("Reached Timeout while uploading at " + path);
            ++n;
        }
        if (upload.IsFaulted())
        {
            auto error = upload.Exception();
            LogError(error);
            collected = Chain(error, collected);
            // Real time: an upload goes on while the game is paused.
            co_await engine::RealDelay(std::ldexp(1.0, n + 2) * delayBaseTime / 1000.0);
            ++n;
        }
    }
    co_return downloadedMetadata_;
}

// Works like UploadData but starts the next attempt at once, with no delay. Each failed attempt
// adds one to n, so a MaxRetryCount of 3 allows three attempts.
engine::Task<std::shared_ptr<IStorageFileMetadata>> FirebaseSdkUploadAgent::UploadMetadata(
    std::string path, std::shared_ptr<IStorageFileMetadata> modifiedMetadata)
{
    auto self = shared_from_this();
    StorageAddress address = firebaseStorage_->Reference(path);
    int n = 0;
    float lastSeen = -1;
    std::exception_ptr collected = MaxRetriesReached();
    while (uploadProgress_ < 1)
    {
        if (n >= uploadProperties_.MaxRetryCount)
            std::rethrow_exception(collected);
        auto change = GetMetadataChanges(modifiedMetadata);
        // Without a pending change an empty one is sent, so the request is made anyway and its
        // record still becomes the result.
        engine::Task<void> update = Update(self, address, change.value_or(MetadataChange{}));
        bool timedOut = co_await StorageServiceUtils::CheckTimeout(update, uploadProperties_.TimeOut,
                                                                   [this, &lastSeen]
                                                                   {
                                                                       if (uploadProgress_ == lastSeen)
                                                                           return false;
                                                                       lastSeen = uploadProgress_;
                                                                       return true;
                                                                   });
        // A timeout uses up an attempt but adds no error to the chain: a timeout, a fault e1 and
        // another timeout end in {e1, MaxRetriesReached}.
        if (timedOut)
        {
            log_.Error("Reached Timeout while uploading metadata for " + path);
            ++n;
        }
        else if (update.IsFaulted())
        {
            auto error = update.Exception();
            log_.Error(MessageOf(error));
            ++n;
            collected = Chain(error, collected);
        }
    }
    co_return downloadedMetadata_;
}

FirebaseSdkDeleteAgent::FirebaseSdkDeleteAgent(std::shared_ptr<ILogger> logger, std::shared_ptr<CloudStorage> storage)
    : firebaseStorage_(storage ? std::move(storage) : CloudStorage::DefaultInstance()),
      log_("Storage", PackageLogTags::Storage, std::move(logger))
{
}

// One attempt, no retry. The local shared pointers keep the agent and its storage alive across the
// await, since the handlers below still use log_.
engine::Task<bool> FirebaseSdkDeleteAgent::DeleteAsync(std::string filePath)
{
    auto self = shared_from_this();
    auto storage = firebaseStorage_;
    try
    {
        co_await storage->Delete(storage->Reference(filePath));
        co_return true;
    }
    catch (const engine::OperationCanceled&)
    {
        // Cancellation goes on to the awaiting caller and is neither logged nor turned into false.
        throw;
    }
    catch (const AggregateException& aggregate)
    {
        for (const auto& inner : aggregate.InnerExceptions())
            log_.Error(MessageOf(inner));
    }
    catch (const std::exception& error)
    {
        log_.Error(error.what());
    }
    co_return false;
}

// Null for a provider other than FirebaseSdk; the two upload functions below turn that into an
// invalid_argument error.
std::shared_ptr<IUploadAgent> StorageUploader::GetUploadAgent(ProviderType providerType,
                                                              UploadProperties uploadProperties,
                                                              std::shared_ptr<ILogger> logger)
{
    if (providerType != ProviderType::FirebaseSdk)
        return nullptr;
    return std::make_shared<FirebaseSdkUploadAgent>(std::move(uploadProperties), std::move(logger));
}

// The agent lives in this coroutine's frame until the upload ends. Being new, it starts with a
// progress of 0, which the retry loop needs.
engine::Task<std::shared_ptr<IStorageFileMetadata>> StorageUploader::UploadData(
    std::string path, std::string data, ProviderType providerType, UploadProperties uploadProperties,
    std::shared_ptr<ILogger> logger, std::shared_ptr<IStorageFileMetadata> metadata)
{
    auto agent = GetUploadAgent(providerType, std::move(uploadProperties), std::move(logger));
    if (!agent)
        NoAgent();
    co_return co_await agent->UploadData(std::move(path), std::move(data), std::move(metadata));
}

engine::Task<std::shared_ptr<IStorageFileMetadata>> StorageUploader::UploadMetadata(
    std::string path, std::shared_ptr<IStorageFileMetadata> metadata, ProviderType providerType,
    UploadProperties uploadProperties, std::shared_ptr<ILogger> logger)
{
    auto agent = GetUploadAgent(providerType, std::move(uploadProperties), std::move(logger));
    if (!agent)
        NoAgent();
    co_return co_await agent->UploadMetadata(std::move(path), std::move(metadata));
}

std::shared_ptr<IDeleteAgent> StorageDeleter::GetDeleteAgent(ProviderType providerType, std::shared_ptr<ILogger> logger)
{
    if (providerType != ProviderType::FirebaseSdk)
        return nullptr;
    return std::make_shared<FirebaseSdkDeleteAgent>(std::move(logger));
}

// Throws for a provider without an agent, so false always means that the delete itself failed.
engine::Task<bool> StorageDeleter::Delete(std::string path, ProviderType providerType, std::shared_ptr<ILogger> logger)
{
    auto agent = GetDeleteAgent(providerType, std::move(logger));
    if (!agent)
        NoAgent();
    co_return co_await agent->DeleteAsync(std::move(path));
}

} // namespace QuillGames::StorageService
