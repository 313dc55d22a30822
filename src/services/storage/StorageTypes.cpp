#include "services/storage/StorageTypes.h"

namespace QuillGames::StorageService
{

FirebaseSdkFileMetadata::FirebaseSdkFileMetadata(StorageObjectRecord record)
    : originalMetadata_(std::move(record)), customMetadata_(originalMetadata_.customMetadata)
{
}

bool FirebaseSdkFileMetadata::TryGetCustomMetadata(const std::string& key, std::string& value) const
{
    auto it = customMetadata_.find(key);
    if (it == customMetadata_.end())
        return false;
    value = it->second;
    return true;
}

void FirebaseSdkFileMetadata::SetCustomMetadata(const std::string& key, const std::string& value)
{
    if (!changes_)
        changes_ = MetadataChange{originalMetadata_.customMetadata};
    customMetadata_[key] = value;
    changes_->customMetadata = customMetadata_;
}

} // namespace QuillGames::StorageService
