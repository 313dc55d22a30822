/*
 * Maps a credit's balance to its database row, with the credit id as the key.
 */
#pragma once

#include "database/TableMapping.h"

#include <string>

namespace QuillGames::Persistence
{

// One credit's balance in table "CreditsDAO".
struct CreditsDAO
{
    std::string CreditId;
    double CreditValue = 0;

    static const Database::TableMapping<CreditsDAO>& Mapping()
    {
        // Built once on first use; static initialisation is thread-safe, so any thread may call
        // first.
        static const auto mapping = Database::TableMapping<CreditsDAO>("CreditsDAO")
                                        .PrimaryKey("CreditId", &CreditsDAO::CreditId)
                                        .Column("CreditValue", &CreditsDAO::CreditValue);
        return mapping;
    }
};

} // namespace QuillGames::Persistence
