#pragma once

#include "database/IDatabase.h"
#include "database/TableMapping.h"
#include "engine/async/Task.h"
#include "legacy-save/ConsentStatus.h"

#include <cstdint>
#include <memory>

namespace QuillGames
{

// The one row of the legacy privacy answer in the game database.
struct UserConsentDao
{
    static constexpr int32_t defaultEntryId = 0;

    int32_t Id = defaultEntryId;
    int32_t UserConsent = static_cast<int32_t>(ConsentStatus::NotAnswered);

    static const Database::TableMapping<UserConsentDao>& Mapping()
    {
        static const auto mapping = Database::TableMapping<UserConsentDao>("UserConsentDao")
                                        .PrimaryKey("Id", &UserConsentDao::Id)
                                        .Column("UserConsent", &UserConsentDao::UserConsent);
        return mapping;
    }

    // The stored answer; NotAnswered without a row. Fails with the database's error.
    static engine::Task<ConsentStatus> GetCurrentConsentStatus(std::shared_ptr<Database::IDatabase> database);
    // Writes the row without waiting (a failed write is logged by the database).
    static void SetConsentStatus(const std::shared_ptr<Database::IDatabase>& database, ConsentStatus newConsent);
};

} // namespace QuillGames
