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
}

} // namespace QuillGames::Database
