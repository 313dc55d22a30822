/*
 * Plays whole dig visits and drives the radar through the HUD's own buttons, then checks the
 * charges, the camera lock, the marked finds, the credits and the analytics events. SetUp unlocks
 * the radar, sets the onboarding as seen and leaves no charge, so a test changes what it needs and
 * then calls Enter to start the visit. A use of the radar starts a camera flight, and
 * WaitForTheFlightBack has to pass before a test checks the unlocked state or opens the purchase
 * panel again.
 */
#include "tests/digging/DigVisitSupport.h"
#include "collection/research/ResearchSeams.h"
#include "digsite/collectables/DiggingCollectableConfig.h"
#include "digsite/powerups/PowerUpRadarUi.h"
#include "digsite/powerups/PowerUpService.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Renderer.h"
#include "legacy-save/SaveManager.h"
#include "persistent-data/IPersistentData.h"
#include "popups/GenericModals.h"
#include "screens/ModalBlocker.h"
#include "screens/ModalService.h"
#include "screens/ScreenBlockerManager.h"

namespace digvisit
{
namespace
{

using Cretavale::PowerUps::PowerUpRadar;
using Cretavale::PowerUps::PowerUpRadarUi;
using Cretavale::PowerUps::PowerUpService;
using Cretavale::PowerUps::PowerUpType;

constexpr const char* Hud = "DigsiteCanvas/DigsiteHud/RadarPowerUp/";

// The dig with the radar: a player at the radar's unlock level, its onboarding seen unless a test says otherwise.
class RadarVisitTest : public DigVisitTest
{
protected:
    void SetUp() override
    {
        // The base goes first: the lookups below need the services to be registered already.
        DigVisitTest::SetUp();
        powerUps = GameServices::GetService<PowerUpService>();
        store = GameServices::GetService<QuillGames::Persistence::IPersistentData>();
        auto levels = GameServices::GetService<Cretavale::Research::IPlayerLevels>();
        ASSERT_TRUE(powerUps && store && levels);
        // The save holds an index one below the level that research reports: an unlock level of 5
        // would be stored as 4. A test that wants a lower level overwrites this before Enter.
        Cretavale::SaveManager::experienceSaveData.currentLevelIndex = levels->GetFeatureUnlockLevel("PowerUpRadar") - 1;
        store->SetValue<bool>(PowerUpRadar::radarOnboardingSeenKey, true);
        powerUps->SetPowerUpAmount(PowerUpType::RADAR, 0);
    }

    PowerUpRadarUi* Ui() const { return engine::FindObjectOfType<PowerUpRadarUi>(); }
    // Before the visit there may be no radar UI, which counts as not shown. The hierarchy check
    // also covers a button whose parent is switched off.
    bool ButtonShown() const { return Ui() && Ui()->buttonRoot->activeInHierarchy(); }
    bool Blocked() const
    {
        auto* blocker = Cretavale::ScreenBlockerManager::Instance()->modalBlocker;
        // No modal blocker at all counts as not blocked.
        return blocker && blocker->IsShowing();
    }
    // Every find the radar can still aim at.
    size_t Targetable() const
    {
        // Adds up the hidden lists of the radar's kinds, so kinds with 2, 1 and 0 hidden finds
        // give 3. The cast is used unchecked, so call this with the radar registered.
        auto* radar = dynamic_cast<PowerUpRadar*>(powerUps->PowerUp(PowerUpType::RADAR));
        size_t count = 0;
        for (const auto& kind : radar->Targetables())
            count += kind.hidden.size();
        return count;
    }
    // The finds marked by the radar: their shape's meshes moved to the radar's layer.
    std::vector<DiggingCollectableController*> Marked() const
    {
        const int layer = engine::LayerMask::NameToLayer(PowerUpRadarUi::RADAR_LAYER_NAME);
        std::vector<DiggingCollectableController*> marked;
        for (DiggingCollectableController* find : controller->CreatedCollectableControllers())
            for (engine::Renderer* renderer : find->CollectableInstance()->GetComponentsInChildren<engine::Renderer>())
                if (renderer->gameObject().layer() == layer)
                {
                    marked.push_back(find);
                    // A find can have several renderers on the layer; stopping at the first lists
                    // it once, which the size check on the result relies on.
                    break;
                }
        return marked;
    }
    void WaitForTheFlightBack()
    {
        // The flight fails the test if the target is still shown at the limit of 600. The assert
        // returns from this helper alone, so the caller's next checks still run.
        ASSERT_TRUE(RunUntil([this] { return !Ui()->IsShowingTarget(); }, 600));
    }

    std::shared_ptr<PowerUpService> powerUps;
    std::shared_ptr<QuillGames::Persistence::IPersistentData> store;
};

TEST_F(RadarVisitTest, TheRadarButtonFliesTheCameraToAHiddenFindMarksItAndComesBack)
{
    // Two charges, so that one is left after the use and a wrong reset to 0 would show.
    powerUps->SetPowerUpAmount(PowerUpType::RADAR, 2);
    Enter(1, 21);
    ASSERT_TRUE(ButtonShown());
    const size_t before = Targetable();
    // Besides proving there is something to aim at, this keeps the unsigned before - 1 further
    // down from wrapping round.
    ASSERT_GT(before, 0u);

    Press(std::string(Hud) + "RadarButton/RadarUseButton");
    // The charge is gone as soon as the button is pressed, before the camera has come back.
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::RADAR), 1);
    EXPECT_TRUE(Ui()->IsShowingTarget());
    EXPECT_TRUE(CameraLocked());
    EXPECT_TRUE(Blocked()); // no dig while the camera is out
    WaitForTheFlightBack();
    EXPECT_FALSE(CameraLocked());
    EXPECT_FALSE(Blocked());

    // Read after the flight, so this also shows that the mark outlasts it.
    const auto marked = Marked();
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_TRUE(marked[0]->IsHidden());
    EXPECT_EQ(Targetable(), before - 1); // never aimed at twice

    const auto used = analytics->Named("radar_used");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].Number("expedition_level"), 1);
    const std::string kind = used[0].Text("item_type");
    // The radar may have picked a find of another kind, so the expected text is worked out from
    // the marked find's own shape.
    const auto shape = marked[0]->CollectableConfig()->Kind();
    EXPECT_EQ(kind, shape == Cretavale::Digsite::ShapeKind::Fossil  ? "fossil"
                    : shape == Cretavale::Digsite::ShapeKind::Amber ? "amber"
                                                                    : "collection_item");
    EXPECT_EQ(used[0].Number("total_fossils_left"), controller->FossilTotal());
    // Nothing has been dug yet, and the use of the radar itself costs no energy.
    EXPECT_EQ(used[0].Number("energy_used"), 0);

    // Digging the marked find takes it out of the aim as well; the visit's end counts the radar.
    for (BlockSlot* cell : controller->CollectableBlocks().at(&marked[0]->gameObject()))
        DigOut(*cell);
    EXPECT_FALSE(marked[0]->IsHidden());
    controller->EndExpeditionByQuit();
    const auto finished = analytics->Named("expedition_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].Number("radar_used"), 1);
}

TEST_F(RadarVisitTest, BuyingChargesPaysTheTotalAndUsesOneAtOnce)
{
    // Enough for three charges at 3 each: 10 - 9 leaves 1, too little for a fourth. The second
    // half of the test relies on that rest.
    credits->GetQlCredits()->SetCredits("HARD", 10, "Debug");
    Enter(0, 22);
    ASSERT_TRUE(ButtonShown());
    auto* buy = engine::ui::UiQuery::Find(std::string(Hud) + "RadarButton/RadarBuyButton");
    ASSERT_TRUE(buy && buy->activeInHierarchy()); // no charge: buy instead of use
    Press(std::string(Hud) + "RadarButton/RadarBuyButton");
    auto* panel = Ui()->purchasePanel;
    ASSERT_TRUE(panel->IsOpen());
    const auto unit = powerUps->GetPowerUpPurchaseCost(PowerUpType::RADAR);
    EXPECT_EQ(unit, Cretavale::CreditAmount("HARD", 3));

    Press(std::string(Hud) + "RadarPurchasePanel/Frame/Card/RadarAmountMinus"); // below 1: ignored
    EXPECT_EQ(panel->Amount(), 1);
    Press(std::string(Hud) + "RadarPurchasePanel/Frame/Card/RadarAmountPlus");
    Press(std::string(Hud) + "RadarPurchasePanel/Frame/Card/RadarAmountPlus");
    EXPECT_EQ(panel->Amount(), 3);
    EXPECT_EQ(panel->TotalCost(), Cretavale::CreditAmount("HARD", 9));
    EXPECT_EQ(engine::ui::UiQuery::Find(std::string(Hud) + "RadarPurchasePanel/Frame/Card/RadarPurchaseAmount")
                  ->GetComponent<engine::ui::Text>()
                  ->text(),
              "x3");

    std::vector<int32_t> bought;
    // The subscription is held in a local so that it is alive during the purchase. The event
    // carries the total of 9, not the unit price of 3.
    auto subscription = powerUps->OnPowerUpBought.Subscribe(
        [&](PowerUpType, int32_t amount, Cretavale::CreditAmount total)
        {
            bought.push_back(amount);
            EXPECT_EQ(total.Amount, 9);
        });
    Press(std::string(Hud) + "RadarPurchasePanel/Frame/Card/RadarPurchaseButton");
    EXPECT_EQ(credits->GetCreditAmount("HARD"), 1);
    EXPECT_EQ(bought, std::vector<int32_t>{3});
    EXPECT_FALSE(panel->IsOpen());
    // The count started at 0: three bought, one used by the purchase itself, two left.
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::RADAR), 2); // one used at once
    const auto event = analytics->Named("radar_bought");
    ASSERT_EQ(event.size(), 1u);
    EXPECT_EQ(event[0].Text("currency_type"), "HARD");
    EXPECT_EQ(event[0].Number("currency_qty"), 9);
    EXPECT_EQ(event[0].Text("buy_location"), "0");
    EXPECT_EQ(analytics->Named("radar_used").size(), 1u);
    WaitForTheFlightBack();

    // Short of gems: the buy button is off, and a purchase anyway spends nothing and closes the panel.
    powerUps->SetPowerUpAmount(PowerUpType::RADAR, 0);
    // The amount was changed directly on the service, so the button is refreshed by hand before
    // the buy button is pressed.
    Ui()->UpdateButtonUi();
    Press(std::string(Hud) + "RadarButton/RadarBuyButton");
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_FALSE(panel->purchaseButton->IsInteractable());
    // Calls the handler directly, past the disabled button, to reach the purchase's own check: 1
    // gem against a price of 3.
    panel->OnPurchaseButtonPressed();
    EXPECT_EQ(credits->GetCreditAmount("HARD"), 1);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::RADAR), 0);
}

TEST_F(RadarVisitTest, TheOnboardingGivesOneChargeOnceAndAReplaySkipsIt)
{
    store->SetValue<bool>(PowerUpRadar::radarOnboardingSeenKey, false);
    // Starting from 3 tells the gift and the use apart: 3 + 1 is 4 on entry, and the guided use
    // brings it back to 3.
    powerUps->SetPowerUpAmount(PowerUpType::RADAR, 3);
    Enter(0, 23);
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::RADAR), 4); // one given, none taken
    ASSERT_TRUE(RunUntil(
        []
        {
            auto modals = GameServices::GetService<Cretavale::ModalService>();
            return modals->OpenModalAt(Cretavale::DialogueModal::Address) != nullptr;
        },
        300));
    auto modals = GameServices::GetService<Cretavale::ModalService>();
    auto* dialogue = dynamic_cast<Cretavale::DialogueModal*>(modals->OpenModalAt(Cretavale::DialogueModal::Address));
    Step();
    Press(*engine::ui::UiQuery::Find(dialogue->gameObject(), "Frame/Card/NextButton"));
    RunFrames(2);
    ASSERT_TRUE(Ui()->onboarding->IsWaitingForTap());
    EXPECT_TRUE(Blocked());
    // The flag is still unset while the onboarding waits for the tap; it is written with the use
    // of the radar, not when the dialogue opens.
    EXPECT_FALSE(store->GetValue<bool>(PowerUpRadar::radarOnboardingSeenKey, false));

    Press(std::string(Hud) + "RadarButton/RadarUseButton"); // through the blocker's hole
    EXPECT_FALSE(Ui()->onboarding->IsRunning());
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::RADAR), 3);
    EXPECT_EQ(analytics->Named("radar_used").size(), 1u);
    EXPECT_TRUE(store->GetValue<bool>(PowerUpRadar::radarOnboardingSeenKey, false));
    WaitForTheFlightBack();
    // Kept for its address: the last check compares it with the marker after the replay to show
    // that it is the same object.
    const engine::GameObject* marker = powerUps->RadarData().radarVfx.get();
    ASSERT_NE(marker, nullptr);

    // A replay neither shows the onboarding again nor makes the marker again, even with the flag gone.
    store->SetValue<bool>(PowerUpRadar::radarOnboardingSeenKey, false);
    int visitsStarted = 0;
    // Subscribed before the quit and the replay, so the new visit's start cannot be missed.
    auto started = powerUps->OnPowerUpsInitialized.Subscribe([&] { ++visitsStarted; });
    controller->EndExpeditionByQuit();
    controller->ReplayDigsite();
    ASSERT_TRUE(RunUntil(
        [&]
        {
            auto* next = engine::FindObjectOfType<DigsiteController>();
            // The count keeps the old visit from passing for the new one. The controller is looked
            // up anew and may be null during the load, hence the null check before its state is
            // read.
            return visitsStarted == 1 && next && !Cretavale::SceneLoader::IsLoadingScene() &&
                   next->State() == VisitState::Digging;
        }));
    // Gives a late onboarding time to appear before its absence is checked.
    RunFrames(200);
    EXPECT_FALSE(Ui()->onboarding->IsRunning());
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::RADAR), 3);
    EXPECT_EQ(powerUps->RadarData().radarVfx.get(), marker);
}

TEST_F(RadarVisitTest, BelowItsLevelTheRadarStaysHiddenAndNoOnboardingRuns)
{
    Cretavale::SaveManager::experienceSaveData.currentLevelIndex = 0;
    // With the onboarding unseen, the level alone is left to hold it back.
    store->SetValue<bool>(PowerUpRadar::radarOnboardingSeenKey, false);
    Enter(0, 24);
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(Ui()->onboarding->IsRunning());
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::RADAR), 0);
    EXPECT_FALSE(powerUps->TryUsePowerUp(PowerUpType::RADAR));
}

} // namespace
} // namespace digvisit
