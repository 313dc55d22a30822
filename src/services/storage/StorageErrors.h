#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace QuillGames::StorageService
{

// The storage service's error codes, as its client libraries number them.
namespace StorageErrorCode
{
inline constexpr int Unknown = -13000;
inline constexpr int ObjectNotFound = -13010;
inline constexpr int BucketNotFound = -13011;
inline constexpr int QuotaExceeded = -13013;
inline constexpr int Unauthenticated = -13020;
inline constexpr int Unauthorized = -13021;
inline constexpr int RetryLimitExceeded = -13030;
inline constexpr int NonMatchingChecksum = -13031;
inline constexpr int Cancelled = -13040;
inline constexpr int DownloadSizeExceeded = -13041;
} // namespace StorageErrorCode

// An answer of the storage service that is not the one asked for: its code and the HTTP status (0 when no
// answer came at all).
class StorageException : public std::runtime_error
{
public:
    StorageException(int errorCode, long httpResultCode, const std::string& message)
        : std::runtime_error(message), errorCode_(errorCode), httpResultCode_(httpResultCode)
    {
    }
    int ErrorCode() const { return errorCode_; }
    long HttpResultCode() const { return httpResultCode_; }
    // Asking again cannot help: the object, the bucket or the permission is not there.
    bool IsRetryable() const;

private:
    int errorCode_;
    long httpResultCode_;
};

// Several errors at once (the errors of one transfer, or of every attempt of an upload, newest first).
class AggregateException : public std::runtime_error
{
public:
    explicit AggregateException(std::vector<std::exception_ptr> inner);
    const std::vector<std::exception_ptr>& InnerExceptions() const { return inner_; }

private:
    std::vector<std::exception_ptr> inner_;
};

// The message of an error, with the messages of its inner errors.
std::string FullErrorText(const std::exception_ptr& error);
std::string MessageOf(const std::exception_ptr& error);
struct StorageErrorInfo
{
    int errorCode = StorageErrorCode::Unknown;
    long httpResultCode = 0;
    bool retryable = true;
};
// The storage error itself, or the first storage error among its inner errors; none when there is none.
std::optional<StorageErrorInfo> FindStorageError(const std::exception_ptr& error);

} // namespace QuillGames::StorageService
