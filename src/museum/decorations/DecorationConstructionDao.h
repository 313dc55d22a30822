#pragma once

#include "database/TableMapping.h"

#include <cstdint>
#include <string>

namespace Cretavale::Museum
{

// The construction state of one placed decoration, by its unique id on the grid. Times are epoch seconds.
struct DecorationConstructionDao
{
    std::string DecorationUniqueId;
    int64_t StartDate = 0;
    int64_t FinishDate = 0;
    bool IsConstructionDone = false;        // hurried, or found over at set-up
    bool IsConstructionInaugurated = false; // the player opened it

    static const QuillGames::Database::TableMapping<DecorationConstructionDao>& Mapping()
    {
        static const auto mapping =
            QuillGames::Database::TableMapping<DecorationConstructionDao>("DecorationConstructionDao")
                .PrimaryKey("DecorationUniqueId", &DecorationConstructionDao::DecorationUniqueId)
                .Column("StartDate", &DecorationConstructionDao::StartDate)
                .Column("FinishDate", &DecorationConstructionDao::FinishDate)
                .Column("IsConstructionDone", &DecorationConstructionDao::IsConstructionDone)
                .Column("IsConstructionInaugurated", &DecorationConstructionDao::IsConstructionInaugurated);
        return mapping;
    }
};

} // namespace Cretavale::Museum
