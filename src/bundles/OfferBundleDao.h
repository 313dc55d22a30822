#pragma once

#include "database/TableMapping.h"
#include "engine/time/DateTime.h"

#include <cstdint>
#include <string>

namespace QuillGames::OfferBundles
{

// One bundle's state, in table "OfferBundleDao".
struct OfferBundleDao
{
    std::string BundleId;
    // The bundle's condition has held once.
    bool IsUnlocked = false;
    // The player has taken the bundle.
    bool WasPreviouslyPurchased = false;
    // Start of the bundle's current window, seconds since 1970-01-01 UTC.
    int64_t LastUnlockEpochTime = 0;

    static const Database::TableMapping<OfferBundleDao>& Mapping()
    {
        static const auto mapping = Database::TableMapping<OfferBundleDao>("OfferBundleDao")
                                        .PrimaryKey("BundleId", &OfferBundleDao::BundleId)
                                        .Column("IsUnlocked", &OfferBundleDao::IsUnlocked)
                                        .Column("WasPreviouslyPurchased", &OfferBundleDao::WasPreviouslyPurchased)
                                        .Column("LastUnlockEpochTime", &OfferBundleDao::LastUnlockEpochTime);
        return mapping;
    }
    bool operator==(const OfferBundleDao&) const = default;
};

namespace Utils
{
// The older form of the same row, table "BundleDao"; only the data migration reads it.
struct BundleDao
{
    std::string BundleId;
    bool IsUnlocked = false;
    bool WasPreviouslyPurchased = false;
    engine::DateTime LastUnlockTime;

    static const Database::TableMapping<BundleDao>& Mapping()
    {
        static const auto mapping = Database::TableMapping<BundleDao>("BundleDao")
                                        .PrimaryKey("BundleId", &BundleDao::BundleId)
                                        .Column("IsUnlocked", &BundleDao::IsUnlocked)
                                        .Column("WasPreviouslyPurchased", &BundleDao::WasPreviouslyPurchased)
                                        .Column("LastUnlockTime", &BundleDao::LastUnlockTime);
        return mapping;
    }
};
} // namespace Utils

} // namespace QuillGames::OfferBundles
