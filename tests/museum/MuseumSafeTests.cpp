// The museum's income and its safe in the whole game: the real start, then the Museum as the player has it.
#include "tests/shell/ShellTestSupport.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "database/DatabaseProvider.h"
#include "economy/game-credits/CreditsService.h"
#include "economy/income-vault/CreditIncomeVault.h"
#include "economy/income-vault/IncomeService.h"
#include "economy/income-vault/IncomeVaultSave.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/GameServices.h"
#include "framework/ThreadingUtility.h"
#include "framework/epoch-time/Epoch.h"
#include "legacy-save/SaveManager.h"
#include "museum/feedback/ResourceFeedbackService.h"
#include "museum/grid/MuseumGridObjectRewardBalloon.h"
#include "museum/grid/MuseumObjectRewardPersistence.h"
#include "museum/safe/IncomeManager.h"
#include "museum/safe/MuseumSafe.h"
#include "museum/safe/MuseumSafeDataMigration.h"
#include "museum/safe/MuseumSafeModal.h"
#include "museum/scene/MuseumController.h"
#include "persistent-data/IPersistentData.h"
#include "progression/levels/ExperienceManager.h"
#include "screens/ModalBlocker.h"
#include "shell/GameScenes.h"
#include "screens/ModalService.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenBlockerManager.h"
#include "support/FakeTutorial.h"
#include "support/RecordingAnalytics.h"
#include "tutorial-gate/ITutorialService.h"
#include "widgets/MuseumSeams.h"
#include "widgets/ResourceFeedback.h"

#include <gtest/gtest.h>

namespace
{

using namespace Cretavale;
using namespace Cretavale::Museum;
using QuillGames::IncomeVault::CreditIncomeVault;
using ServiceLocator::GameServices;

// Runs the started game with its own services; the one swapped in for the cases is the analytics
// recorder. The cases put coins into the vault or rewards onto a dinosaur, act through the
// manager, the safe or its modal, and then read credits, vault and recorded events. The static
// helpers look the services up again on each call, so they keep working when a scene or a modal
// has been replaced.
class MuseumSafeTest : public shelltest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ConsentAnsweredBefore();
        StartGame(Engine());
        // Both conditions matter: the helpers dereference the museum controller, so a finished
        // start alone would not be enough. A failed assertion in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(RunUntil([] { return StartFinished() && MuseumController::Instance(); }));
        RunFrames(2);
        // Registered only after the start has finished, so the event counts in the cases leave out
        // whatever the start itself reported.
        analytics = std::make_shared<testing_support::RecordingAnalytics>();
        GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
    }

    static std::shared_ptr<IncomeManager> Income() { return GameServices::GetService<IncomeManager>(); }
    // The cast to a reference throws std::bad_cast if the manager holds another kind of vault, so
    // a wrong setup stops the case here instead of passing a null pointer on.
    static CreditIncomeVault& Vault() { return dynamic_cast<CreditIncomeVault&>(*Income()->Vault()); }
    static std::shared_ptr<CreditsService> Credits() { return GameServices::GetService<CreditsService>(); }
    static int Soft() { return Credits()->GetCreditAmount("SOFT"); }
    static std::shared_ptr<QuillGames::Persistence::IPersistentData> Store()
    {
        return GameServices::GetService<QuillGames::Persistence::IPersistentData>();
    }
    static MuseumSafe* Safe() { return MuseumController::Instance()->museumSafes.at(0); }
    // Null when no modal is open at the address, since a dynamic_cast of null stays null. OpenSafe
    // and Close poll exactly this to learn that opening or closing has finished.
    static MuseumSafeModal* Modal()
    {
        return dynamic_cast<MuseumSafeModal*>(GameServices::GetService<ModalService>()->OpenModalAt(MuseumSafeModal::Address));
    }
    static engine::GameObject* InModal(const std::string& path)
    {
        // With no modal open this gives null, which Press reports as a failed assertion rather
        // than dereferencing it.
        return Modal() ? engine::ui::UiQuery::Find(Modal()->gameObject(), path) : nullptr;
    }
    static void Press(engine::GameObject* object)
    {
        ASSERT_NE(object, nullptr);
        // Fires the click event directly, without asking whether the button is interactable. A
        // press on a disabled button therefore still reaches the handler, which has to refuse it
        // by itself.
        object->GetComponent<engine::ui::Button>()->onClick.Invoke();
    }
    void OpenSafe()
    {
        Safe()->OnSafeClicked();
        ASSERT_TRUE(RunUntil([] { return Modal() != nullptr; }));
    }
    void Close()
    {
        // May be called when the modal has already closed itself: nothing is asked of it then, and
        // the wait ends at once.
        if (Modal())
            Modal()->ClosePopup();
        ASSERT_TRUE(RunUntil([] { return Modal() == nullptr; }));
    }

    // Every bone of the dinosaur found and revealed: its whole income counts.
    static std::shared_ptr<Catalogue::DinossaurConfig> Reveal(const std::string& name)
    {
        auto fossils = Catalogue::DinossaurFossilManager::Instance();
        auto dino = fossils->GetDino(name);
        auto inventory = GameServices::GetService<Inventory::InventoryService>();
        for (const auto& bone : dino->fossilConfigs)
        {
            // Built anew for each bone, because the row is moved into the inventory at the end of
            // the turn.
            Inventory::CollectedFossilsDao row;
            row.Dinosaur = name;
            row.DinosaurId = dino->id;
            row.NameLocaleKey = "DinoName_" + name;
            row.Fossil = bone.name;
            row.Rarity = Inventory::FossilRarity::AVERAGE;
            row.AnalysisState = Inventory::CollectableAnalysisState::REVEALED;
            row.BoxId = 1;
            inventory->AddCollectableToInventory(Inventory::FossilData::Create(std::move(row), -1, inventory.get()));
        }
        // Asked after the loop, when the inventory already holds the full set of bones for this
        // dinosaur.
        inventory->TryMarkDinoAsUnlocked(dino->id);
        return dino;
    }

    // Shared with the service locator, so a case can read what the game reported through the same
    // object.
    std::shared_ptr<testing_support::RecordingAnalytics> analytics;
};

TEST_F(MuseumSafeTest, TheStartRegistersTheIncomeManagerWithItsVaultUnderBothIncomeSeams)
{
    auto income = Income();
    ASSERT_TRUE(income);
    // Each side is converted to the same interface before comparing, because the two interfaces
    // are separate bases of one object and their addresses may differ from that of the object
    // itself.
    EXPECT_EQ(GameServices::GetService<Cosmetics::IMuseumIncome>().get(),
              static_cast<Cosmetics::IMuseumIncome*>(income.get()));
    EXPECT_EQ(GameServices::GetService<Widgets::IMuseumIncome>().get(), static_cast<Widgets::IMuseumIncome*>(income.get()));
    std::shared_ptr<QuillGames::IncomeVault::IIncomeVault> vault;
    ASSERT_TRUE(GameServices::GetService<QuillGames::IncomeVault::IncomeService>()->TryGetVault("CreditVault_SOFT", vault));
    // The vault found by its id has to be the manager's own object. Two vaults under the same name
    // would let one fill while the other is emptied.
    EXPECT_EQ(vault, income->Vault());
    EXPECT_EQ(vault->Capacity().GetValueAtCurrentLevel(), 1200) << "the shipped first capacity level";
    EXPECT_EQ(income->IncomeInterval(), 10) << "the shipped \"MuseumSafe\"";
    // A non-zero value shows that the start stored the first opening. The first collect counts its
    // total_time from that moment.
    EXPECT_NE(Store()->GetValue<int64_t>(IncomeManager::FIRST_OPEN_EPOCH, 0), 0);
}

TEST_F(MuseumSafeTest, TheIncomeCountsRevealedDinosaursOutsideTheStashAndTellsOnlyAChange)
{
    std::vector<int32_t> told;
    auto subscription = Income()->OnIncomeChanged().Subscribe([&](int32_t value) { told.push_back(value); });
    auto raptor = Reveal("Velociraptor");
    auto stego = Reveal("Stegosaurus");
    // Starts both dinosaurs outside the stash, so the first sum holds the two incomes.
    SaveManager::museumInventorySaveData.CreateNewSave();
    const int32_t both = raptor->GetCurrentIncome() + stego->GetCurrentIncome();
    // With an income of zero the later comparisons could hold although no dinosaur had been
    // counted.
    ASSERT_GT(raptor->GetCurrentIncome(), 0);

    Income()->RecalculateIncome();
    EXPECT_EQ(Income()->GetIncomePerMinute(), both);
    Income()->RecalculateIncome(); // the same sum: nothing told
    // Putting the dinosaur away does not by itself change the expected income here; the
    // recalculation that follows picks it up.
    SaveManager::museumInventorySaveData.AddObject("Stegosaurus");
    Income()->RecalculateIncome();
    EXPECT_EQ(Income()->GetIncomePerMinute(), raptor->GetCurrentIncome()) << "a dinosaur in the stash earns nothing";

    // Three recalculations, two messages. With incomes of 4 and 6, for example, the sums are 10,
    // 10 and 4, and the listener hears 10 and 4.
    EXPECT_EQ(told, (std::vector<int32_t>{both, raptor->GetCurrentIncome()}));
    std::vector<std::pair<std::string, std::string>> rates;
    // The list of writes is counted as well as the final value, because the map keeps just the
    // last one and would hide a repeated write of an unchanged rate.
    for (const auto& write : analytics->propertyWrites)
        if (write.first == "current_wallet_goldRate")
            rates.push_back(write);
    EXPECT_EQ(rates.size(), 2u);
    EXPECT_EQ(analytics->properties["current_wallet_goldRate"], std::to_string(raptor->GetCurrentIncome()));
}

TEST_F(MuseumSafeTest, TheSafeFillsWhileTheGameRunsAtTheLatestIncome)
{
    Reveal("Velociraptor");
    SaveManager::museumInventorySaveData.CreateNewSave();
    Income()->RecalculateIncome();
    const int32_t perMinute = Income()->GetIncomePerMinute();
    // Measured as a difference, since frames have already run in SetUp and the vault need not
    // start at zero.
    const int32_t before = Vault().Amount();
    // One minute of game time: six gathers of ten seconds.
    for (int i = 0; i < 60 * 60 + 10; ++i)
        Step();
    // The ten extra steps make sure the sixth gather is not missed by rounding, and are far too
    // few for a seventh. The tolerance of one coin covers rates that six does not divide: at 20 a
    // minute each gather is worth 3.33 coins, while the vault counts whole ones.
    EXPECT_NEAR(Vault().Amount() - before, perMinute, 1);
}

TEST_F(MuseumSafeTest, ACollectPaysOnceAndTellsItsParameters)
{
    // Moves the clock on so that total_time is a real span and not zero, which a missing start
    // time could also produce.
    clock_->Advance(std::chrono::seconds(600));
    const int64_t firstOpen = Store()->GetValue<int64_t>(IncomeManager::FIRST_OPEN_EPOCH, 0);
    // Stays below the first capacity of 1200, so the whole 300 is there to collect.
    Vault().OnStoredAmountIncrease(300);
    const int soft = Soft();

    // The argument multiplies the payout: 1 pays the stored amount, 2 pays it twice.
    EXPECT_TRUE(Income()->WithdrawAllMuseumSafe(1));
    EXPECT_FALSE(Income()->WithdrawAllMuseumSafe(1)) << "the vault is empty: a second tap pays nothing";
    EXPECT_EQ(Soft(), soft + 300);
    EXPECT_EQ(Vault().Amount(), 0);
    auto collects = analytics->Named("vault_collect");
    // Two calls but one event: a refused collect reports nothing.
    ASSERT_EQ(collects.size(), 1u);
    // Compared as a list, so the order of the parameters is part of what is checked, not just
    // their names.
    EXPECT_EQ(collects[0].Keys(),
              (std::vector<std::string>{"sc_source", "watched_ad", "current_capacity", "total_time", "has_trinket"}));
    EXPECT_EQ(collects[0].Number("sc_source"), 300);
    EXPECT_EQ(collects[0].Number("watched_ad"), 0);
    EXPECT_EQ(collects[0].Number("current_capacity"), 1200);
    // Nothing has been collected before, so the time counts from the first opening. No step runs
    // between the collect and this line, so the clock still shows the moment of the collect.
    EXPECT_EQ(collects[0].Number("total_time"), static_cast<double>(QuillGames::EpochTime::Epoch::Now() - firstOpen));
    EXPECT_EQ(collects[0].Number("has_trinket"), 0);

    // Doubled, by a player who owns the currency no-ads trinket: no ad watched, twice the coins.
    Credits()->AddCredits("NO_ADS_CURRENCY", 1, "Test");
    clock_->Advance(std::chrono::seconds(90));
    Vault().OnStoredAmountIncrease(200);
    EXPECT_TRUE(Income()->WithdrawAllMuseumSafe(2));
    // The second collect pays 200 * 2 = 400 on top of the first 300, while its event below still
    // carries the undoubled 200.
    EXPECT_EQ(Soft(), soft + 300 + 400);
    collects = analytics->Named("vault_collect");
    ASSERT_EQ(collects.size(), 2u);
    EXPECT_EQ(collects[1].Number("sc_source"), 200) << "the amount before doubling";
    // A factor of 2 does not by itself mean an ad was watched. With the trinket owned the event
    // says 0 here, whereas the ad path in the modal case reports 1.
    EXPECT_EQ(collects[1].Number("watched_ad"), 0);
    EXPECT_EQ(collects[1].Number("has_trinket"), 1);
    EXPECT_EQ(collects[1].Number("total_time"), 90) << "from the last collect";
}

TEST_F(MuseumSafeTest, WhileThePlayerWalksTheSafeCannotBeCollected)
{
    // Coins have to be in the vault, otherwise the collect would be refused for being empty and
    // the block would not be tested.
    Vault().OnStoredAmountIncrease(50);
    Income()->BlockMuseumSafePopup(true);
    EXPECT_FALSE(Income()->CanCollectStoredIncome());
    EXPECT_FALSE(Income()->WithdrawAllMuseumSafe(1));
    Income()->BlockMuseumSafePopup(false);
    // Lifting the block is enough to collect again, which also shows that the refused attempt left
    // the coins in place.
    EXPECT_TRUE(Income()->CanCollectStoredIncome());
}

// Needs no running game, because the calculation is static and works on its arguments alone. Zero
// minutes is reserved for a full safe, so a remainder under one minute is raised to 1, and a
// missing income gives the same upper limit that holds down very long waits.
TEST(MinutesUntilFullTest, NeverDividesByZeroNeverOverflowsAndIsZeroOnlyWhenFull)
{
    struct Case
    {
        // Sixty-four bits wide because of the widest row: 2147483647 minus -2147483648 is
        // 4294967295, more than 32 bits can hold with a sign. The result fits in 32 bits once it
        // is held at the limit.
        int64_t capacity, amount, income;
        int32_t minutes;
    };
    // The truncated row works out as (1200 - 100) / 7 = 157.14, giving 157. The row with one coin
    // missing gives 1 / 20 = 0 in whole numbers, which is then raised to 1.
    const Case cases[] = {
        {1200, 1200, 20, 0},                             // full
        {1200, 1500, 20, 0},                             // above a lowered capacity
        {1200, 0, 0, IncomeManager::NoIncomeMinutes},    // no income
        {1200, 0, -5, IncomeManager::NoIncomeMinutes},   // no income either
        {1200, 1199, 20, 1},                             // less than a minute left: 1, not 0
        {1200, 0, 1, 1200},                              // a rate of 1
        {1200, 100, 7, 157},                             // truncated
        {INT32_MAX, INT32_MIN, 1, IncomeManager::NoIncomeMinutes}, // the widest span: held at ten years
        {INT32_MAX, 0, INT32_MAX, 1},                    // a very large rate
    };
    // The inputs are printed on failure, because all rows share one assertion and its line would
    // not tell them apart.
    for (const Case& c : cases)
        EXPECT_EQ(IncomeManager::MinutesUntilFull(c.capacity, c.amount, c.income), c.minutes)
            << c.capacity << " " << c.amount << " " << c.income;
}

TEST_F(MuseumSafeTest, TheModalCollectsOnceOnADoubleTapAndWaitsOutItsCooldown)
{
    Vault().OnStoredAmountIncrease(120);
    const int soft = Soft();
    OpenSafe();
    EXPECT_TRUE(Modal()->CollectButtonsInteractable());
    EXPECT_EQ(analytics->Named("vault_open").size(), 1u);
    // Looked up once and pressed twice with no frame in between, so the modal is still there for
    // the second tap. The single payout must come from the collect itself, not from the button
    // having disappeared.
    engine::GameObject* collect = InModal("Frame/Card/NormalCollectButtons/CollectButton");
    Press(collect);
    Press(collect);
    EXPECT_EQ(Soft(), soft + 120);
    // The icons are registered under an interface; the cast reaches the concrete service, which
    // can be asked for its sinks and for what is still in flight. This is read before further
    // frames run, while the coins are still on their way.
    auto feedback = std::dynamic_pointer_cast<ResourceFeedbackService>(
        GameServices::GetService<Widgets::IResourceFeedbackService>());
    ASSERT_TRUE(feedback) << "the start registers the flying icons";
    ASSERT_TRUE(feedback->SinkFor(Widgets::ResourceFeedbackGroup::SOFT_CURRENCY));
    EXPECT_EQ(feedback->SinkFor(Widgets::ResourceFeedbackGroup::SOFT_CURRENCY)->id, "hud_sc_holder");
    EXPECT_EQ(feedback->SinkFor(Widgets::ResourceFeedbackGroup::SOFT_CURRENCY)->FeedbacksInFlight(), 1u)
        << "coins fly from the safe to the soft-currency label, once";
    EXPECT_EQ(analytics->Named("vault_collect").size(), 1u);
    ASSERT_TRUE(RunUntil([] { return Modal() == nullptr; })) << "the collect closes the safe";

    // Reopened within the cooldown: both collect buttons off, back once it is over.
    Vault().OnStoredAmountIncrease(80);
    OpenSafe();
    // Asked of the modal and then of the button itself, so that the modal's answer and the state
    // the player sees are both checked.
    EXPECT_FALSE(Modal()->CollectButtonsInteractable());
    EXPECT_FALSE(InModal("Frame/Card/NormalCollectButtons/CollectButton")->GetComponent<engine::ui::Button>()->interactable());
    Press(InModal("Frame/Card/NormalCollectButtons/CollectButton"));
    EXPECT_EQ(Soft(), soft + 120) << "nothing during the cooldown";
    // The length is taken from the modal, so a changed cooldown needs no change here. The frames
    // afterwards let the open modal notice the new time and switch the buttons back on.
    clock_->Advance(std::chrono::seconds(Modal()->CollectCooldown()));
    RunFrames(2);
    EXPECT_TRUE(InModal("Frame/Card/NormalCollectButtons/CollectButton")->GetComponent<engine::ui::Button>()->interactable());
    Modal()->OnAdFinished(false);
    EXPECT_EQ(Soft(), soft + 120) << "an ad not watched to its end pays nothing";
    Modal()->OnAdFinished(true);
    // The 80 coins stored since the first collect are paid twice, 160, on top of the earlier 120.
    // The unfinished ad just before has to leave them in the vault for this to add up.
    EXPECT_EQ(Soft(), soft + 120 + 160);
    EXPECT_EQ(analytics->Named("vault_collect").back().Number("watched_ad"), 1);
}

TEST_F(MuseumSafeTest, TheUpgradeIsRefusedWhenLockedOrShortOfHardCurrencyAndBoughtOtherwise)
{
    // This refers to the vault's own capacity, not to the modal, so it stays usable while the
    // modal is closed and opened again.
    auto& capacity = Income()->Vault()->Capacity();
    Vault().OnStoredAmountIncrease(10);
    OpenSafe();
    EXPECT_EQ(engine::ui::UiQuery::FindWidget<engine::ui::Text>(Modal()->gameObject(), "Frame/Card/UpgradeLevelText")->text(), "1")
        << "capacity level 0 shows as level 1";
    const int hard = Credits()->GetCreditAmount("HARD");
    Modal()->OnUpgradeButtonClick(); // level 1: the next capacity opens at level 3
    EXPECT_EQ(capacity.GetUpgradeLevel(), 0);
    // The refusal for a low level is shown inside the safe, with the level that is needed. The
    // refusal for missing currency further down is read from the unchanged capacity level instead.
    EXPECT_TRUE(InModal("Frame/Card/UpgradeLockedPanel")->activeSelf());
    EXPECT_EQ(engine::ui::UiQuery::FindWidget<engine::ui::Text>(Modal()->gameObject(),
                                                                "Frame/Card/UpgradeLockedPanel/NextUpgradeUnlockLevelText")->text(),
              "3");
    Close();

    SaveManager::experienceSaveData.currentLevelIndex = 2; // level 3
    // Empties the balance so the price can be read exactly later: 10 is added, 0 remains, so the
    // upgrade took all 10. The check skips a spend of zero.
    if (hard > 0)
        Credits()->SpendCredits("HARD", hard, "Test");
    OpenSafe();
    Modal()->OnUpgradeButtonClick();
    EXPECT_EQ(capacity.GetUpgradeLevel(), 0) << "no hard currency: refused";
    // The one open modal is the safe itself; an offer on top of it would make two.
    EXPECT_EQ(GameServices::GetService<ModalService>()->OpenCount(), 1u) << "and no purchase offer";
    Credits()->AddCredits("HARD", 10, "Test");
    Modal()->OnUpgradeButtonClick();
    EXPECT_EQ(capacity.GetUpgradeLevel(), 1);
    EXPECT_EQ(Credits()->GetCreditAmount("HARD"), 0);
    EXPECT_EQ(capacity.GetValueAtCurrentLevel(), 3000);
}

TEST_F(MuseumSafeTest, TheGuidedFirstCollectPaysTheMinimumOnceWithoutACollectEvent)
{
    GameServices::RegisterService<ITutorialService>(std::make_shared<testing_support::FakeTutorial>(true));
    // Well below the minimum of 150, so the amount shown and paid can be told apart from what the
    // vault really holds.
    Vault().OnStoredAmountIncrease(3);
    const int soft = Soft();
    Safe()->TryShowOnboarding();
    RunFrames(3);
    ASSERT_TRUE(Safe()->Onboarding());
    EXPECT_EQ(Safe()->ShownAmount(), 150) << "the shipped minimum";
    // The professor's word, then only the safe takes a tap.
    ASSERT_TRUE(RunUntil([] { return GameServices::GetService<ModalService>()->OpenCount() == 1; }));
    Press(engine::ui::UiQuery::Find(GameServices::GetService<ModalService>()->OpenModalAt("DialogueModal")->gameObject(),
                                    "Frame/Card/NextButton"));
    RunFrames(2);
    ScreenBlockerManager::Instance()->modalBlocker->Close(); // the player's tap in the opening over the safe
    ASSERT_TRUE(RunUntil([] { return Modal() != nullptr; }));
    EXPECT_EQ(Modal()->ShownAmount(), 150);
    EXPECT_TRUE(InModal("Frame/Card/OnboardingCollectButton")->activeSelf());
    EXPECT_FALSE(InModal("Frame/Card/NormalCollectButtons")->activeSelf());
    // At sixty frames a second this is about 1.17 seconds, just past the delay.
    RunFrames(70); // the popup waits a second before it points at its button
    Press(InModal("Frame/Card/OnboardingCollectButton"));
    ASSERT_TRUE(RunUntil([] { return Modal() == nullptr; }));

    // The full 150 is paid although the vault held 3, and the vault is emptied all the same: the
    // minimum replaces the stored amount and is not added to it, which would have given 153.
    EXPECT_EQ(Soft(), soft + 150);
    EXPECT_EQ(Vault().Amount(), 0);
    EXPECT_TRUE(analytics->Named("vault_collect").empty());
    // No collect time is written, so this guided collect leaves nothing for a later total_time to
    // count from.
    EXPECT_EQ(Store()->GetValue<int64_t>(IncomeManager::LAST_VAULT_COLLECT_EPOCH, 0), 0);
    EXPECT_TRUE(MuseumSafeOnboarding::IsDone());
    // Once per installation.
    Vault().OnStoredAmountIncrease(3);
    Safe()->TryShowOnboarding();
    RunFrames(3);
    EXPECT_FALSE(Safe()->Onboarding() && !MuseumSafeOnboarding::IsDone());
    // The real amount shows again: the minimum of 150 applies to the guided collect and not to the
    // coins gathered after it.
    EXPECT_EQ(Safe()->ShownAmount(), 3);
}

// The older safe's coins on a real SQLite file.
class MuseumSafeMigrationTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        // No game is started here. The base brings up the test services, and the provider opens a
        // database file in the data directory of the test, which the cases fill by hand.
        ServicesTest::SetUp();
        QuillGames::ThreadingUtility::MainThreadInitialize();
        provider = std::make_shared<QuillGames::Database::DatabaseProvider>(
            "GamePersistence", (DataDir() / "GamePersistence.db").string(),
            QuillGames::Database::DataMigrationOptions::Ignore, false, QuillGames::Database::DataMigrationSettings{});
        Await(provider->Initialized());
    }
    void TearDown() override
    {
        // Lets go of the fixture's hold on the database before the base clears up, since the file
        // lies in the base's data directory.
        provider.reset();
        ServicesTest::TearDown();
    }
    template <class T> T Await(engine::Task<T> task)
    {
        // Steps until the task is done before asking for its result, because work that finishes on
        // a later step would never complete if this thread simply waited. Result also rethrows
        // whatever the task failed with.
        EXPECT_TRUE(testing_support::StepUntil([&] { return task.IsCompleted(); }, [this] { Step(); }));
        return task.Result();
    }
    void Await(engine::Task<void> task)
    {
        EXPECT_TRUE(testing_support::StepUntil([&] { return task.IsCompleted(); }, [this] { Step(); }));
        task.Result();
    }
    // The key-value rows and the vault rows as the file holds them.
    std::map<std::string, std::string> Values()
    {
        std::map<std::string, std::string> values;
        // Reads the table through a mapping of its own instead of the persistent data service, so
        // the cases see the rows themselves and not values some service may still hold.
        for (auto& row : Await(provider->GetDatabase(false)->ReadQuery<OldValue>("SELECT * FROM PersistentDataDAO", "")))
            values[row.Id] = row.Serialization;
        return values;
    }
    std::map<std::string, int32_t> Vaults()
    {
        std::map<std::string, int32_t> vaults;
        // Collected into a map ordered by id, so comparisons do not depend on the order in which
        // the rows come back.
        for (auto& row : Await(provider->GetDatabase(false)->GetTable<QuillGames::IncomeVault::IncomeVaultDao>()))
            vaults[row.VaultId] = row.StoredAmount;
        return vaults;
    }
    // The same mapping serves for reading rows and for planting old ones. Serialization holds the
    // value as text, which is why the cases insert amounts as strings.
    struct OldValue
    {
        std::string Id;
        std::string Serialization;
        static const QuillGames::Database::TableMapping<OldValue>& Mapping()
        {
            static const auto mapping = QuillGames::Database::TableMapping<OldValue>("PersistentDataDAO")
                                            .PrimaryKey("Id", &OldValue::Id)
                                            .Column("Serialization", &OldValue::Serialization);
            return mapping;
        }
    };
    // The migration gets a plain pointer, so the provider has to outlive the task. Waiting here
    // until it ends guarantees that.
    void Migrate() { Await(MuseumSafeDataMigration::MigrateData(provider.get())); }

    std::shared_ptr<QuillGames::Database::DatabaseProvider> provider;
};

TEST_F(MuseumSafeMigrationTest, TheOlderAmountMovesIntoTheVaultOnceInEachCase)
{
    auto database = provider->GetDatabase(false);
    // No old key: the vault table stays as it is.
    Await(database->InsertData(QuillGames::IncomeVault::IncomeVaultDao{"CreditVault_SOFT", 120}));
    Migrate();
    EXPECT_EQ(Vaults(), (std::map<std::string, int32_t>{{"CreditVault_SOFT", 120}}));

    // A vault row already there: added to it, once, however often the step runs.
    Await(database->InsertData(OldValue{"AmountInSafe", "30"}));
    Await(database->InsertData(OldValue{"Other", "1"}));
    Migrate();
    Migrate();
    // 120 + 30 = 150, and the second run adds nothing because the first removed the old key. If
    // the key stayed, each run would add another 30.
    EXPECT_EQ(Vaults(), (std::map<std::string, int32_t>{{"CreditVault_SOFT", 150}}));
    EXPECT_EQ(Values(), (std::map<std::string, std::string>{{"Other", "1"}}));

    // No vault row: one with the old amount, unclamped.
    Await(database->ClearTable<QuillGames::IncomeVault::IncomeVaultDao>());
    Await(database->InsertData(OldValue{"AmountInSafe", "5000"}));
    Migrate();
    Migrate();
    // 5000 is above the first capacity of 1200 and is kept whole, so coins saved earlier are not
    // cut off by the move.
    EXPECT_EQ(Vaults(), (std::map<std::string, int32_t>{{"CreditVault_SOFT", 5000}}));
    EXPECT_FALSE(Values().contains("AmountInSafe"));
}

TEST_F(MuseumSafeMigrationTest, AnAmountThatIsNoWholeNumberFailsAndChangesNothing)
{
    auto database = provider->GetDatabase(false);
    Await(database->InsertData(OldValue{"AmountInSafe", "\"lots\""}));
    // Started directly and not through Migrate, so that waiting and asking for the result are
    // separate steps and the expected exception can come from the result alone.
    auto task = MuseumSafeDataMigration::MigrateData(provider.get());
    EXPECT_TRUE(testing_support::StepUntil([&] { return task.IsCompleted(); }, [this] { Step(); }));
    EXPECT_THROW(task.Result(), std::invalid_argument);
    // The failure has to leave both sides alone: no vault row appears, and the old value keeps its
    // text, so nothing is lost.
    EXPECT_TRUE(Vaults().empty());
    EXPECT_EQ(Values().at("AmountInSafe"), "\"lots\"");
}

} // namespace

namespace
{

using Cretavale::Museum::IMuseumObjectRewardPersistence;

TEST_F(MuseumSafeTest, ObjectRewardsAddUpPerCreditAndPlacementAndArePaidOnceThenGone)
{
    auto rewards = GameServices::GetService<IMuseumObjectRewardPersistence>();
    ASSERT_TRUE(rewards);
    std::vector<std::string> updated, deleted;
    auto a = rewards->OnRewardUpdated().Subscribe([&](const std::string& id) { updated.push_back(id); });
    auto b = rewards->OnRewardDeleted().Subscribe([&](const std::string& id) { deleted.push_back(id); });
    // Two reveals of the same dinosaur before a tap, and a reveal that gives no hard currency.
    rewards->AddRewardToObject("Velociraptor", "HARD", "NewFossil", 5);
    rewards->AddRewardToObject("Velociraptor", "XP", "NewFossil", 40);
    rewards->AddRewardToObject("Velociraptor", "HARD", "NewFossil", 3);
    rewards->AddRewardToObject("Velociraptor", "HARD", "NewFossil", 0);
    rewards->AddRewardToObject("Velociraptor", "XP", "NewFossil", 20);
    EXPECT_EQ(updated.size(), 4u) << "an amount of 0 adds nothing";
    // Grouped by credit and then by placement: 5 + 3 = 8 hard currency and 40 + 20 = 60
    // experience, each under the one placement used here.
    EXPECT_EQ(rewards->GetRewardsByObjectId("Velociraptor"),
              (ObjectRewards{{"HARD", {{"NewFossil", 8}}}, {"XP", {{"NewFossil", 60}}}}));
    EXPECT_FALSE(rewards->HasRewardsForObject("Stegosaurus"));
    EXPECT_TRUE(rewards->GetRewardsByObjectId("Stegosaurus").empty());

    const int hard = Credits()->GetCreditAmount("HARD");
    const int xp = ProgressionTrack::ExperienceManager::Instance()->GetCurrentXp();
    EXPECT_TRUE(rewards->GiveObjectRewards("Velociraptor", {}));
    EXPECT_FALSE(rewards->GiveObjectRewards("Velociraptor", {})) << "a second tap pays nothing";
    EXPECT_EQ(Credits()->GetCreditAmount("HARD"), hard + 8);
    // Experience goes to the experience manager and not to the credits, so one payout has to be
    // checked in two places.
    EXPECT_EQ(ProgressionTrack::ExperienceManager::Instance()->GetCurrentXp(), xp + 60);
    EXPECT_FALSE(rewards->HasRewardsForObject("Velociraptor"));
    // One message for the whole dinosaur although it held two credits, and none for the second,
    // refused payout.
    EXPECT_EQ(deleted, std::vector<std::string>{"Velociraptor"});

    // The rows are gone from the file too.
    auto database = GameServices::GetService<QuillGames::Database::IDatabaseProvider>()->GetDatabase(false);
    auto rows = database->GetTable<MuseumObjectRewardDAO>();
    ASSERT_TRUE(RunUntil([&] { return rows.IsCompleted(); }));
    EXPECT_TRUE(rows.Result().empty());
}

} // namespace

namespace
{

TEST_F(MuseumSafeTest, ABalloonOverThePedestalShowsTheRewardsOutsideEditModeAndPaysOnATap)
{
    auto& grid = SaveManager::museumGridSaveData;
    // The saved grid is filled before the scene is loaded again, so the museum is built with the
    // dinosaur already on its pedestal.
    grid.CreateNewSave();
    grid.AddObject("Velociraptor", "2001", 2, 2, 0, "ROOM_1", false);
    SceneLoader::LoadScene("Museum");
    // The loading state is checked too, because the controller from before the reload could
    // otherwise satisfy the wait on its own.
    ASSERT_TRUE(RunUntil([] { return !SceneLoader::IsLoadingScene() && MuseumController::Instance(); }));
    RunFrames(5);
    auto groups = engine::FindObjectsOfType<MuseumGridObjectRewardBalloonGroup>();
    ASSERT_EQ(groups.size(), 1u);
    auto* group = groups[0];
    EXPECT_FALSE(group->singleRewardBalloon->activeSelf());
    EXPECT_FALSE(group->doubleRewardBalloon->activeSelf());

    auto rewards = GameServices::GetService<IMuseumObjectRewardPersistence>();
    rewards->AddRewardToObject("Velociraptor", "XP", "NewFossil", 30);
    // No frame runs between adding the reward and this check, so the balloon has to react to the
    // change at once. The second credit then swaps the single balloon for the double one.
    EXPECT_TRUE(group->singleRewardBalloon->activeSelf()) << "experience only: the single balloon";
    rewards->AddRewardToObject("Velociraptor", "HARD", "NewFossil", 2);
    EXPECT_TRUE(group->doubleRewardBalloon->activeSelf());
    EXPECT_FALSE(group->singleRewardBalloon->activeSelf());

    MuseumController::Instance()->SetCustomizationMode(true);
    RunFrames(1);
    EXPECT_FALSE(group->doubleRewardBalloon->activeSelf()) << "no balloon in edit mode";
    const int hard = Credits()->GetCreditAmount("HARD");
    // Calls the handler directly, as a late tap might, so the refusal has to come from the handler
    // and not from the balloon being hidden. The rewards must survive it, since they are paid
    // after edit mode ends.
    group->OnBalloonButtonPressed();
    EXPECT_EQ(Credits()->GetCreditAmount("HARD"), hard) << "a hidden balloon pays nothing";
    MuseumController::Instance()->SetCustomizationMode(false);
    RunFrames(1);
    EXPECT_TRUE(group->doubleRewardBalloon->activeSelf());

    group->OnBalloonButtonPressed();
    EXPECT_EQ(Credits()->GetCreditAmount("HARD"), hard + 2);
    EXPECT_FALSE(group->doubleRewardBalloon->activeSelf());
    EXPECT_FALSE(rewards->HasRewardsForObject("Velociraptor"));
}

} // namespace
