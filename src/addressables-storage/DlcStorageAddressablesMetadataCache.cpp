/*
 * Serves content metadata from a map keyed by storage address, so lookups after start-up do not
 * wait for the database. Create fills the map from the table before it hands the cache out. The
 * setters then change the record in the map and pass the whole record on to the database. Looking
 * up an unknown address also adds a record, which is written only once a setter touches it.
 */
#include "addressables-storage/DlcStorageAddressablesMetadataCache.h"

#include "database/IDatabase.h"

#include <stdexcept>

namespace QuillGames::AddressablesStorage
{

engine::Task<std::shared_ptr<DlcStorageAddressablesMetadataCache>> DlcStorageAddressablesMetadataCache::Create(
    std::shared_ptr<Database::IDatabaseProvider> databaseProvider)
{
    auto cache = std::make_shared<DlcStorageAddressablesMetadataCache>();
    co_await cache->Init(std::move(databaseProvider));
    co_return cache;
}

engine::Task<void> DlcStorageAddressablesMetadataCache::Init(std::shared_ptr<Database::IDatabaseProvider> databaseProvider)
{
    if (!databaseProvider)
        throw std::invalid_argument("The content metadata cache needs the game database");
    database_ = databaseProvider->GetDatabase(false);
    if (!database_)
        throw std::runtime_error("The game database is not open; the content metadata cannot be read");
    auto rows = co_await database_->GetTable<DlcStorageAddressablesMetadataDao>();
    for (auto& row : rows)
    {
        // Copied before the row is moved away; after the move its address could no longer serve as
        // the key.
        auto key = row.FirebaseUrl;
        cache_[key] = std::move(row);
    }
}

DlcStorageAddressablesMetadataDao& DlcStorageAddressablesMetadataCache::GetDao(const std::string& firebaseUrl)
{
    auto it = cache_.find(firebaseUrl);
    if (it == cache_.end())
        it = cache_.emplace(firebaseUrl, DlcStorageAddressablesMetadataDao{firebaseUrl, "", false}).first;
    return it->second;
}

bool DlcStorageAddressablesMetadataCache::TryGetHttpUrl(const std::string& firebaseUrl, std::string& httpUrl)
{
    // Overwritten on a miss too: an empty string stands for "no address", which is also how
    // RemoveHttpUrl forgets one.
    httpUrl = GetDao(firebaseUrl).HttpUrl;
    return !httpUrl.empty();
}

void DlcStorageAddressablesMetadataCache::SetHttpUrl(const std::string& firebaseUrl, const std::string& httpUrl)
{
    auto& record = GetDao(firebaseUrl);
    record.HttpUrl = httpUrl;
    Write(record);
}

void DlcStorageAddressablesMetadataCache::SetIsDownloaded(const std::string& firebaseUrl, bool isDownloaded)
{
    auto& record = GetDao(firebaseUrl);
    record.IsDownloaded = isDownloaded;
    Write(record);
}

void DlcStorageAddressablesMetadataCache::Write(const DlcStorageAddressablesMetadataDao& record)
{
    // A copy of the values as they are now: a later change writes its own row.
    database_->InsertDataAsync(record);
}

} // namespace QuillGames::AddressablesStorage
