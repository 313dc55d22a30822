/*
 * Holds the bundle rows in memory and passes changes on to the database. Create reads the table
 * once; after that reads are served from the cache alone, while setters fetch the row with
 * RowOrNew, change it and queue it with Write. Reading a missing id never creates a row.
 */
#include "bundles/BundlesSave.h"

#include "database/IDatabase.h"
#include "database/IDatabaseProvider.h"
#include "engine/log/Log.h"
#include "framework/epoch-time/Epoch.h"
#include "framework/logging/ILogger.h"

namespace QuillGames::OfferBundles
{

using Database::IDatabase;
using EpochTime::Epoch;

engine::Task<std::shared_ptr<BundlesSave>> BundlesSave::Create(std::shared_ptr<Database::IDatabaseProvider> provider,
                                                               std::shared_ptr<ILogger> logger)
{
    std::shared_ptr<IDatabase> database = provider->GetDatabase(false);
    // The coroutine gives up its share of the provider before it suspends; from here on only the
    // database is needed.
    provider.reset();
    std::vector<OfferBundleDao> rows = co_await database->GetTable<OfferBundleDao>();
    co_return std::make_shared<BundlesSave>(std::move(database), std::move(logger), std::move(rows));
}

BundlesSave::BundlesSave(std::shared_ptr<IDatabase> database, std::shared_ptr<ILogger> logger,
                         std::vector<OfferBundleDao> rows)
    : database_(std::move(database)), logger_(std::move(logger))
{
    for (auto& row : rows)
    {
        std::string id = row.BundleId;
        // If two rows share an id, the later one wins.
        cache_[id] = std::move(row);
    }
}

void BundlesSave::InitializeBundlesSave(const std::vector<std::string>& bundleIds)
{
    for (const auto& id : bundleIds)
    {
        // Existing rows keep their flags and window, and an id listed twice is written once.
        if (cache_.count(id))
            continue;
        // Start 0 is 1970-01-01, yet TryGetBundleLastUnlockTime still returns true for it, because
        // it tests only that the row exists.
        OfferBundleDao row{id, false, false, 0};
        cache_[id] = row;
        Write(row);
    }
}

bool BundlesSave::GetBundleIsUnlocked(const std::string& bundleId) const
{
    auto it = cache_.find(bundleId);
    if (it == cache_.end())
    {
        LogMissing(bundleId);
        return false;
    }
    return it->second.IsUnlocked;
}

bool BundlesSave::GetBundleWasPreviouslyPurchased(const std::string& bundleId) const
{
    auto it = cache_.find(bundleId);
    if (it == cache_.end())
    {
        LogMissing(bundleId);
        return false;
    }
    return it->second.WasPreviouslyPurchased;
}

void BundlesSave::SetBundleIsUnlocked(const std::string& bundleId, bool value)
{
    // A reference into the cache, so the assignment below changes the cached row itself.
    auto& row = RowOrNew(bundleId);
    row.IsUnlocked = value;
    Write(row);
}

void BundlesSave::SetBundleWasPreviouslyPurchased(const std::string& bundleId, bool value)
{
    auto& row = RowOrNew(bundleId);
    row.WasPreviouslyPurchased = value;
    Write(row);
}

bool BundlesSave::TryGetBundleLastUnlockTime(const std::string& bundleId, engine::DateTime& time) const
{
    auto it = cache_.find(bundleId);
    if (it == cache_.end())
    {
        // Quiet, unlike the flag getters: ExpirableDecorator asks this at construction to learn
        // whether a window exists.
        time = engine::DateTime::MinValue();
        return false;
    }
    time = Epoch::ToDateTimeUtc(it->second.LastUnlockEpochTime);
    return true;
}

void BundlesSave::SetBundleLastUnlockTime(const std::string& bundleId, engine::DateTime time)
{
    auto& row = RowOrNew(bundleId);
    // Kept in whole seconds, so a fraction of a second in the given time is lost.
    row.LastUnlockEpochTime = Epoch::ToEpoch(time);
    Write(row);
}

std::optional<OfferBundleDao> BundlesSave::Row(const std::string& bundleId) const
{
    auto it = cache_.find(bundleId);
    if (it == cache_.end())
        return std::nullopt;
    // Returns a copy, so changing it affects neither the cache nor the database.
    return it->second;
}

OfferBundleDao& BundlesSave::RowOrNew(const std::string& bundleId)
{
    auto it = cache_.find(bundleId);
    if (it != cache_.end())
        return it->second;
    // A row made by a setter starts its window now, where InitializeBundlesSave uses 0. The
    // returned reference stays valid while other rows are added, since std::map does not move its
    // elements.
    return cache_[bundleId] = OfferBundleDao{bundleId, false, false, Epoch::Now()};
}

// Without a database the change stays in the cache only. The whole row is queued, not just the
// changed field.
void BundlesSave::Write(const OfferBundleDao& row)
{
    // The worker gets its own copy; the cache stays the main thread's.
    if (database_)
        database_->InsertDataAsync(OfferBundleDao(row));
}

void BundlesSave::LogMissing(const std::string& bundleId) const
{
    const std::string line = CouldNotGetBundle + bundleId;
    // The engine log takes the line when no logger was given.
    if (logger_)
        logger_->LogError(LogTag, line);
    else
        engine::Log::Error(line, std::string(LogTag));
}

} // namespace QuillGames::OfferBundles
