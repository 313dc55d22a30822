#pragma once

#include "database/IDatabase.h"
#include "database/IDatabaseProvider.h"
#include "database/TableMapping.h"
#include "persistent-data/IPersistentData.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace QuillGames::Persistence
{

// The key-value store in table "PersistentDataDAO". The whole table is read once at creation; reads are served
// from memory and writes update memory at once and queue the database write without waiting.
class PersistentData final : public IPersistentData
{
public:
    struct PersistentDataDAO
    {
        std::string Id;
        std::string Serialization;

        static const Database::TableMapping<PersistentDataDAO>& Mapping()
        {
            static const auto mapping = Database::TableMapping<PersistentDataDAO>("PersistentDataDAO")
                                            .PrimaryKey("Id", &PersistentDataDAO::Id)
                                            .Column("Serialization", &PersistentDataDAO::Serialization);
            return mapping;
        }
    };

    PersistentData(std::shared_ptr<Database::IDatabase> database,
                   std::unordered_map<std::string, std::string> databaseCache);

    // Fails when the provider is not initialized or the table cannot be read.
    static engine::Task<std::shared_ptr<PersistentData>> Create(std::shared_ptr<Database::IDatabaseProvider> provider);

    // Registers the store with the service locator under both PersistentData and IPersistentData.
    static void Register(std::shared_ptr<PersistentData> store);

    bool HasValue(const std::string& valueKey) const override;
    void DeleteValue(const std::string& valueKey) override;
    const std::string* FindText(const std::string& valueKey) const override;
    void SetText(const std::string& valueKey, std::string text) override;

private:
    std::shared_ptr<Database::IDatabase> database_;
    std::unordered_map<std::string, std::string> databaseCache_;
};

} // namespace QuillGames::Persistence
