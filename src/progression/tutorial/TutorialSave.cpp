/*
 * Loads the tutorial's row once through Create and then serves as its copy in memory. A setter
 * changes that copy first and passes it to Write, so the getters return the new value before the
 * database has stored it.
 */
#include "progression/tutorial/TutorialSave.h"

#include "database/IDatabaseProvider.h"

namespace Cretavale::Tutorial
{

TutorialSave::TutorialSave(std::shared_ptr<QuillGames::Database::IDatabase> gameDatabase, TutorialDao row)
    : saveDataCache(std::move(row)), database(std::move(gameDatabase))
{
}

engine::Task<std::shared_ptr<TutorialSave>>
TutorialSave::Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider)
{
    std::shared_ptr<QuillGames::Database::IDatabase> database = provider->GetDatabase(false);
    // The provider is needed only to get the database, so this reference is given up before the
    // wait.
    provider.reset();
    std::vector<TutorialDao> rows = co_await database->GetTable<TutorialDao>();
    // The row is moved out of the list only after the check for an empty table, since front()
    // needs an element.
    TutorialDao row = rows.empty() ? TutorialDao{} : std::move(rows.front());
    co_return std::make_shared<TutorialSave>(std::move(database), std::move(row));
}

void TutorialSave::Write()
{
    // Two setters in a row start two writes, and the second carries both changes.
    database->InsertDataAsync(saveDataCache);
}

void TutorialSave::SetTutorialPart(int part)
{
    saveDataCache.TutorialPart = part;
    Write();
}

void TutorialSave::SetCurrentSectionName(std::optional<std::string> name)
{
    saveDataCache.TutorialSessionName = std::move(name);
    Write();
}

void TutorialSave::SetCurrentPartRestarts(int restarts)
{
    saveDataCache.CurrentTutorialPartRestarts = restarts;
    Write();
}

void TutorialSave::IncrementCurrentPartRestarts()
{
    ++saveDataCache.CurrentTutorialPartRestarts;
    Write();
}

void TutorialSave::SetGuidedOnboardingDone(bool done)
{
    saveDataCache.GuidedOnboardingDone = done;
    Write();
}

void TutorialSave::SetShouldResetFossilTimer(bool reset)
{
    saveDataCache.ShouldResetTutorialFossilTimer = reset;
    Write();
}

} // namespace Cretavale::Tutorial
