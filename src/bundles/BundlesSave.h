#pragma once

#include "bundles/OfferBundleDao.h"
#include "engine/async/Task.h"
#include "engine/time/DateTime.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuillGames
{
class ILogger;
namespace Database
{
class IDatabase;
class IDatabaseProvider;
} // namespace Database
} // namespace QuillGames

namespace QuillGames::OfferBundles
{

// The log tag of the offer-bundles package.
inline constexpr std::string_view LogTag = "QLOfferBundles";
inline constexpr const char* CouldNotGetBundle = "Could not get Bundle with id: ";

// Every bundle's row, cached whole and written through: each setter changes the cache first and queues the row's
// insert-or-replace without waiting, so a read right after a write sees the new value.
class BundlesSave
{
public:
    // Opens the provider's database (not as a migration) and loads the whole table; a read error fails the task.
    static engine::Task<std::shared_ptr<BundlesSave>> Create(std::shared_ptr<Database::IDatabaseProvider> provider,
                                                             std::shared_ptr<ILogger> logger);
    BundlesSave(std::shared_ptr<Database::IDatabase> database, std::shared_ptr<ILogger> logger,
                std::vector<OfferBundleDao> rows);

    // Every id without a row gets one: both flags false, no window (epoch 0).
    void InitializeBundlesSave(const std::vector<std::string>& bundleIds);

    // False (and an error line) for an id without a row.
    bool GetBundleIsUnlocked(const std::string& bundleId) const;
    bool GetBundleWasPreviouslyPurchased(const std::string& bundleId) const;
    // A missing row is made first (flags false, window from now), then the field is set.
    void SetBundleIsUnlocked(const std::string& bundleId, bool value);
    void SetBundleWasPreviouslyPurchased(const std::string& bundleId, bool value);

    // The start of the window as a UTC time; false and the minimum time without a row.
    bool TryGetBundleLastUnlockTime(const std::string& bundleId, engine::DateTime& time) const;
    // A time not marked as UTC is taken as local time.
    void SetBundleLastUnlockTime(const std::string& bundleId, engine::DateTime time);

    std::optional<OfferBundleDao> Row(const std::string& bundleId) const;

private:
    OfferBundleDao& RowOrNew(const std::string& bundleId);
    void Write(const OfferBundleDao& row);
    void LogMissing(const std::string& bundleId) const;

    std::shared_ptr<Database::IDatabase> database_;
    std::shared_ptr<ILogger> logger_;
    std::map<std::string, OfferBundleDao> cache_;
};

} // namespace QuillGames::OfferBundles
