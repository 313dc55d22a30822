#include "shell/GameDataMigrations.h"

#include "collection/inventory/migration/InventorySaveDataMigration.h"
#include "progression/tutorial/TutorialDataMigrations.h"

namespace Cretavale
{

using QuillGames::Database::DataMigrationMethodAttribute;
using QuillGames::Database::IDatabaseProvider;

const QuillGames::Database::DataMigrationRegistry& GameDataMigrations()
{
    static const QuillGames::Database::DataMigrationRegistry registry = []
    {
        QuillGames::Database::DataMigrationRegistry list;
        list.Add(DataMigrationMethodAttribute(Inventory::InventorySaveDataMigration::Version),
                 "InventorySaveDataMigration.MigrateData",
                 [](IDatabaseProvider* provider)
                 { return Inventory::InventorySaveDataMigration::MigrateData(provider); });
        list.Add(DataMigrationMethodAttribute(Tutorial::TutorialDataMigration::Version),
                 "TutorialDataMigration.MigrateData",
                 [](IDatabaseProvider* provider) { return Tutorial::TutorialDataMigration::MigrateData(provider); });
        list.Add(DataMigrationMethodAttribute(Tutorial::FtueRedesignDataMigration::Version),
                 "FtueRedesignDataMigration.MigrateData",
                 [](IDatabaseProvider* provider)
                 { return Tutorial::FtueRedesignDataMigration::MigrateData(provider); });
        return list;
    }();
    return registry;
}

} // namespace Cretavale
