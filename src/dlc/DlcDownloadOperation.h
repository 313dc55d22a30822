#pragma once

#include "addressables-storage/DlcAddressablesFirebaseService.h"
#include "engine/assets/ResourceManager.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace Cretavale::DlcFetcher
{

// The download state of one content key for the whole run.
class DlcDownloadOperation : public std::enable_shared_from_this<DlcDownloadOperation>
{
public:
    DlcDownloadOperation(std::string key, std::shared_ptr<QuillGames::AddressablesStorage::IDlcAddressablesService> service);

    static engine::Task<std::shared_ptr<DlcDownloadOperation>> Create(
        std::string key, std::shared_ptr<QuillGames::AddressablesStorage::IDlcAddressablesService> dlcAddressablesService);

    // Measures the size once it is known; 0 bytes is present.
    engine::Task<void> UpdateState();
    // Starts the key's download unless it is present; a size that cannot be measured fails the operation.
    engine::Task<void> TryStartDownload();
    // Bytes of this key on the device now (estimated from the download's fraction while it runs).
    int64_t GetDownloadedSize() const;

    bool IsDownloaded() const { return isDownloaded_; }
    bool HasException() const { return exception_ != nullptr; }
    const std::exception_ptr& OperationException() const { return exception_; }
    int64_t Size() const { return size_; }
    const std::string& Key() const { return key_; }

private:
    bool isDownloaded_ = false;
    std::exception_ptr exception_;
    engine::DownloadHandle operationHandle_;
    int64_t size_ = -1;
    std::shared_ptr<QuillGames::AddressablesStorage::IDlcAddressablesService> dlcAddressablesService_;
    std::string key_;
};

} // namespace Cretavale::DlcFetcher
