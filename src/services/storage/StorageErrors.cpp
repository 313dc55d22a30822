#include "services/storage/StorageErrors.h"

namespace QuillGames::StorageService
{

bool StorageException::IsRetryable() const
{
    switch (errorCode_)
    {
    case StorageErrorCode::ObjectNotFound:
    case StorageErrorCode::BucketNotFound:
    case StorageErrorCode::Unauthenticated:
    case StorageErrorCode::Unauthorized:
    case StorageErrorCode::DownloadSizeExceeded:
        return false;
    default:
        return true;
    }
}

namespace
{
std::string JoinMessages(const std::vector<std::exception_ptr>& inner)
{
    std::string text = "One or more errors occurred.";
    for (const auto& error : inner)
        text += " (" + MessageOf(error) + ")";
    return text;
}
} // namespace

AggregateException::AggregateException(std::vector<std::exception_ptr> inner)
    : std::runtime_error(JoinMessages(inner)), inner_(std::move(inner))
{
}

std::string MessageOf(const std::exception_ptr& error)
{
    if (!error)
        return "no error";
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "unknown error";
    }
}

std::string FullErrorText(const std::exception_ptr& error)
{
    std::string text = MessageOf(error);
    if (auto storage = FindStorageError(error))
        text += " (code " + std::to_string(storage->errorCode) + ", HTTP " + std::to_string(storage->httpResultCode) +
                ")";
    return text;
}

std::optional<StorageErrorInfo> FindStorageError(const std::exception_ptr& error)
{
    if (!error)
        return std::nullopt;
    try
    {
        std::rethrow_exception(error);
    }
    catch (const StorageException& storage)
    {
        return StorageErrorInfo{storage.ErrorCode(), storage.HttpResultCode(), storage.IsRetryable()};
    }
    catch (const AggregateException& aggregate)
    {
        for (const auto& inner : aggregate.InnerExceptions())
        {
            if (auto found = FindStorageError(inner))
                return found;
        }
    }
    catch (...)
    {
    }
    return std::nullopt;
}

} // namespace QuillGames::StorageService
