#pragma once

#include "database/TableMapping.h"

#include <string>

namespace QuillGames::Database
{

// Which version of the application, or of one package, last used the database.
struct DataMigrationDao
{
    std::string Package;
    std::string Version;

    static const TableMapping<DataMigrationDao>& Mapping()
    {
        static const auto mapping = TableMapping<DataMigrationDao>("DataMigrationDao")
                                        .PrimaryKey("Package", &DataMigrationDao::Package)
                                        .Column("Version", &DataMigrationDao::Version);
        return mapping;
    }
};

} // namespace QuillGames::Database
