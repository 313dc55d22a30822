/*
 * Reads and writes the legacy privacy answer under one fixed Id, 0, so both sides meet on the same
 * row.
 */
#include "prompts/legacy-consent/UserConsentDao.h"

namespace QuillGames
{

// The pointer is taken by value so that the database outlives the suspended read.
engine::Task<ConsentStatus> UserConsentDao::GetCurrentConsentStatus(std::shared_ptr<Database::IDatabase> database)
{
    std::optional<UserConsentDao> row =
        co_await database->GetObjectOrDefault<UserConsentDao>("Id", int64_t{defaultEntryId});
    co_return row ? static_cast<ConsentStatus>(row->UserConsent) : ConsentStatus::NotAnswered;
}

void UserConsentDao::SetConsentStatus(const std::shared_ptr<Database::IDatabase>& database, ConsentStatus newConsent)
{
    database->InsertDataAsync(UserConsentDao{defaultEntryId, static_cast<int32_t>(newConsent)});
}

} // namespace QuillGames
