/*
 * Checks how acquired pedestal upgrades turn into a level, and how that level picks an income
 * factor and a look from the "Pedestal" record. The fixture defines two dinosaurs, fills the
 * record, starts the upgrades and then builds the pedestal service on both, so a test changes the
 * outcome by acquiring upgrades. The scene tests build small object trees to check the completion
 * effects, the model selector and the dinosaur display, with fakes for the edit mode and the slot.
 * The last test joins upgrades, inventory, research and pedestals, and follows one purchase
 * through to the income.
 */
#include "GrowthTestSupport.h"
#include "collection/pedestals/DinoCompletedParticles.h"
#include "collection/pedestals/DinosaurDisplay.h"
#include "collection/pedestals/MuseumEditMode.h"
#include "collection/pedestals/PedestalQualitySelector.h"
#include "collection/pedestals/PedestalService.h"
#include "collection/research/DnaResearchService.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace
{
using namespace growthtest;
using Cretavale::Pedestals::DinoCompletedParticles;
using Cretavale::Pedestals::PedestalService;
using Cretavale::Pedestals::PedestalType;

// The flag and the event are independent: setting editing raises nothing, and invoking toggled
// leaves editing as it was. A test can therefore tell whether the effect followed the event's
// argument or asked for the current mode.
class FakeEditMode final : public Cretavale::Pedestals::IMuseumEditMode
{
public:
    bool InCustomizationMode() const override { return editing; }
    engine::Event<bool>& OnMuseumEditModeToggled() override { return toggled; }
    bool editing = false;
    engine::Event<bool> toggled;
};

// Keeps the pointer it was given, so a test can compare it with the catalogue's own config object
// instead of comparing contents.
class RecordingSlot final : public Cretavale::Pedestals::DinosaurSlotView
{
public:
    void Init(std::shared_ptr<const DinossaurConfig> dinoConfig) override { shown = std::move(dinoConfig); }
    std::shared_ptr<const DinossaurConfig> shown;
};

// Raptor (1): levels wood x1, stone x1.5, "gold" x2; Horn (2) has no pedestal entries.
class PedestalTest : public GrowthTest
{
protected:
    void SetUp() override
    {
        GrowthTest::SetUp();
        AddDino(GrowthDino(1, "Raptor", AllKinds("Raptor")));
        AddDino(GrowthDino(2, "Horn", AllKinds("Horn")));
        // The position in the array is the pedestal level, starting at 0. The type names differ in
        // case on purpose, since the service has to match them without regard to it.
        remote->typed["Pedestal"] = {{"dinoConfigs",
                                      {{"1",
                                        {{{"scMultiplier", 1.0}, {"pedestalType", "WOOD"}},
                                         {{"scMultiplier", 1.5}, {"pedestalType", "stone"}},
                                         {{"scMultiplier", 2.0}, {"pedestalType", "gold"}}}}}}};
        StartUpgrades();
        // Built last because it takes both the filled record and the upgrade service.
        pedestals = std::make_shared<PedestalService>(remote, upgrades);
    }
    void TearDown() override
    {
        // Let go before the base fixture tears down the services that this one was built on.
        pedestals.reset();
        GrowthTest::TearDown();
    }

    std::shared_ptr<PedestalService> pedestals;
};

TEST_F(PedestalTest, WithoutPedestalUpgradesTheFirstEntryGivesFactorAndLook)
{
    // Level 0 is a real level here: it selects the first entry, WOOD with factor 1.0.
    EXPECT_EQ(pedestals->GetCurrentPedestalLevel(1), 0);
    EXPECT_FLOAT_EQ(pedestals->GetIncomeMultiplier(1, 0), 1.0f);
    EXPECT_EQ(pedestals->GetCurrentPedestalType(1), PedestalType::WOOD);
    // Other kinds of upgrade do not raise the pedestal.
    upgrades->AcquireUpgrade(1, "chance01");
    EXPECT_EQ(pedestals->GetCurrentPedestalLevel(1), 0);
}

TEST_F(PedestalTest, LevelsCountPedestalUpgradesAndTypesMatchWithoutRegardToCase)
{
    upgrades->AcquireUpgrade(1, "pedestal01");
    // The count of acquired pedestal upgrades is used directly as the index: one upgrade gives
    // level 1, the second entry, which is STONE.
    EXPECT_EQ(pedestals->GetCurrentPedestalLevel(1), 1);
    EXPECT_EQ(pedestals->GetCurrentPedestalType(1), PedestalType::STONE);
    upgrades->AcquireUpgrade(1, "pedestal02");
    EXPECT_EQ(pedestals->GetCurrentPedestalType(1), PedestalType::GOLD);
    // The factor is looked up for the level passed in, not for the level the dinosaur has reached,
    // so callers can ask about a level still to come.
    EXPECT_FLOAT_EQ(pedestals->GetIncomeMultiplier(1, 2), 2.0f);

    // A name that matches no type, such as "bronze", falls back to WOOD instead of failing.
    const std::pair<const char*, PedestalType> names[] = {{"gold", PedestalType::GOLD},
                                                          {"Marble", PedestalType::MARBLE},
                                                          {"SILVER", PedestalType::SILVER},
                                                          {"bronze", PedestalType::WOOD},
                                                          {"", PedestalType::WOOD}};
    for (auto [name, type] : names)
        EXPECT_EQ(Cretavale::Pedestals::ParsePedestalType(name), type) << name;
}

TEST_F(PedestalTest, LevelsPastTheTableUseItsLastEntryAndADinosaurWithoutEntriesEarnsAsIs)
{
    engine::ScopedLogCapture log;
    // Level 7 with three entries is held at index 2 and gives 2.0, with an error in the log. Level
    // -1 is held at index 0 and gives 1.0.
    EXPECT_FLOAT_EQ(pedestals->GetIncomeMultiplier(1, 7), 2.0f);
    EXPECT_FLOAT_EQ(pedestals->GetIncomeMultiplier(1, -1), 1.0f);
    EXPECT_TRUE(log.Contains("has 3 levels for the dinosaur 1, which is at level 7", engine::LogLevel::Error));
    EXPECT_FLOAT_EQ(pedestals->GetIncomeMultiplier(2, 0), 1.0f);
    EXPECT_EQ(pedestals->GetCurrentPedestalType(2), PedestalType::WOOD);
    // The factor and the type were both asked for above, yet only one error is logged, so a
    // dinosaur without entries does not fill the log on repeated lookups.
    EXPECT_EQ(log.Count("no levels for the dinosaur 2", engine::LogLevel::Error), 1u);
}

TEST_F(PedestalTest, APedestalUpgradeStandsForTheLevelInItsIdAndOtherKindsAreRefused)
{
    // The level is read from the digits of the id, so "pedestal02" gives 2 although no upgrade has
    // been acquired in this test.
    EXPECT_EQ(pedestals->GetPedestalLevel(1, "pedestal02"), 2);
    engine::ScopedLogCapture log;
    // One id belongs to another kind of upgrade and the other has no definition; both must end in
    // the same exception and message.
    for (const char* id : {"chance01", "ghost01"})
    {
        try
        {
            pedestals->GetPedestalLevel(1, id);
            ADD_FAILURE() << id;
        }
        catch (const std::invalid_argument& error)
        {
            EXPECT_EQ(std::string(error.what()),
                      std::string("[PedestalService] GetPedestalLevel: Invalid upgradeId ") + id);
        }
    }
    // A pedestal definition without the two digits is refused too, instead of reading past the id.
    AddDino(GrowthDino(3, "Crest", json::array({Upgrade("pedestal", "Pedestal")})));
    EXPECT_THROW(pedestals->GetPedestalLevel(3, "pedestal"), std::invalid_argument);
}

TEST_F(PedestalTest, TheEffectsScaleWithTheFootprintUpToEight)
{
    // The middle component alone varies, so it is what decides the scale. Depth 1 gives 0.75, 3
    // and 4 give 1.0, and 8 gives 1.5. Values outside 1 to 8 take the nearest end: 0 scales like
    // 1, and 20 like 8.
    const std::pair<int, float> cases[] = {{1, 0.75f}, {3, 1.0f}, {4, 1.0f}, {8, 1.5f}, {20, 1.5f}, {0, 0.75f}};
    for (auto [depth, scale] : cases)
        EXPECT_FLOAT_EQ(DinoCompletedParticles::ScaleFor({2, depth, 5}), scale) << depth;

    auto* root = engine::GameObject::Create("Completed");
    auto* confetti = engine::GameObject::Create("Confetti", root)->AddComponent<engine::ParticleSystem>();
    auto* fireworks = engine::GameObject::Create("Fireworks", root)->AddComponent<engine::ParticleSystem>();
    auto* effect = root->AddComponent<DinoCompletedParticles>();
    effect->confettiParticle = engine::MakeHandle(confetti);
    effect->fireworksParticle = engine::MakeHandle(fireworks);
    // Depth 20 is held at 8, so both effects get 1.5. The scale goes to the transforms of the
    // particle objects, and checking x on one and z on the other shows that it is not limited to a
    // single axis.
    effect->ResizeParticles({3, 20, 3});
    EXPECT_FLOAT_EQ(confetti->gameObject().transform().localScale.x, 1.5f);
    EXPECT_FLOAT_EQ(fireworks->gameObject().transform().localScale.z, 1.5f);
}

TEST_F(PedestalTest, TheConfettiPausesWhileTheMuseumIsInEditMode)
{
    auto museum = std::make_shared<FakeEditMode>();
    // Set before the effect is shown, so it has to find the mode already on; no toggle event
    // announces it.
    museum->editing = true;
    ServiceLocator::GameServices::RegisterService<Cretavale::Pedestals::IMuseumEditMode>(museum);
    auto* root = engine::GameObject::Create("Completed");
    // Kept inactive while it is put together, so that the confetti handle is in place by the time
    // the effect is first shown.
    root->SetActive(false);
    auto* confetti = engine::GameObject::Create("Confetti", root)->AddComponent<engine::ParticleSystem>();
    auto* effect = root->AddComponent<DinoCompletedParticles>();
    effect->confettiParticle = engine::MakeHandle(confetti);
    // Shown while the edit mode is on: stopped, also after the effect below it woke and started.
    root->SetActive(true);
    Step();
    EXPECT_FALSE(confetti->isPlaying());
    // The museum's flag is still true at this point. The confetti starts because the effect goes
    // by the event's argument.
    museum->toggled.Invoke(false);
    EXPECT_TRUE(confetti->isPlaying());
    // Simulating a second puts live particles in the system. Without them, the count of zero after
    // the next toggle would not prove that entering edit mode clears particles as well as stopping
    // them.
    confetti->Simulate(1);
    EXPECT_GT(confetti->particleCount(), 0u);
    museum->toggled.Invoke(true);
    EXPECT_FALSE(confetti->isPlaying());
    EXPECT_EQ(confetti->particleCount(), 0u);
    // Hidden, it no longer listens; shown again in edit mode, it stops at once.
    root->SetActive(false);
    // Hiding must drop the subscription, or a hidden effect would go on reacting to toggles.
    EXPECT_EQ(museum->toggled.Count(), 0u);
    // Started by hand while hidden, so the stop after reactivation can only come from the effect
    // reading the mode again; editing is still true and no event is raised.
    confetti->Play(true);
    root->SetActive(true);
    EXPECT_FALSE(confetti->isPlaying());
}

TEST_F(PedestalTest, TheSelectorShowsTheModelsOfOneTypeAndTheDisplayHandsItsDinosaurToTheSlot)
{
    auto* root = engine::GameObject::Create("Pedestal");
    auto* selector = root->AddComponent<Cretavale::Pedestals::PedestalQualitySelector>();
    std::vector<engine::GameObject*> models;
    // Two models share GOLD, because a type may consist of several objects and the selector has to
    // show all of them.
    for (auto type : {PedestalType::WOOD, PedestalType::GOLD, PedestalType::GOLD})
    {
        models.push_back(engine::GameObject::Create("Model", root));
        selector->pedestals.push_back({type, engine::MakeHandle(models.back())});
    }
    selector->SetPedestalByType(PedestalType::GOLD);
    EXPECT_FALSE(models[0]->activeSelf());
    EXPECT_TRUE(models[1]->activeSelf());
    EXPECT_TRUE(models[2]->activeSelf());
    // No upgrade has been acquired, so the service answers WOOD and the gold models must be hidden
    // again.
    selector->SetPedestalByType(pedestals->GetCurrentPedestalType(1));
    EXPECT_TRUE(models[0]->activeSelf());
    EXPECT_FALSE(models[2]->activeSelf());

    auto* display = root->AddComponent<Cretavale::Pedestals::DinosaurDisplay>();
    engine::ScopedLogCapture log;
    // Without a slot, Init logs an error naming the dinosaur and returns, so an incomplete display
    // does not stop the scene.
    display->Init(dinos.at(1));
    EXPECT_TRUE(log.Contains("has no dinosaur slot to show Raptor", engine::LogLevel::Error));
    auto* slot = engine::GameObject::Create("Slot", root)->AddComponent<RecordingSlot>();
    display->dinoSlot = engine::Handle<Cretavale::Pedestals::DinosaurSlotView>(slot);
    display->Init(dinos.at(1));
    EXPECT_EQ(slot->shown, dinos.at(1));
}

// Buying the first pedestal step on the research timeline raises the dinosaur's income by that level's factor.
TEST_F(PedestalTest, BuyingAPedestalStepChangesTheIncomeByItsFactor)
{
    // Each rarity multiplier is 1.0, so the fossils leave the base of 100 per minute unchanged and
    // the pedestal factor alone accounts for the later differences.
    WriteBalanceFiles(folder_ / "assets",
                      json::array({{{"name", "Raptor"}, {"softCurrencyPerMinute", 100}, {"expPerNewFossil", 10}}}),
                      json::array(), {{"fossilRarityMultiplier", {1.0, 1.0, 1.0, 1.0}}});
    auto inventory = StartInventory();
    for (const char* bone : {"Skull", "Tail"})
        inventory->AddCollectableToInventory(Fossil(*inventory, 1, bone, FossilRarity::AVERAGE));
    // Registered under the catalogue's interface, through which the dinosaur's income finds the
    // pedestal factor; the config is never handed the service directly.
    ServiceLocator::GameServices::RegisterService<Cretavale::Catalogue::IPedestalService>(pedestals);
    remote->typed["DnaResearch"] = {{"DinoDnaResearchConfigDict",
                                     {{"1",
                                       {{"UpgradesPriority", {"pedestal01"}},
                                        {"DnaUnlockRequirementsArray",
                                         {{{"DnaNeeded", 10}, {"PurchaseCost", 15}, {"CurrencyType", "RESEARCH"}}}}}}}},
                                    {"RepeatedFossil1StarDnaAmount", 5}};
    auto research = Await(Cretavale::Research::DnaResearchService::Create(provider_, remote, upgrades));
    const DinossaurConfig& raptor = *dinos.at(1);
    EXPECT_EQ(raptor.GetCurrentIncome(), 100);
    research->AddDna(1, 10);
    // An assertion that ends the test here, since the income checks below mean nothing if the step
    // cannot be bought.
    ASSERT_EQ(research->GetUpgradeAcquisitionStatus(1, "pedestal01"),
              Cretavale::Research::DnaResearchService::AcquisitionStatus::ACQUIRABLE);
    research->PurchaseUpgrade(1, "pedestal01");
    // The purchase raises the level from 0 to 1, whose factor is 1.5: 100 x 1.5 = 150.
    EXPECT_EQ(raptor.GetCurrentIncome(), 150);
    // This previews a step not bought yet: "pedestal02" stands for level 2 with factor 2.0, so the
    // income would be 200.
    EXPECT_EQ(raptor.GetDinoIncome(pedestals->GetPedestalLevel(1, "pedestal02")), 200);
}

} // namespace
