/*
 * Checks how the tutorial service stores its progress, counts revealed fossils, reads its remote
 * values and ends the onboarding. Most tests put it on a fake inventory that writes to a journal,
 * while the last one uses the real inventory. Two part numbers have to be kept apart:
 * SetTutorialPart changes the stored one, SetCurrentTutorialPart the running one, which starts
 * from the stored part and isn't written back. Flush comes before the tests look at rows with SQL,
 * and Reopen shows that a value survives in the database and not just in memory.
 */
#include "ProgressionTestSupport.h"
#include "collection/inventory/InventoryService.h"
#include "progression/tutorial/InventoryForTutorial.h"
#include "progression/tutorial/TutorialService.h"
#include "tutorial-gate/ITutorialService.h"

#include <fstream>

namespace
{

using namespace Cretavale;
using namespace Cretavale::Tutorial;
using progressiontest::FakeInventory;
using progressiontest::Journal;

// An entry for the bone pool. The dino number tells bones of one name apart, so a test can see
// which match was taken, and a default Bone is the empty entry expected for a name without a
// match.
struct Bone
{
    std::string name;
    int dino = 0;
    const std::string& Name() const { return name; }
    bool operator==(const Bone&) const = default;
};

class TutorialTest : public progressiontest::ProgressionTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the database, which Create needs to be open.
        ProgressionTest::SetUp();
        OpenDatabase();
        inventory = std::make_shared<FakeInventory>(&journal);
    }

    std::shared_ptr<TutorialService> Create() { return Await(TutorialService::Create(provider, inventory, remote)); }
    // The service of a later run on the same database.
    std::shared_ptr<TutorialService> Reopen()
    {
        // Closing before opening makes the new service rely on what was stored, not on state the
        // earlier one still holds.
        CloseDatabase();
        OpenDatabase();
        return Create();
    }

    // Declared before the inventory, which holds its address: members are destroyed in reverse
    // order, so the fixture lets go of the inventory first.
    Journal journal;
    std::shared_ptr<FakeInventory> inventory;
    std::shared_ptr<testing_support::FakeRemoteConfig> remote =
        progressiontest::ShippedRemoteConfig();
};

TEST_F(TutorialTest, ANewPlayerStartsAtTheFirstPartAndNothingIsWrittenBeforeTheFirstChange)
{
    auto tutorial = Create();
    EXPECT_EQ(tutorial->GetTutorialPart(), 0);
    EXPECT_EQ(tutorial->GetCurrentSectionName(), std::nullopt);
    EXPECT_EQ(tutorial->GetCurrentPartRestarts(), 0);
    EXPECT_FALSE(tutorial->GetShouldResetFossilTimer());
    EXPECT_FALSE(tutorial->HasFinishedInitialGuidedOnboarding());
    // Gives a pending write the chance to land, so a count of 0 means that creating the service
    // and reading from it wrote nothing.
    Flush();
    EXPECT_EQ(CountRows("TutorialDao"), 0);

    tutorial->SetTutorialPart(1);
    Flush();
    EXPECT_EQ(CountRows("TutorialDao"), 1);
}

TEST_F(TutorialTest, EveryChangeIsStoredAtOnceInTheOneRow)
{
    {
        // The inner scope releases this service before the next one reads the database. Restarts
        // are set to 4 and then incremented, so 5 is expected later; five changes in a row must
        // still leave one row.
        auto tutorial = Create();
        tutorial->SetTutorialPart(2);
        tutorial->SetCurrentSectionName("SecondDig");
        tutorial->SetCurrentPartRestarts(4);
        tutorial->IncrementCurrentPartRestarts();
        tutorial->SetShouldResetFossilTimer(true);
    }
    auto later = Reopen();
    EXPECT_EQ(later->GetTutorialPart(), 2);
    EXPECT_EQ(later->GetCurrentSectionName(), "SecondDig");
    EXPECT_EQ(later->GetCurrentPartRestarts(), 5);
    EXPECT_TRUE(later->GetShouldResetFossilTimer());
    EXPECT_FALSE(later->HasFinishedInitialGuidedOnboarding());
    EXPECT_EQ(later->CurrentTutorialPart(), 2) << "the running part starts at the stored one";
    Flush();
    EXPECT_EQ(CountRows("TutorialDao"), 1);
    EXPECT_EQ(Sql("SELECT count(*) FROM TutorialDao WHERE Id = ''"), 1);
}

TEST_F(TutorialTest, TheFirstDinosaurCompletesAtTheSeventhRevealedFossilAndIsAnnouncedOnce)
{
    auto tutorial = Create();
    int announced = 0;
    auto listener = tutorial->OnFirstDinoComplete().Subscribe([&] { ++announced; });
    // The reveals go one by one up to 6, the last count that isn't enough; the seventh further
    // down completes the dinosaur.
    for (int i = 0; i < 6; ++i)
        inventory->Reveal();
    EXPECT_FALSE(tutorial->HasFinishedFirstDino()) << "exactly 6 is not enough";
    EXPECT_EQ(announced, 0);
    // A fossil uncovered into the lab (not revealed) leaves the count as it is.
    inventory->uncovered.Invoke(1);
    EXPECT_EQ(announced, 0);

    inventory->Reveal();
    EXPECT_TRUE(tutorial->HasFinishedFirstDino());
    EXPECT_EQ(announced, 1);
    inventory->Reveal();
    inventory->Reveal();
    EXPECT_EQ(announced, 1) << "once per run";
    EXPECT_EQ(inventory->uncovered.Count(), 0u) << "the service stopped listening";
}

TEST_F(TutorialTest, ItIsTheGameWideOnboardingGate)
{
    // Calls the free function while no service is registered. After registration the same function
    // has to answer from the service, first false and then true once the tutorial has ended.
    EXPECT_TRUE(HasFinishedInitialGuidedOnboarding()) << "no tutorial service: no onboarding to wait for";
    auto tutorial = Create();
    ServiceLocator::GameServices::RegisterService<ITutorialService>(tutorial);
    EXPECT_FALSE(HasFinishedInitialGuidedOnboarding());
    tutorial->EndTutorial();
    EXPECT_TRUE(HasFinishedInitialGuidedOnboarding());
    // Asks the new service directly, since the locator was given the first one. This is the part
    // that shows the end was stored.
    EXPECT_TRUE(Reopen()->HasFinishedInitialGuidedOnboarding());
}

TEST_F(TutorialTest, TheDigsiteAndLabOverridesComeFromRemoteValuesWithShippedDefaults)
{
    // No remote value is changed yet, so these are the shipped numbers: part 0 has three bones and
    // 18 empty spaces, part 2 has four bones.
    auto shipped = Create();
    EXPECT_EQ(shipped->DigsiteEnergyOverride(), 45);
    EXPECT_EQ(shipped->GetBoxOpenTimeOverride(), 15);
    EXPECT_EQ(shipped->GetFossilNamesForCurrentPart(), (std::vector<std::string>{"Skull", "Spine", "Tail"}));
    EXPECT_EQ(shipped->GetDigsiteEmptySpaceAmountForCurrentPart(), 18);
    shipped->SetCurrentTutorialPart(2);
    EXPECT_EQ(shipped->GetFossilAmountForCurrentPart(), 4);
    EXPECT_EQ(shipped->GetTutorialPart(), 0) << "the running part is not stored";

    remote->remote["OnboardingDigsite"] =
        R"({"EnergyOverride": 12, "DigsiteConfigForEachPartDict": {"0": {"NameOfFossilsToSpawn": ["Horn"], "EmptySpaceAmount": 3}}})";
    remote->remote["OnboardingLab"] = R"({"SecondsToOpenBox": 4})";
    // A new service is created after the remote values have changed, and its answers come from
    // them: 12 and 4 in place of 45 and 15.
    auto tuned = Create();
    EXPECT_EQ(tuned->DigsiteEnergyOverride(), 12);
    EXPECT_EQ(tuned->GetBoxOpenTimeOverride(), 4);
    EXPECT_EQ(tuned->GetFossilNamesForCurrentPart(), (std::vector<std::string>{"Horn"}));

    // A value that does not read falls back to the shipped default.
    remote->remote["OnboardingDigsite"] = R"({"DigsiteConfigForEachPartDict": {"first": {}}})";
    remote->remote["OnboardingLab"] = R"({"SecondsToOpenBox": "soon"})";
    // The digsite value has a part key that isn't a number and the lab value has text where
    // seconds belong. Neither may fail the creation; the service ends up with 45 and 15 again.
    auto fallback = Create();
    EXPECT_EQ(fallback->DigsiteEnergyOverride(), 45);
    EXPECT_EQ(fallback->GetBoxOpenTimeOverride(), 15);

    // A part the value does not list: logged once, and the digsite places nothing of the tutorial's.
    engine::ScopedLogCapture log;
    tuned->SetCurrentTutorialPart(3);
    EXPECT_EQ(tuned->GetFossilAmountForCurrentPart(), 0);
    EXPECT_EQ(tuned->GetDigsiteEmptySpaceAmountForCurrentPart(), 0);
    // The pool offers "Horn", the bone that the remote value lists for part 0. An empty result
    // shows that the service doesn't borrow the list of another part.
    EXPECT_TRUE(tuned->GetFossilConfigsInDigsiteForCurrentPart(std::vector<Bone>{{"Horn", 1}}).empty());
    EXPECT_EQ(log.Sink().Count("has no dig for tutorial part 3", engine::LogLevel::Error), 1u);
}

TEST_F(TutorialTest, TheBonesOfAPartKeepTheirOrderAndRepeatsNotThePools)
{
    // The names ask for a repeat and for a bone that the pool lacks. "Tail" finds {Tail, 1} before
    // {Tail, 2} both times, "Skull" finds {Skull, 1}, and "Wing" finds nothing and gives a default
    // Bone. The result has four entries, as many as there are names, so positions still match the
    // list.
    remote->remote["OnboardingDigsite"] =
        R"({"EnergyOverride": 1, "DigsiteConfigForEachPartDict": {"2": {"NameOfFossilsToSpawn": ["Tail", "Skull", "Tail", "Wing"], "EmptySpaceAmount": 0}}})";
    auto tutorial = Create();
    tutorial->SetCurrentTutorialPart(2);
    const std::vector<Bone> pool = {{"Skull", 1}, {"Spine", 1}, {"Tail", 1}, {"Skull", 2}, {"Tail", 2}};
    EXPECT_EQ(tutorial->GetFossilConfigsInDigsiteForCurrentPart(pool),
              (std::vector<Bone>{{"Tail", 1}, {"Skull", 1}, {"Tail", 1}, {}}))
        << "the first match of each name; a name the pool lacks gives an empty entry";
    EXPECT_EQ(tutorial->GetFossilAmountForCurrentPart(), 4);
}

TEST_F(TutorialTest, TheEndSavesEverythingHeldBackAndThenStoresTheOnboardingAsDone)
{
    auto tutorial = Create();
    // The callback holds a plain pointer, because a shared one stored inside the service would
    // keep the service alive through itself. It notes the done flag at the moment of the call:
    // "done 0" shows that the lab boxes are saved before the onboarding counts as finished.
    tutorial->SetLabBoxesSave(
        [this, service = tutorial.get()] {
            journal.push_back("lab boxes saved, done " + std::to_string(service->HasFinishedInitialGuidedOnboarding()));
        });
    // Saving is held back at this point, yet the files have to exist after the end, so EndTutorial
    // must lift the hold. The 12 XP set next are traced into the stored file.
    SaveManager::onboardingAllowSave = false;
    SaveManager::experienceSaveData.currentXP = 12;
    tutorial->EndTutorial();
    EXPECT_EQ(journal, (Journal{"inventory saved, saving 1", "lab boxes saved, done 0"}));
    EXPECT_TRUE(tutorial->HasFinishedInitialGuidedOnboarding());
    // This flush is for the save files; the fixture's own Flush further down is for the database.
    // Each has to run before its side is checked.
    SaveManager::Flush();
    for (const char* file :
         {PlayerData::FileName, ExperienceSaveData::FileName, UserInfoSaveData::FileName, MuseumGridSaveData::FileName})
        EXPECT_TRUE(std::filesystem::exists(SaveManager::PathOf(file))) << file;
    ExperienceSaveData stored;
    ASSERT_TRUE(LoadUtils::TryLoad(SaveManager::PathOf(ExperienceSaveData::FileName), stored));
    EXPECT_EQ(stored.currentXP, 12);
    Flush();
    EXPECT_EQ(Sql("SELECT GuidedOnboardingDone FROM TutorialDao"), 1);
}

TEST_F(TutorialTest, AnOlderTableLayoutReadsAndAFailedReadFailsTheCreation)
{
    // The table has just two of the columns. The missing ones must not fail the read but come back
    // as defaults, such as no section name.
    Sql("CREATE TABLE TutorialDao (Id TEXT PRIMARY KEY, GuidedOnboardingDone INTEGER)");
    Sql("INSERT INTO TutorialDao VALUES ('', 1)");
    auto tutorial = Create();
    EXPECT_TRUE(tutorial->HasFinishedInitialGuidedOnboarding());
    EXPECT_EQ(tutorial->GetCurrentSectionName(), std::nullopt);

    provider->Shutdown();
    // The call itself is outside EXPECT_THROW: the failure has to arrive through the returned
    // task, where Result rethrows it.
    auto failed = TutorialService::Create(provider, inventory, remote);
    Pump(failed);
    EXPECT_THROW(failed.Result(), std::exception);
    provider.reset();
}

// The tutorial over the real inventory: fossils still in the lab do not count, each revealed one is announced.
TEST_F(TutorialTest, TheFirstDinosaurCountsTheInventorysRevealedFossilsOnly)
{
    using Cretavale::Inventory::CollectableAnalysisState;
    using Cretavale::Inventory::CollectedFossilsDao;
    using Cretavale::Inventory::FossilData;
    using Cretavale::Inventory::InventoryService;
    std::shared_ptr<InventoryService> finds = Await(InventoryService::Create(provider));
    auto tutorial = Await(TutorialService::Create(provider, std::make_shared<InventoryForTutorial>(finds), remote));
    int announced = 0;
    auto listener = tutorial->OnFirstDinoComplete().Subscribe([&] { ++announced; });
    // Adds one find to the real inventory. Dinosaur and box stay the same between calls, so the
    // state and the bone are what varies.
    auto add = [&](CollectableAnalysisState state, const char* bone)
    {
        CollectedFossilsDao row;
        row.Dinosaur = "Stegosaurus";
        row.DinosaurId = 1;
        row.Fossil = bone;
        row.AnalysisState = state;
        row.BoxId = 1;
        finds->AddCollectableToInventory(FossilData::Create(std::move(row), -1, finds.get()));
    };
    // "Skull" comes twice: six fossils of five different bones. Fossils are counted, not distinct
    // names, so the next revealed one is the seventh.
    for (const char* bone : {"Skull", "Spine", "Tail", "Forelimbs", "Hindlimbs", "Skull"})
        add(CollectableAnalysisState::REVEALED, bone);
    // If fossils in the lab counted, the first of these would complete the dinosaur. With them the
    // inventory holds nine finds, and still nothing is announced.
    for (int i = 0; i < 3; ++i)
        add(CollectableAnalysisState::FINISHED_ANALYSIS, "Tail");
    EXPECT_FALSE(tutorial->HasFinishedFirstDino()) << "six revealed, three still in the lab";
    EXPECT_EQ(announced, 0);
    add(CollectableAnalysisState::REVEALED, "Tail");
    EXPECT_TRUE(tutorial->HasFinishedFirstDino());
    EXPECT_EQ(announced, 1);
    add(CollectableAnalysisState::REVEALED, "Spine");
    EXPECT_EQ(announced, 1);
}

} // namespace
