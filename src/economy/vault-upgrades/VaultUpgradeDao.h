#pragma once

#include "database/TableMapping.h"

#include <cstdint>
#include <string>

namespace QuillGames::IncomeVault
{

// The reached level of one vault's upgrade in table "VaultUpgradeDao"; the id joins vault id, "_" and upgrade id.
struct VaultUpgradeDao
{
    std::string VaultUpgradeId;
    int32_t UpgradeLevel = 0;

    static const Database::TableMapping<VaultUpgradeDao>& Mapping()
    {
        static const auto mapping = Database::TableMapping<VaultUpgradeDao>("VaultUpgradeDao")
                                        .PrimaryKey("VaultUpgradeId", &VaultUpgradeDao::VaultUpgradeId)
                                        .Column("UpgradeLevel", &VaultUpgradeDao::UpgradeLevel);
        return mapping;
    }
};

} // namespace QuillGames::IncomeVault
