#pragma once

#include "database/TableMapping.h"

#include <chrono>
#include <string>

namespace QuillGames::Persistence
{

// One real-world clock in table "ClocksDAO". The database keeps date-and-time columns to the whole second.
struct ClocksDAO
{
    std::string Id;
    std::chrono::sys_seconds StartTime{};
    std::chrono::sys_seconds EndTime{};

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
