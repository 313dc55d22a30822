#include "database/GameDatabaseStart.h"

#include "database/DatabaseProvider.h"
#include "engine/core/Application.h"
#include "framework/GameServices.h"

namespace QuillGames::Database
{

engine::Task<void> StartGameDatabase()
{
    auto path = engine::Application::persistentDataPath() / GameDatabaseFile;
    auto provider =
        std::make_shared<DatabaseProvider>(GameDatabaseName, path.string(), DataMigrationOptions::Update, false);
    // The run owns the provider; the wait does not (a frame holding what it waits on would never be freed).
    auto initialized = provider->Initialized();
    ServiceLocator::GameServices::RegisterService<IDatabaseProvider>(std::move(provider));
    (void)co_await initialized;
    // A failed migration lets the start go on, a database that cannot be opened at all does not: this row is the
    // one that failed, with the file and the reason.
    (void)ServiceLocator::GameServices::GetService<IDatabaseProvider>()->GetDatabase(false);
}

} // namespace QuillGames::Database
