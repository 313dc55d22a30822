#pragma once

#include "engine/async/Task.h"

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace QuillGames::OfferBundles
{

// Package "com.quillgames.offer-bundles" at "1.0.0": the rows of the older table "BundleDao" become
// "OfferBundleDao" rows with the same id and flags and the window's start in epoch seconds. The old table stays
// as it is; an error while writing ends the migration with that error.
class BundleDataMigration
{
public:
    static constexpr const char* Package = "com.quillgames.offer-bundles";
    static constexpr const char* Version = "1.0.0";
    static engine::Task<void> MigrateData(Database::IDatabaseProvider* provider);
};

} // namespace QuillGames::OfferBundles
