#pragma once

#include "database/IDatabase.h"
#include "engine/async/Life.h"
#include "engine/async/Task.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace QuillGames::Database
{

// The entry point to one database file: migrates it at start, then hands out the one cached database.
class IDatabaseProvider
{
public:
    virtual ~IDatabaseProvider() = default;

    // Raises "you must finish data migration before requesting database access" when `isMigration` is false
    // before Initialized has completed.
    virtual std::shared_ptr<IDatabase> GetDatabase(bool isMigration) = 0;
    virtual std::shared_ptr<IDatabase> GetDatabase(const std::vector<std::type_index>& tablesSchema,
                                                   bool isMigration) = 0;
    virtual const std::string& DatabaseName() const = 0;
    virtual const std::string& DatabasePath() const = 0;
    virtual void CloseCachedConnections() = 0;
    virtual void OpenCachedConnections() = 0;
    // Completes (with true) when the database may be used.
    virtual engine::Task<bool> Initialized() const = 0;

    // The end of the run: every database carries out what is queued, closes its file and ends its worker, even
    // while something still holds it (later requests fail). The services container calls it as it goes.
    virtual void Shutdown() = 0;
    // Coroutines handed the provider (the data migrations) end with it.
    virtual const engine::LifePtr& Life() const = 0;
};

} // namespace QuillGames::Database
