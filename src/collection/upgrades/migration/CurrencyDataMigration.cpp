/*
 * Carries the balances of the older currency file over into the credits table. The file is decoded
 * first, and only when that succeeds is the database opened, its present balances read and the
 * older amounts added to them. A missing or undecodable file ends the step normally, while one
 * that cannot be read makes it throw.
 */
#include "collection/upgrades/migration/DinoUpgradeSystemDataMigration.h"
#include "database/IDatabaseProvider.h"
#include "economy/credits/CreditsDAO.h"
#include "engine/core/FileSystem.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "legacy-save/LegacyFormat.h"
#include "legacy-save/SaveManager.h"

#include <filesystem>
#include <map>
#include <stdexcept>

namespace Cretavale::Upgrades
{

using QuillGames::Persistence::CreditsDAO;

engine::Task<void> CurrencyDataMigration::MigrateData(QuillGames::Database::IDatabaseProvider* provider)
{
    const std::filesystem::path path = SaveManager::PathOf(CurrencyData::FileName);
    if (!std::filesystem::exists(path))
        co_return;
    auto bytes = engine::FileSystem::ReadFile(path);
    if (!bytes)
        throw std::runtime_error("Cannot read " + path.string());
    CurrencyData data;
    try
    {
        LegacyFormat::Decode(*bytes, data);
    }
    catch (const Nrbf::FormatError& error)
    {
        engine::Log::Warning("[CurrencyDataMigration] " + path.string() +
                                 " is not a currency file this game can read; nothing is migrated from it (" +
                                 error.what() + ")",
                             "upgrades");
        co_return;
    }

    std::shared_ptr<QuillGames::Database::IDatabase> database = provider->GetDatabase(true);
    std::vector<CreditsDAO> rows = co_await database->GetTable<CreditsDAO>();
    // This looks at the rows as they were before the loop below writes its own, so the flag is set
    // only for a player who already had credits in the database.
    if (!rows.empty())
        engine::PlayerPrefs::SetInt(ApologyPopupKey, 1);
    std::map<std::string, double> stored;
    for (const auto& row : rows)
        stored[row.CreditId] = row.CreditValue;

    const std::pair<const char*, int32_t> amounts[] = {
        {"SOFT", data.softCurrency}, {"HARD", data.hardCurrency}, {"RESEARCH", data.researchCurrency}};
    for (const auto& [credit, amount] : amounts)
    {
        if (amount < 0)
        {
            engine::Log::Warning("[CurrencyDataMigration] The older file holds " + std::to_string(amount) + " " +
                                     credit + "; that amount is skipped",
                                 "upgrades");
            continue;
        }
        // The row holds the new total, not the difference: 50 stored and 200 in the file give 250.
        // A credit without a row starts from 0, and the sum is made in double, so it cannot
        // overflow an int32.
        CreditsDAO row{credit, stored[credit] + amount};
        co_await database->InsertData(std::move(row));
    }
    engine::Log::Info("[CurrencyDataMigration] Migrated the older currency file", "upgrades");
}

} // namespace Cretavale::Upgrades
