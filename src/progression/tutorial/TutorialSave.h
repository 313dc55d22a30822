#pragma once

#include "engine/async/Task.h"
#include "progression/tutorial/TutorialDao.h"

#include <memory>
#include <optional>
#include <string>

namespace QuillGames::Database
{
class IDatabase;
class IDatabaseProvider;
} // namespace QuillGames::Database

namespace Cretavale::Tutorial
{

// The tutorial's one row, held in memory. Reading never writes; every setter changes the row and then writes the
// whole row at once, without waiting (a failed write is logged by the database). Main thread only.
class TutorialSave
{
public:
    TutorialSave(std::shared_ptr<QuillGames::Database::IDatabase> gameDatabase, TutorialDao row);

    // Reads the table and keeps its first row, or a new row with every column at its zero value when it is empty.
    // Fails when the table cannot be read.
    static engine::Task<std::shared_ptr<TutorialSave>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider);

    int GetTutorialPart() const { return saveDataCache.TutorialPart; }
    const std::optional<std::string>& GetCurrentSectionName() const { return saveDataCache.TutorialSessionName; }
    int GetCurrentPartRestarts() const { return saveDataCache.CurrentTutorialPartRestarts; }
    bool IsTutorialDone() const { return saveDataCache.GuidedOnboardingDone; }
    bool GetShouldResetFossilTimer() const { return saveDataCache.ShouldResetTutorialFossilTimer; }

    void SetTutorialPart(int part);
    void SetCurrentSectionName(std::optional<std::string> name);
    void SetCurrentPartRestarts(int restarts);
    void IncrementCurrentPartRestarts();
    void SetGuidedOnboardingDone(bool done);
    void SetShouldResetFossilTimer(bool reset);

    const TutorialDao& Row() const { return saveDataCache; }

private:
    void Write();

    TutorialDao saveDataCache;
    std::shared_ptr<QuillGames::Database::IDatabase> database;
};

} // namespace Cretavale::Tutorial
