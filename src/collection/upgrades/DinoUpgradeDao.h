/*
 * Describes one stored upgrade acquisition and how its fields map to the columns of its table.
 */
#pragma once

#include "database/TableMapping.h"

#include <cstdint>
#include <string>

namespace Cretavale::Upgrades
{

// One acquisition: 0, 1, 2 ... over every dinosaur in the order they happened.
struct DinoUpgradeDao
{
    // The key is the order alone, so the table does not stop the same dinosaur and upgrade from
    // appearing twice; the writers check that first.
    int32_t UnlockOrder = 0;
    int32_t DinoId = 0;
    std::string UpgradeId;

    static const QuillGames::Database::TableMapping<DinoUpgradeDao>& Mapping()
    {
        static const auto mapping = QuillGames::Database::TableMapping<DinoUpgradeDao>("DinoUpgradeDao")
                                        .PrimaryKey("UnlockOrder", &DinoUpgradeDao::UnlockOrder)
                                        .Column("DinoId", &DinoUpgradeDao::DinoId)
                                        .Column("UpgradeId", &DinoUpgradeDao::UpgradeId);
        return mapping;
    }
};

} // namespace Cretavale::Upgrades
