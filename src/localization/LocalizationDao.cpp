/*
 * Reads and writes the chosen language through a static cache in front of the database. The cache
 * is shared by the whole process, so ResetCache has to run before another store's first read.
 */
#include "localization/LocalizationDao.h"

namespace QuillGames::TolmarLocalization
{

engine::Task<std::string> LocalizationDao::GetCurrentLanguage(std::shared_ptr<Database::IDatabase> database,
                                                              std::string defaultValue)
{
    // Empty means nothing is known yet, so an empty result is not remembered and the next call
    // queries again.
    if (!cachedLanguage.empty())
        co_return cachedLanguage;
    std::vector<LocalizationDao> rows = co_await database->ReadQuery<LocalizationDao>(GetDatabaseQuery, "{0}");
    std::string value = rows.empty() ? defaultValue : rows.front().CurrentLanguage;
    // A write made while the read was on its way is newer than what the file held.
    if (cachedLanguage.empty())
        cachedLanguage = value;
    co_return cachedLanguage;
}

void LocalizationDao::SetCurrentLanguage(const std::shared_ptr<Database::IDatabase>& database,
                                         TolmarLocalization::DatabaseInstance instance,
                                         const std::string& currentLanguage)
{
    LocalizationDao row;
    row.DatabaseInstance = instance;
    row.CurrentLanguage = currentLanguage;
    // Set before the insert is queued, so a read already under way returns the new choice.
    cachedLanguage = currentLanguage;
    database->InsertDataAsync(std::move(row));
}

} // namespace QuillGames::TolmarLocalization
