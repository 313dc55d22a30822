#pragma once

#include "collection/research/DnaResearchConfig.h"
#include "engine/async/Task.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace Cretavale::Upgrades
{

// Version "1.8": the older level-based upgrades ("UpgradeData.data": a level per dinosaur asset name) into the
// research system. A level of 1 to 3 becomes that many pedestal upgrades (pedestal01, pedestal02, pedestal03),
// and every level above 0 gives the dinosaur the DNA of that many first steps of its "DnaResearch" timeline (all
// of them when it has fewer), added to any DNA it has. The file stays where it is.
//
// No file: nothing. A damaged or foreign file counts as no file, with one warning. An entry that cannot be
// migrated (a name the catalogue does not know, a negative level) is skipped with a warning, and a dinosaur
// without a timeline keeps its pedestals but gets no DNA (warned); the other entries go on. Pedestal upgrades
// the dinosaur already has are not added twice. Everything is written, awaited, at the end.
class DinoUpgradeSystemDataMigration
{
public:
    static constexpr const char* Version = "1.8";

    // Which dinosaur id an asset name has; nothing when the catalogue has none.
    using DinosaurIdOf = std::function<std::optional<int32_t>(const std::string& name)>;

    // The migration as the game runs it: the catalogue is loaded for the names and released again, and
    // "DnaResearch" comes from the registered remote config (std::logic_error without one, so the step runs
    // again at the next start).
    static engine::Task<void> MigrateData(QuillGames::Database::IDatabaseProvider* provider);
    // The same with the catalogue and the record given.
    static engine::Task<void> MigrateData(QuillGames::Database::IDatabaseProvider* provider, DinosaurIdOf idOf,
                                          Research::DnaResearchConfig research);
};

// Version "1.16": the older currency file ("Currency.data": soft, research and hard amounts) added to the
// credits table. When the table already had rows, the museum shows its apology popup (player preference
// "ShouldShowApologyPopup" 1). The three balances are written one after the other, each awaited; a negative
// amount in the file is skipped with a warning. No file, or a damaged or foreign one (one warning): nothing.
class CurrencyDataMigration
{
public:
    static constexpr const char* Version = "1.16";
    static constexpr const char* ApologyPopupKey = "ShouldShowApologyPopup";

    static engine::Task<void> MigrateData(QuillGames::Database::IDatabaseProvider* provider);
};

} // namespace Cretavale::Upgrades
