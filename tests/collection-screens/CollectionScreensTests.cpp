/*
 * Plays the collection screens as a player would: finds are recorded first, the museum is
 * reloaded, the menu is opened, its buttons are pressed, and then texts, colours and active flags
 * are read back from the widgets. Two of the tests that need no menu build a bare DinossaurSlot on
 * its own object, so bone materials and the reward sparkle can be checked without a scene. The
 * fixture supplies the inventory, credits and modals shared with the screens. Screen changes take
 * frames, so checks follow a Step or a RunUntil. Rewards are checked against the credit balance,
 * to prove that repeated presses pay once.
 */
#include "CollectionScreensTestSupport.h"
#include "collection-screens/CollectionItemReveal.h"
#include "collection-screens/Dinopedia.h"
#include "collection-screens/ScreenParts.h"
#include "collection-screens/DinossaurSlot.h"
#include "collection-screens/SkeletonVisualizer.h"
#include "collection/collections/CollectionSaves.h"
#include "collection/collections/CollectionService.h"
#include "engine/core/PlayerPrefs.h"
#include "localization/ILocalization.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/core/CanvasGroup.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumObjectRewardPersistence.h"

#include <gtest/gtest.h>
#include <tuple>

namespace
{
using namespace screenstest;
using namespace Cretavale::CollectionScreens;
using Cretavale::Inventory::CollectableAnalysisState;

std::string TextOf(engine::GameObject* object)
{
    auto* text = object ? object->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->text() : "<none>";
}

// Three kinds of bone meet here: revealed (Skull, Tail), owned but still in analysis (Spine), and
// never found (the limbs). Only the first kind may take a rarity material; the other two must look
// the same, so the slot may not give away a bone that is still in the lab.
TEST_F(CollectionScreensTest, TheSlotDrawsEachRevealedBoneInItsRarityAndHidesTheRest)
{
    auto dino = Cretavale::Catalogue::DinossaurFossilManager::Instance()->GetDino(1); // Stegosaurus
    Reveal(1, {{"Skull", FossilRarity::POOR}, {"Tail", FossilRarity::SUPERB}});
    Reveal(1, {{"Spine", FossilRarity::AVERAGE}}, CollectableAnalysisState::IN_ANALYSIS); // still in the lab
    auto* object = engine::GameObject::Create("Slot", nullptr);
    auto* slot = object->AddComponent<DinossaurSlot>();
    slot->Init(dino);
    // Init makes one mesh per configured fossil. The loop below leans on this when it expects
    // exactly one mesh for a bone's name.
    ASSERT_EQ(slot->fossilsMesh.size(), dino->fossilConfigs.size());
    const auto empty = SkeletonEmptyMaterial();
    // Only the first entry spells out std::pair. The element type of the list is deduced from it,
    // and the plain braced entries after it are converted to that type, so the typed entry has to
    // stay in the list.
    for (auto [bone, material] : {std::pair{"Skull", dino->MaterialOf(FossilRarity::POOR)},
                                  {"Tail", dino->MaterialOf(FossilRarity::SUPERB)},
                                  {"Spine", empty},
                                  {"Forelimbs", empty},
                                  {"Hindlimbs", empty}})
    {
        auto meshes = slot->MeshesOf(bone);
        ASSERT_EQ(meshes.size(), 1u) << bone;
        // The material handles are compared, not their contents: the slot must use the very
        // material the dinosaur hands out for that rarity, or the shared empty one.
        EXPECT_EQ(meshes.front()->sharedMaterial(), material) << bone;
    }
    EXPECT_EQ(empty->name, "Skeleton Empty");
    EXPECT_EQ(empty->shader, engine::Material::Shader::Invisible);

    // A second mesh of the skull's name: the slot's refresh paints both, the reveal's toggle only the first.
    auto* extra = engine::GameObject::Create("Skull", object);
    auto* second = extra->AddComponent<engine::SkinnedMeshRenderer>();
    // Init has already filled the list, so the extra mesh is added by hand. It goes behind the
    // original, which is why MeshesOf("Skull").front() still means the first skull in the checks
    // below.
    slot->fossilsMesh.push_back(second);
    slot->UpdateDinossaur();
    EXPECT_EQ(second->sharedMaterial(), dino->MaterialOf(FossilRarity::POOR));
    // front() needs a non-empty result; the Skull revealed at the top of the test guarantees it.
    auto skull = inventory->GetOwnedFossils(false, true, 1, std::string_view("Skull")).front();
    slot->ToggleFossil(*skull, false);
    EXPECT_EQ(slot->MeshesOf("Skull").front()->sharedMaterial(), empty);
    EXPECT_EQ(second->sharedMaterial(), dino->MaterialOf(FossilRarity::POOR));
    slot->ToggleFossil(*skull, true);
    EXPECT_EQ(slot->MeshesOf("Skull").front()->sharedMaterial(), dino->MaterialOf(FossilRarity::POOR));
}

// Nothing is revealed for dinosaur 2, so the whole skeleton must carry the empty material.
TEST_F(CollectionScreensTest, ASkeletonWithNoRevealedBonesShowsNone)
{
    auto dino = Cretavale::Catalogue::DinossaurFossilManager::Instance()->GetDino(2);
    auto* slot = engine::GameObject::Create("Slot", nullptr)->AddComponent<DinossaurSlot>();
    slot->Init(dino);
    // Without this check an empty mesh list would let the loop below pass without having compared
    // anything.
    ASSERT_FALSE(slot->fossilsMesh.empty());
    for (auto* mesh : slot->fossilsMesh)
        EXPECT_EQ(mesh->sharedMaterial(), SkeletonEmptyMaterial()) << mesh->gameObject().name();
}

TEST_F(CollectionScreensTest, TheInfoBadgeShowsItsIconOrItsLockAndKnowsWhereItStands)
{
    auto* holder = engine::GameObject::Create("Holder", nullptr);
    holder->transform().localPosition = {10, 2, 0};
    auto* object = engine::GameObject::Create("DinoInfoBadge", holder);
    object->transform().localPosition = {1, 1, 5};
    auto* badge = object->AddComponent<Cretavale::CollectionScreens::DinoInfoBadgeIcon>();
    badge->icon = engine::GameObject::Create("Icon", object);
    badge->lockIcon = engine::GameObject::Create("Lock", object);
    badge->activeBackground = engine::GameObject::Create("ActiveBackground", object);
    // Going true, false, true covers the change in both directions. The lock must be the opposite
    // of the icon and the background each time, and nothing from the previous state may stay
    // active.
    for (bool state : {true, false, true})
    {
        badge->SetEnabled(state);
        EXPECT_EQ(badge->icon->activeSelf(), state);
        EXPECT_EQ(badge->lockIcon->activeSelf(), !state);
        EXPECT_EQ(badge->activeBackground->activeSelf(), state);
    }
    // The position is the one in the world, not the one under the parent: holder (10, 2, 0) plus
    // local (1, 1, 5) gives (11, 3, 5).
    const engine::Vector3 at = badge->GetPosition();
    EXPECT_FLOAT_EQ(at.x, 11);
    EXPECT_FLOAT_EQ(at.y, 3);
    EXPECT_FLOAT_EQ(at.z, 5);
}

TEST_F(CollectionScreensTest, TheCatalogueCountsCompleteDinosaursAndCardsShowTheirState)
{
    const auto all = Cretavale::Catalogue::DinossaurFossilManager::Instance()->GetAllDinos();
    // Dinosaur 1 gets its five bones and is complete, while dinosaur 4 gets three of its six. The
    // counter must therefore read 1 and not 2: an unlocked dinosaur does not count until its last
    // bone is revealed.
    Reveal(1, {{"Skull", FossilRarity::SUPERB}, {"Spine", FossilRarity::SUPERB}, {"Tail", FossilRarity::SUPERB},
               {"Forelimbs", FossilRarity::SUPERB}, {"Hindlimbs", FossilRarity::SUPERB}}); // complete
    Reveal(4, {{"Skull", FossilRarity::POOR}, {"Neck", FossilRarity::POOR}, {"Tail", FossilRarity::AVERAGE}});
    ReloadMuseum();
    auto* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->dinosaursScreen->activeInHierarchy()) << "the menu opens on the dinosaurs";
    auto* panel = menu->dinosaursScreen->GetComponent<DinopediaPanel>();
    ASSERT_EQ(panel->Cards().size(), all.size());
    EXPECT_EQ(TextOf(&panel->counterText->gameObject()), "1/" + std::to_string(all.size()))
        << "complete ones, not unlocked ones";

    // Cards are found by the dinosaur's id, so the test does not depend on their order. The cast
    // on the last return gives nullptr the same type as the other return; without it the lambda's
    // return type could not be deduced.
    auto card = [&](int32_t id)
    {
        for (auto* c : panel->Cards())
            if (c->Config()->id == id)
                return c;
        return static_cast<DinopediaCard*>(nullptr);
    };
    // A complete card swaps the bone count for the stars. With five SUPERB bones all of them are
    // filled.
    auto* complete = card(1);
    EXPECT_TRUE(complete->starsGroup->activeSelf());
    EXPECT_FALSE(complete->boneCountText->gameObject().activeSelf());
    for (auto* star : complete->stars)
        EXPECT_EQ(star->color(), complete->filledStarColor);
    auto* partial = card(4);
    // Skull, Neck and Tail are found out of six bones, hence "3/6". An incomplete card shows this
    // count in place of the stars but can already be pressed.
    EXPECT_EQ(partial->boneCountText->text(), "3/6");
    EXPECT_FALSE(partial->starsGroup->activeSelf());
    EXPECT_TRUE(partial->button->interactable());
    // Dinosaur 2 has no revealed bone, so its card is locked: a question mark for the count, the
    // name hidden, and the button refuses the press.
    auto* locked = card(2);
    EXPECT_TRUE(locked->IsLocked());
    EXPECT_EQ(locked->boneCountText->text(), "?");
    EXPECT_FALSE(locked->nameText->gameObject().activeSelf());
    EXPECT_FALSE(PlayerTouch::Press(*locked->button)) << "a locked card takes no tap";
}

TEST_F(CollectionScreensTest, TheScreensSpeakTheChosenLanguage)
{
    Reveal(1, {{"Skull", FossilRarity::POOR}});
    ReloadMuseum();
    auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    ASSERT_NE(localization, nullptr);
    auto* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    // The title is looked up once and read in both languages, so the same text object has to
    // follow the language while the menu stays open.
    auto* title = UiQuery::Find(*menu->dinosaursScreen, "Title");
    for (auto [language, button, heading, name] :
         {std::tuple{"en", "Collections", "Dinosaurs", "Stegosaurus"}, {"es", "Colecciones", "Dinosaurios", "Estegosaurio"}})
    {
        // The language changes under an open menu. The Step gives the texts a frame to follow
        // before they are read; the museum's own button behind the menu has to change as well.
        localization->SetCurrentLanguage(language);
        Step();
        EXPECT_EQ(TextOf(Find(std::string(MuseumScreen) + "/CollectionsButton/Text")), button) << language;
        EXPECT_EQ(TextOf(title), heading) << language;
        auto* panel = menu->dinosaursScreen->GetComponent<DinopediaPanel>();
        // The first card is expected to be the Stegosaurus, the dinosaur revealed above. A locked
        // card hides its name, but this one is unlocked.
        EXPECT_EQ(panel->Cards().front()->nameText->text(), name) << language;
    }
}

TEST_F(CollectionScreensTest, ACardOpensTheViewerAndBackReturnsToTheCatalogue)
{
    Reveal(4, {{"Skull", FossilRarity::POOR}, {"Tail", FossilRarity::AVERAGE}});
    // The value 1 under this key marks the Velociraptor as new. It is written before the reload
    // and the opening of the menu, where both the tab's alert and the card's badge depend on it.
    engine::PlayerPrefs::SetInt("DinopediaVelociraptor", 1);
    ReloadMuseum();
    auto* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->dinoScreenButtonAlert->activeSelf()) << "a new dinosaur waits in the catalogue";
    auto* panel = menu->dinosaursScreen->GetComponent<DinopediaPanel>();
    DinopediaCard* velociraptor = nullptr;
    for (auto* c : panel->Cards())
        if (c->Config()->id == 4)
            velociraptor = c;
    ASSERT_NE(velociraptor, nullptr);
    EXPECT_TRUE(velociraptor->badge->GetComponent<engine::ui::Image>()->enabled());
    ASSERT_TRUE(PlayerTouch::Press(*velociraptor->button));
    // The defaults passed here differ from the expected values: 1 where 0 is expected, and -1
    // where 4 is expected. A key that was never written therefore fails the check instead of
    // passing by accident.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("DinopediaVelociraptor", 1), 0) << "the badge is seen";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SkeletonVisualizer", -1), 4);
    EXPECT_EQ(Cretavale::SceneLoader::museumBackAction(), Cretavale::MuseumBackAction::OPEN_DINOPEDIA);
    // The press only starts the change of scene, so the frames have to run until the loading ends.
    // The menu, panel and card pointers belong to the scene being left and are not used after this
    // point; the viewer is looked up afresh.
    ASSERT_TRUE(RunUntil([] { return !Cretavale::SceneLoader::IsLoadingScene(); }));
    Step();

    auto* viewer = UiQuery::FindWidget<SkeletonVisualizer>("SkeletonVisualization");
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->Slot(), nullptr);
    EXPECT_EQ(viewer->Dino()->id, 4);
    // The viewer learns which dinosaur to show from the stored id 4, and its slot follows the same
    // rule as any other: the found Skull in its rarity, the missing Neck in the empty material.
    EXPECT_EQ(viewer->Slot()->MeshesOf("Skull").front()->sharedMaterial(),
              viewer->Dino()->MaterialOf(FossilRarity::POOR));
    EXPECT_EQ(viewer->Slot()->MeshesOf("Neck").front()->sharedMaterial(), SkeletonEmptyMaterial());
    EXPECT_TRUE(viewer->PedestalShown());
    EXPECT_EQ(TextOf(Find("SkeletonVisualizationCanvas/Name")), "Velociraptor");

    ASSERT_TRUE(Press("SkeletonVisualizationCanvas/BackButton"));
    // Both conditions are needed. The end of the loading alone does not mean that the menu is open
    // again, which is the purpose of the OPEN_DINOPEDIA back action.
    ASSERT_TRUE(RunUntil([this] { return !Cretavale::SceneLoader::IsLoadingScene() &&
                                         modals->OpenModalAt("CollectionsPanel") != nullptr; }));
    // The back action is used up by the return, so a later visit to the museum does not open the
    // catalogue again.
    EXPECT_EQ(Cretavale::SceneLoader::museumBackAction(), Cretavale::MuseumBackAction::NONE);
}

// Follows the badges through their life: no tab without an item, then alerts on the museum button,
// the tab, the collection and the item, and finally each of them gone once the item has been seen.
// The order of the steps matters, because opening a screen is itself what marks things as seen.
TEST_F(CollectionScreensTest, TheCollectionsTabAppearsWithTheFirstItemAndItsBadgesShowOnce)
{
    ReloadMuseum();
    auto* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->collectionItemsScreenButton->activeSelf()) << "no item found yet";
    menu->ClosePopup();
    Step();

    RevealItem("TraceFossils", "Footprint");
    ReloadMuseum();
    EXPECT_TRUE(Find(std::string(MuseumScreen) + "/CollectionsButton/AlertDot")->activeSelf());
    menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->collectionItemsScreenButton->activeSelf());
    EXPECT_TRUE(menu->collectionItemsScreenButtonAlert->activeSelf());
    ASSERT_TRUE(PlayerTouch::Press(*menu->collectionItemsScreenButton));
    Step();
    auto& cards = menu->collectionsListScreen->cards;
    const auto collections = GameServices::GetService<Cretavale::Collection::CollectionService>()->GetCollections();
    // The list holds one card more than there are collections, the extra one being the coming-soon
    // card at the end.
    ASSERT_EQ(cards.size(), collections.size() + 1);
    EXPECT_TRUE(cards.back()->comingSoonRootGroup->activeSelf()) << "the last card is always the coming-soon one";
    CollectionCard* trace = nullptr;
    // Both branches test GetCollection first, so a card without a collection is passed over by
    // either. The remaining collections have no item yet and must be locked, without an alert, and
    // closed to presses.
    for (auto* card : cards)
        if (card->GetCollection() && card->GetCollection()->Id() == "TraceFossils")
            trace = card;
        else if (card->GetCollection())
        {
            EXPECT_TRUE(card->IsLocked()) << card->GetCollection()->Id();
            EXPECT_FALSE(card->alert->activeSelf());
            EXPECT_FALSE(PlayerTouch::Press(*card->button)) << "a locked collection cannot be opened";
        }
    ASSERT_NE(trace, nullptr);
    // One item found of the four in the collection gives "1/4". The same text is expected on the
    // item screen after the card is opened.
    EXPECT_EQ(trace->progressionText->text(), "1/4");
    EXPECT_TRUE(trace->alert->activeSelf());

    ASSERT_TRUE(PlayerTouch::Press(*trace->button));
    Step();
    auto* items = menu->collectionItemsListScreen;
    ASSERT_TRUE(items->gameObject().activeInHierarchy());
    EXPECT_EQ(items->progressText->text(), "1/4");
    ASSERT_EQ(items->cards.size(), 4u);
    // The Footprint is the first card and the only item found. The second stands for an item still
    // missing: no badge, the "not found yet" key in place of its name, and a button that takes no
    // press.
    EXPECT_TRUE(items->cards[0]->alertGroup->activeSelf()) << "the new item's badge, this once";
    EXPECT_FALSE(items->cards[1]->alertGroup->activeSelf());
    EXPECT_EQ(items->cards[1]->NameKey(), "CollectionItemNotFoundYetLocaleKey");
    EXPECT_FALSE(items->cards[1]->cardButton->interactable());
    ASSERT_TRUE(PlayerTouch::Press(*items->cards[0]->cardButton));
    EXPECT_TRUE(items->itemDisplayOverlay->gameObject().activeSelf()) << "the item shown large";

    ASSERT_TRUE(Press(items->itemDisplayOverlay->gameObject())) << "a tap closes it";
    EXPECT_FALSE(items->itemDisplayOverlay->gameObject().activeSelf());
    ASSERT_TRUE(Press(items->gameObject(), "BackButton"));
    EXPECT_FALSE(menu->collectionItemsScreenButtonAlert->activeSelf()) << "seen, and no reward waits";
    EXPECT_FALSE(CollectionsAlertsChecker::HasCollectionItemAlerts());
    trace = nullptr; // the list was built again when it showed
    // The cards are read again through the menu, because the pointers taken before the rebuild no
    // longer stand for the cards on display.
    for (auto* card : menu->collectionsListScreen->cards)
        if (card->GetCollection() && card->GetCollection()->Id() == "TraceFossils")
            trace = card;
    ASSERT_NE(trace, nullptr);
    EXPECT_FALSE(trace->alert->activeSelf()) << "nothing new in it any more";
    ASSERT_TRUE(PlayerTouch::Press(*trace->button));
    Step();
    // The item screen object is the same as on the first visit, but its cards are read anew
    // through it. The badge was cleared by that first visit and must not come back.
    EXPECT_FALSE(items->cards[0]->alertGroup->activeSelf()) << "no badge the second time";
    menu->ClosePopup();
    Step();
    EXPECT_FALSE(Find(std::string(MuseumScreen) + "/CollectionsButton/AlertDot")->activeSelf())
        << "closing the menu refreshes the button's badge";
}

// A press that comes before the icon must be kept and answered once, when the loading ends. It has
// to be answered even if the loading fails, otherwise the card would stay queued for good.
TEST_F(CollectionScreensTest, PressingAnItemBeforeItsIconArrivesShowsItOnceItHas)
{
    auto record = RevealItem("TraceFossils", "Footprint");
    auto collection = GameServices::GetService<Cretavale::Collection::CollectionService>()->GetCollection("TraceFossils");
    Cretavale::Collection::CollectionItemPtr footprint;
    ASSERT_TRUE(collection->TryGetItem("Footprint", footprint));
    // An icon that arrives a frame later, and one that never does (the wait ends all the same).
    for (auto [address, drawn] : {std::pair{"Currency/SOFT", true}, {"Sprites/NoSuchIcon", false}})
    {
        auto* object = engine::GameObject::Create("Card", nullptr);
        auto* card = object->AddComponent<CollectionItemCard>();
        card->cardButton = object->AddComponent<engine::ui::Button>();
        card->itemIconImage = engine::GameObject::Create("Icon", object)->AddComponent<engine::ui::Image>();
        // A copy of the Footprint with only the icon address replaced. The ids stay the same, so
        // the record from RevealItem still belongs to it.
        auto item = std::make_shared<Cretavale::Collection::CollectionItem>(
            footprint->Id(), footprint->CollectionId(), engine::AssetReference(address), footprint->NameLocaleKey(),
            footprint->AvailableInDigsites());
        std::vector<std::shared_ptr<engine::ui::Sprite>> shown;
        // Subscribed before Init and the press, so no event can be missed. Null sprites are stored
        // too, which lets the size count the events while the content tells whether there was a
        // picture.
        auto subscription =
            card->OnCardPressed.Subscribe([&](std::shared_ptr<engine::ui::Sprite> sprite, const std::string&)
                                          { shown.push_back(std::move(sprite)); });
        card->Init(item, record);
        // Guards the case under test: had the icon arrived already, the press would not need the
        // queue and the checks below would prove nothing about it.
        ASSERT_TRUE(card->IconLoading()) << address;
        card->OnCardButtonPressed();
        EXPECT_TRUE(shown.empty()) << "queued while the icon loads";
        EXPECT_TRUE(card->queuedToShow);
        ASSERT_TRUE(RunUntil([&] { return !card->IconLoading(); })) << address;
        // Exactly one event comes out of one press. For "Currency/SOFT" it carries a sprite, and
        // for the address that has no icon it carries null.
        ASSERT_EQ(shown.size(), 1u) << address;
        EXPECT_EQ(shown.front() != nullptr, drawn) << address;
        EXPECT_FALSE(card->queuedToShow);
        engine::GameObject::Destroy(object);
    }
}

TEST_F(CollectionScreensTest, ACompletionRewardIsGrantedOnceAndRecorded)
{
    // All four items are found, which completes the collection and makes its reward ready to
    // collect.
    for (const char* item : {"Footprint", "Coprolite", "Gastrolith", "EggshellFragment"})
        RevealItem("TraceFossils", item);
    ReloadMuseum();
    auto save = GameServices::GetService<Cretavale::Collection::CollectionSave>();
    ASSERT_FALSE(save->DidCollectRewards("TraceFossils"));
    EXPECT_TRUE(CollectionsAlertsChecker::HasCollectionItemAlerts());
    // Balances are noted before the reward, so the later checks measure the increase and do not
    // depend on what the player starts with.
    const int32_t softBefore = credits->GetCreditAmount("SOFT");
    const int32_t hardBefore = credits->GetCreditAmount("HARD");

    auto* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->ShowCollectionItemsTab();
    Step();
    menu->OnCollectionSelected("TraceFossils");
    Step();
    auto* holder = menu->collectionItemsListScreen->completionRewardHolder;
    ASSERT_TRUE(holder->collectRewardButton->gameObject().activeSelf());
    EXPECT_FALSE(holder->collectedCollectionGroup->activeSelf());
    // Two fast taps: the first takes the reward into the museum and closes the menu, the second finds nothing.
    holder->collectRewardButton->onClick.Invoke();
    holder->collectRewardButton->onClick.Invoke();
    // A third attempt, past the button and straight into the handler. All three calls run before
    // the next Step, so the guard against a second reward cannot rely on the menu having been
    // removed in the meantime.
    holder->OnCollectButtonPressed();
    Step();
    EXPECT_EQ(modals->OpenModalAt("CollectionsPanel"), nullptr);
    auto* room = Find("MuseumCanvas/CollectionRewardRoom");
    ASSERT_TRUE(room && room->activeSelf());
    EXPECT_FALSE(save->DidCollectRewards("TraceFossils")) << "nothing recorded before the placement";

    ASSERT_TRUE(Press("MuseumCanvas/CollectionRewardRoom/PlaceButton"));
    auto* grid = Cretavale::Museum::MuseumGrid::Instance();
    // PlaceSelectedObject needs a selected object, and the selection may take some frames after
    // the button, hence the wait.
    ASSERT_TRUE(RunUntil([grid] { return grid->hasObjectSelected; }));
    ASSERT_TRUE(grid->PlaceSelectedObject());
    Step();
    // Only the placement settles the reward: the collection is recorded as collected and the
    // currencies, 800 SOFT and 10 HARD, are paid together with it.
    EXPECT_TRUE(save->DidCollectRewards("TraceFossils"));
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), softBefore + 800);
    EXPECT_EQ(credits->GetCreditAmount("HARD"), hardBefore + 10);
    grid->OnObjectPlaced.Invoke("Globe_Pangaea"); // a later placement grants nothing more
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), softBefore + 800);

    // Reopened: collected, nothing to take.
    menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->ShowCollectionItemsTab();
    menu->OnCollectionSelected("TraceFossils");
    Step();
    holder = menu->collectionItemsListScreen->completionRewardHolder;
    EXPECT_TRUE(holder->collectedCollectionGroup->activeSelf());
    EXPECT_FALSE(holder->collectRewardButton->gameObject().activeSelf());
    EXPECT_FALSE(holder->rewardsRootGroup->activeSelf());
    // The handler is called although its button is hidden; a collection already recorded as
    // collected must pay nothing, so the balance stays at the start value plus 800.
    holder->OnCollectButtonPressed();
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), softBefore + 800);
}

// With one item of four the reward is on view but cannot be taken: the rows show and the button
// does not.
TEST_F(CollectionScreensTest, AnIncompleteCollectionShowsItsCurrencyRows)
{
    RevealItem("TraceFossils", "Footprint");
    ReloadMuseum();
    auto* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->ShowCollectionItemsTab();
    menu->OnCollectionSelected("TraceFossils");
    Step();
    auto* holder = menu->collectionItemsListScreen->completionRewardHolder;
    EXPECT_FALSE(holder->collectRewardButton->gameObject().activeSelf());
    EXPECT_TRUE(holder->rewardsRootGroup->activeSelf());
    // Rows exist for more currencies than a reward may contain. Those the reward lists are active
    // with their amount, 800 SOFT or 10 HARD, and the others must be hidden.
    for (const auto& row : holder->currencyRows)
    {
        const bool listed = row.currency == "SOFT" || row.currency == "HARD";
        EXPECT_EQ(row.group->activeSelf(), listed) << row.currency;
        if (listed)
        {
            EXPECT_EQ(row.amountText->text(), row.currency == "SOFT" ? "800" : "10");
        }
    }
}

TEST_F(CollectionScreensTest, TheItemRevealPaysARepeatOnceAndAFirstFindNothing)
{
    auto service = GameServices::GetService<Cretavale::Collection::CollectionService>();
    const auto reward = service->RepeatedObjectReward();
    // The amount must be above zero, or a paid repeat could not be told from an unpaid first find.
    ASSERT_GT(reward.Amount, 0);
    // The first find runs before the repeat on purpose: the repeat leaves exactly one reward in
    // the balance, and the unknown item at the end is checked against that amount.
    for (bool duplicate : {false, true})
    {
        // The balance starts from zero in each pass, so the final check can compare with the plain
        // amount: 0 for a first find, reward.Amount for a repeat.
        Hold(reward.CreditId, 0);
        int closed = 0;
        ShowCollectionItemRevealModal("TraceFossils", "Footprint", duplicate, [&closed] { ++closed; });
        ASSERT_TRUE(RunUntil([this] { return modals->OpenModalAt(CollectionItemRevealModal::Address) != nullptr; }));
        auto* modal = dynamic_cast<CollectionItemRevealModal*>(modals->OpenModalAt(CollectionItemRevealModal::Address));
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->itemNameText->text(), Localized("CollectionItemName_TraceFossils_Footprint"));
        EXPECT_FLOAT_EQ(modal->itemNameCanvasGroup->alpha(), duplicate ? 0.5f : 1.0f) << duplicate;
        EXPECT_EQ(modal->repeatedCurrencyRewardGroup->activeSelf(), duplicate);
        EXPECT_EQ(modal->repeatedTextGroup->activeSelf(), duplicate);
        if (duplicate)
        {
            EXPECT_EQ(modal->repeatedCurrencyRewardText->text(), std::to_string(reward.Amount));
        }
        // Two presses on the way out: one close, one payment.
        auto* button = UiQuery::Find(modal->gameObject(), "Frame/Card/CollectButton");
        ASSERT_NE(button, nullptr);
        // The press and the direct ClosePopup both come before the Step, so the second arrives
        // while the first close is still under way. The counter in the callback shows that it ran
        // once.
        PlayerTouch::Press(*button);
        modal->ClosePopup();
        Step();
        EXPECT_EQ(modals->OpenModalAt(CollectionItemRevealModal::Address), nullptr);
        EXPECT_EQ(closed, 1) << duplicate;
        EXPECT_EQ(credits->GetCreditAmount(reward.CreditId), duplicate ? reward.Amount : 0) << duplicate;
    }

    // An item the collections do not know: logged, nothing owed, the popup still closes.
    ShowCollectionItemRevealModal("TraceFossils", "NoSuchItem", true, nullptr);
    ASSERT_TRUE(RunUntil([this] { return modals->OpenModalAt(CollectionItemRevealModal::Address) != nullptr; }));
    auto* modal = dynamic_cast<CollectionItemRevealModal*>(modals->OpenModalAt(CollectionItemRevealModal::Address));
    EXPECT_FALSE(modal->RepeatedReward().has_value());
    modal->ClosePopup();
    Step();
    // Still the single payment from the repeat pass above, since nothing was added for the unknown
    // item.
    EXPECT_EQ(credits->GetCreditAmount(reward.CreditId), reward.Amount);
}

TEST_F(CollectionScreensTest, VisitorsLookAtARevealedBoneAndTheSparkleComesOnceAndGoes)
{
    auto dino = Cretavale::Catalogue::DinossaurFossilManager::Instance()->GetDino(1);
    auto* object = engine::GameObject::Create("Slot", nullptr);
    auto* slot = object->AddComponent<DinossaurSlot>();
    slot->Init(dino);
    EXPECT_EQ(slot->GetRandomFossilCenter(), slot->dinossaurSkeleton) << "nothing revealed: the skeleton";
    // The slot is not initialised again after this; the next calls must pick up the new bones from
    // the inventory by themselves.
    Reveal(1, {{"Skull", FossilRarity::POOR}, {"Tail", FossilRarity::AVERAGE}});
    // The choice is random, so it is drawn 20 times; a bone that is not revealed would be likely
    // to turn up in one of the draws.
    for (int i = 0; i < 20; ++i)
    {
        auto* centre = slot->GetRandomFossilCenter();
        ASSERT_NE(centre, nullptr);
        EXPECT_TRUE(centre->name() == "Skull" || centre->name() == "Tail") << centre->name();
    }

    // A bone placed with an effect: a pooled copy stands at the bone's middle.
    auto* effect = engine::GameObject::Create("PlaceEffect", nullptr);
    effect->SetActive(false);
    auto skull = inventory->GetOwnedFossils(false, true, 1, std::string_view("Skull")).front();
    auto* mesh = slot->MeshesOf("Skull").front();
    // Switched off first, so that switching it on with the effect is a real change of state.
    slot->ToggleFossil(*skull, false);
    slot->ToggleFossil(*skull, true, effect);
    EXPECT_EQ(mesh->sharedMaterial(), dino->MaterialOf(FossilRarity::POOR));
    // Called directly to have the spawned copy in hand, so its parent and its place can be
    // checked.
    auto* spawned = DinossaurSlot::ShowVfxAtFossil(*effect, *mesh);
    ASSERT_NE(spawned, nullptr);
    EXPECT_NE(spawned->parent(), &mesh->gameObject()) << "back under its pool";
    auto& bone = mesh->gameObject().transform();
    // The centre of the bounds is given in the mesh's own space, so it is turned by the bone's
    // rotation before the bone's position is added. Leaving the rotation out would put the effect
    // beside any bone that is turned.
    const auto expected = bone.position() + bone.rotation() * mesh->sharedMesh->bounds.center;
    const auto at = spawned->transform().position();
    EXPECT_NEAR(at.x, expected.x, 1e-3f);
    EXPECT_NEAR(at.y, expected.y, 1e-3f);
    EXPECT_NEAR(at.z, expected.z, 1e-3f);

    // Rewards waiting on the dinosaur's museum object: one sparkle, once the skeleton is complete (it has a rarity),
    // for its own name only; paid, it goes.
    slot->OnRewardUpdated(dino->dinossaurName);
    EXPECT_EQ(slot->CompletedVfx(), nullptr) << "incomplete: no rarity yet";
    // Skull and Tail were revealed above, so these three complete the five bones and the skeleton
    // gets its rarity.
    Reveal(1, {{"Spine", FossilRarity::POOR}, {"Forelimbs", FossilRarity::POOR}, {"Hindlimbs", FossilRarity::POOR}});
    slot->OnRewardUpdated("Allosaurus");
    EXPECT_EQ(slot->CompletedVfx(), nullptr);
    slot->OnRewardUpdated(dino->dinossaurName);
    auto* sparkle = slot->CompletedVfx();
    ASSERT_NE(sparkle, nullptr);
    // A second update for the same dinosaur must keep the sparkle already there; the same pointer
    // proves that no other took its place.
    slot->OnRewardUpdated(dino->dinossaurName);
    EXPECT_EQ(slot->CompletedVfx(), sparkle);
    EXPECT_EQ(sparkle->parent(), object);
    slot->OnRewardDeleted(dino->dinossaurName);
    EXPECT_EQ(slot->CompletedVfx(), nullptr);
}

// Here the slot is never told directly: each change goes through the reward store, and the slot
// has to hear of it by itself.
TEST_F(CollectionScreensTest, TheSlotsSparkleFollowsTheMuseumsRewardStore)
{
    auto rewards = GameServices::GetService<Cretavale::Museum::IMuseumObjectRewardPersistence>();
    ASSERT_TRUE(rewards);
    auto dino = Cretavale::Catalogue::DinossaurFossilManager::Instance()->GetDino(1);
    // The skeleton is completed first, because an incomplete one shows no sparkle whatever the
    // store holds. Completeness alone is not enough either, as the check after Init shows.
    Reveal(1, {{"Skull", FossilRarity::POOR},
               {"Tail", FossilRarity::POOR},
               {"Spine", FossilRarity::POOR},
               {"Forelimbs", FossilRarity::POOR},
               {"Hindlimbs", FossilRarity::POOR}});
    auto* object = engine::GameObject::Create("Slot", nullptr);
    auto* slot = object->AddComponent<DinossaurSlot>();
    slot->Init(dino);
    EXPECT_EQ(slot->CompletedVfx(), nullptr);

    // A reward stored for another object leaves it; one for its dinosaur brings the sparkle, the payment takes it.
    rewards->AddRewardToObject("Allosaurus", "XP", "NewFossil", 5);
    EXPECT_EQ(slot->CompletedVfx(), nullptr);
    rewards->AddRewardToObject(dino->dinossaurName, "HARD", "NewFossil", 5);
    EXPECT_NE(slot->CompletedVfx(), nullptr) << "the store told the slot";
    rewards->DeleteObjectRewards(dino->dinossaurName);
    EXPECT_EQ(slot->CompletedVfx(), nullptr);

    // A slot made while a reward waits shows it at once; a hidden slot does not listen.
    rewards->AddRewardToObject(dino->dinossaurName, "XP", "NewFossil", 3);
    auto* later = engine::GameObject::Create("LaterSlot", nullptr)->AddComponent<DinossaurSlot>();
    later->Init(dino);
    EXPECT_NE(later->CompletedVfx(), nullptr);
    // Both slots show the sparkle at this point. After the deletion the visible one loses it,
    // while the hidden one keeps its old state because the news did not reach it.
    later->gameObject().SetActive(false);
    rewards->DeleteObjectRewards(dino->dinossaurName);
    EXPECT_NE(later->CompletedVfx(), nullptr) << "hidden: not told";
    EXPECT_EQ(slot->CompletedVfx(), nullptr);
}

} // namespace
