#pragma once

#include "database/IDatabaseProvider.h"
#include "database/TableMapping.h"
#include "engine/async/Task.h"

#include <map>
#include <memory>
#include <string>

namespace QuillGames::AddressablesStorage
{

// One storage address of downloadable content: the download address last received for it and whether its pack
// was provided successfully.
struct DlcStorageAddressablesMetadataDao
{
    std::string FirebaseUrl;
    std::string HttpUrl;
    bool IsDownloaded = false;

    static const Database::TableMapping<DlcStorageAddressablesMetadataDao>& Mapping()
    {
        static const auto mapping =
            Database::TableMapping<DlcStorageAddressablesMetadataDao>("DlcStorageAddressablesMetadataDao")
                .PrimaryKey("FirebaseUrl", &DlcStorageAddressablesMetadataDao::FirebaseUrl)
                .Column("HttpUrl", &DlcStorageAddressablesMetadataDao::HttpUrl)
                .Column("IsDownloaded", &DlcStorageAddressablesMetadataDao::IsDownloaded);
        return mapping;
    }
};

// The whole table in memory, written through on every change (writes are not awaited). Main thread only.
class DlcStorageAddressablesMetadataCache
{
public:
    static engine::Task<std::shared_ptr<DlcStorageAddressablesMetadataCache>> Create(
        std::shared_ptr<Database::IDatabaseProvider> databaseProvider);

    // The record of an address; a new one (memory only) when there is none.
    DlcStorageAddressablesMetadataDao& GetDao(const std::string& firebaseUrl);
    bool TryGetHttpUrl(const std::string& firebaseUrl, std::string& httpUrl);
    void SetHttpUrl(const std::string& firebaseUrl, const std::string& httpUrl);
    void RemoveHttpUrl(const std::string& firebaseUrl) { SetHttpUrl(firebaseUrl, ""); }
    bool GetIsDownloaded(const std::string& firebaseUrl) { return GetDao(firebaseUrl).IsDownloaded; }
    void SetIsDownloaded(const std::string& firebaseUrl, bool isDownloaded);

private:
    engine::Task<void> Init(std::shared_ptr<Database::IDatabaseProvider> databaseProvider);
    void Write(const DlcStorageAddressablesMetadataDao& record);

    std::shared_ptr<Database::IDatabase> database_;
    std::map<std::string, DlcStorageAddressablesMetadataDao> cache_;
};

} // namespace QuillGames::AddressablesStorage
