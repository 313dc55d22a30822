#pragma once

#include "database/TableMapping.h"
#include "engine/time/DateTime.h"

#include <string>

namespace QuillGames::Persistence
{

// One real-world clock in table "ClocksDAO". The database keeps date-and-time columns in UTC to the whole second.
struct ClocksDAO
{
    std::string Id;
    engine::DateTime StartTime;
    engine::DateTime EndTime;

    static const Database::TableMapping<ClocksDAO>& Mapping()
    {
        static const auto mapping = Database::TableMapping<ClocksDAO>("ClocksDAO")
                                        .PrimaryKey("Id", &ClocksDAO::Id)
                                        .Column("StartTime", &ClocksDAO::StartTime)
                                        .Column("EndTime", &ClocksDAO::EndTime);
        return mapping;
    }
};

} // namespace QuillGames::Persistence
