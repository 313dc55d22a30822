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
    ServiceLocator::GameServices::RegisterService<IDatabaseProvider>(provider);
    (void)co_await provider->Initialized();
}

} // namespace QuillGames::Database
