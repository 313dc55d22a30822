#pragma once

#include "database/IDatabase.h"
#include "database/TableMapping.h"
#include "engine/async/Task.h"

#include <memory>
#include <string>

namespace QuillGames::TolmarLocalization
{

enum class DatabaseInstance
{
    None = 0,
    Main = 1
};

// The language the player chose, in the language database: at most one row, keyed Main.
struct LocalizationDao
{
    static constexpr const char* GetDatabaseQuery = "SELECT * FROM LocalizationDao";

    TolmarLocalization::DatabaseInstance DatabaseInstance = TolmarLocalization::DatabaseInstance::Main;
    std::string CurrentLanguage;

    static const Database::TableMapping<LocalizationDao>& Mapping()
    {
        static const auto mapping = Database::TableMapping<LocalizationDao>("LocalizationDao")
                                        .PrimaryKey("DatabaseInstance", &LocalizationDao::DatabaseInstance)
                                        .Column("CurrentLanguage", &LocalizationDao::CurrentLanguage);
        return mapping;
    }

    // The stored language, or `defaultValue` without a row. Served from the cache once read or written.
    static engine::Task<std::string> GetCurrentLanguage(std::shared_ptr<Database::IDatabase> database,
                                                        std::string defaultValue);
    // Caches the value at once and hands the row to the database without waiting.
    static void SetCurrentLanguage(const std::shared_ptr<Database::IDatabase>& database,
                                   TolmarLocalization::DatabaseInstance instance,
                                   const std::string& currentLanguage);
    // A new store starts from what the file says.
    static void ResetCache() { cachedLanguage.clear(); }

private:
    static inline std::string cachedLanguage;
};

} // namespace QuillGames::TolmarLocalization
