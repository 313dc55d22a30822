/*
 * Gathers the game's data migrations in one registry that is built on first use and then shared.
 * An entry pairs a version, taken from the migration's own class, with a readable name and a small
 * function that passes the database provider on to MigrateData. Nothing is migrated here: the
 * functions run when the holder of the registry calls them. A new migration has to be added to
 * this list by hand, because nothing registers itself.
 */
#include "shell/GameDataMigrations.h"

#include "bundles/BundleDataMigration.h"
#include "collection/cosmetics/PoseAcquisitionDataMigration.h"
#include "collection/inventory/migration/InventorySaveDataMigration.h"
#include "collection/upgrades/migration/DinoUpgradeSystemDataMigration.h"
#include "lab/migration/LabDataMigrations.h"
#include "museum/decorations/DecorationDataMigrations.h"
#include "museum/safe/MuseumSafeDataMigration.h"
#include "progression/tutorial/TutorialDataMigrations.h"
#include "services/platforms/OnlinePlatforms.h"

namespace Cretavale
{

using QuillGames::Database::DataMigrationMethodAttribute;
using QuillGames::Database::IDatabaseProvider;

// Hands out a const reference to a static object, so callers may keep it but cannot add to it.
const QuillGames::Database::DataMigrationRegistry& GameDataMigrations()
{
    // The lambda runs once, on the first call, and the language guards that first call against
    // other threads. The registry outlives a single run of the game, so an entry must not capture
    // anything that belongs to a run.
    static const QuillGames::Database::DataMigrationRegistry registry = []
    {
        // Filled as a local and returned whole, which lets the static itself be const.
        QuillGames::Database::DataMigrationRegistry list;
        // In version order.
        list.Add(DataMigrationMethodAttribute(Upgrades::DinoUpgradeSystemDataMigration::Version),
                 "DinoUpgradeSystemDataMigration.MigrateData",
                 [](IDatabaseProvider* provider)
                 { return Upgrades::DinoUpgradeSystemDataMigration::MigrateData(provider); });
        // The version comes from the class constant, so changing it there also changes this entry;
        // the text beside it is a plain string and has to be kept in step by hand when a class is
        // renamed.
        list.Add(DataMigrationMethodAttribute(Cosmetics::PoseAcquisitionDataMigration::Version),
                 "PoseAcquisitionDataMigration.MigrateData",
                 [](IDatabaseProvider* provider)
                 { return Cosmetics::PoseAcquisitionDataMigration::MigrateData(provider); });
        list.Add(DataMigrationMethodAttribute(Lab::MaxScientistsDataMigration::Version),
                 "MaxScientistsDataMigration.MigrateData",
                 [](IDatabaseProvider* provider) { return Lab::MaxScientistsDataMigration::MigrateData(provider); });
        // This class sits in the Upgrades namespace although its name speaks of currency; the text
        // name leaves the namespace out, so it has to stay distinct without it.
        list.Add(DataMigrationMethodAttribute(Upgrades::CurrencyDataMigration::Version),
                 "CurrencyDataMigration.MigrateData",
                 [](IDatabaseProvider* provider) { return Upgrades::CurrencyDataMigration::MigrateData(provider); });
        list.Add(DataMigrationMethodAttribute(Museum::DecorationConstructionDataMigration::Version),
                 "DecorationConstructionDataMigration.MigrateData",
                 [](IDatabaseProvider* provider)
                 { return Museum::DecorationConstructionDataMigration::MigrateData(provider); });
        // Separate from MaxScientistsDataMigration above: the two have their own version constants
        // and are registered on their own.
        list.Add(DataMigrationMethodAttribute(Lab::ScientistsDataMigration::Version),
                 "ScientistsDataMigration.MigrateData",
                 [](IDatabaseProvider* provider) { return Lab::ScientistsDataMigration::MigrateData(provider); });
        list.Add(DataMigrationMethodAttribute(Inventory::InventorySaveDataMigration::Version),
                 "InventorySaveDataMigration.MigrateData",
                 [](IDatabaseProvider* provider)
                 { return Inventory::InventorySaveDataMigration::MigrateData(provider); });
        list.Add(DataMigrationMethodAttribute(Museum::MuseumSafeDataMigration::Version),
                 "MuseumSafeDataMigration.MigrateData",
                 [](IDatabaseProvider* provider) { return Museum::MuseumSafeDataMigration::MigrateData(provider); });
        list.Add(DataMigrationMethodAttribute(Tutorial::TutorialDataMigration::Version),
                 "TutorialDataMigration.MigrateData",
                 [](IDatabaseProvider* provider) { return Tutorial::TutorialDataMigration::MigrateData(provider); });
        list.Add(DataMigrationMethodAttribute(Tutorial::FtueRedesignDataMigration::Version),
                 "FtueRedesignDataMigration.MigrateData",
                 [](IDatabaseProvider* provider)
                 { return Tutorial::FtueRedesignDataMigration::MigrateData(provider); });
        // The same version: boxes only for the finds the tutorial's redesign keeps.
        list.Add(DataMigrationMethodAttribute(Lab::LabBoxesDataMigration::Version), "LabBoxesDataMigration.MigrateData",
                 [](IDatabaseProvider* provider)
                 {
                     // Looked up when the migration runs, not when the list is built. RunGame sets
                     // the platforms anew for a run, so a reporter captured by the static registry
                     // would stay the first run's. The inner lambda holds a shared pointer, which
                     // keeps the reporter alive for as long as the callback exists.
                     std::shared_ptr<sdk::ICrashReporter> crash = QuillGames::RunPlatforms().crash;
                     return Lab::LabBoxesDataMigration::MigrateData(provider,
                                                                    [crash](const std::string& line)
                                                                    {
                                                                        // Without a crash reporter the line is dropped and
                                                                        // the migration carries on.
                                                                        if (crash)
                                                                            crash->Log(line);
                                                                    });
                 });
        list.Add(DataMigrationMethodAttribute(Museum::CarpetRemovalDataMigration::Version),
                 "CarpetRemovalDataMigration.MigrateData",
                 [](IDatabaseProvider* provider) { return Museum::CarpetRemovalDataMigration::MigrateData(provider); });
        // The offer-bundles package's own version line.
        list.Add(DataMigrationMethodAttribute(QuillGames::OfferBundles::BundleDataMigration::Package,
                                              QuillGames::OfferBundles::BundleDataMigration::Version),
                 "BundleDataMigration.MigrateData",
                 [](IDatabaseProvider* provider)
                 { return QuillGames::OfferBundles::BundleDataMigration::MigrateData(provider); });
        return list;
    }();
    // The same object on every call.
    return registry;
}

} // namespace Cretavale
