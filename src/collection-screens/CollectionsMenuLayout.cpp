// How the collections menu, its cards and the reward room look: built in code, every widget named.
#include "collection-screens/CollectionsMenu.h"
#include "collection-screens/Dinopedia.h"
#include "collection-screens/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "localization/LocalizationUtils.h"
#include "popups/PopupLook.h"

namespace Cretavale::CollectionScreens
{

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;
using namespace PopupLook;

namespace
{

// Puts the button on the image's own object and makes that image its target graphic, so the full
// `size` of the card is the press area. Callers take `button->gameObject()` as the card's root and
// add their component there, which keeps button, background and card behaviour on one object.
engine::ui::Button* CardButton(GameObject& parent, const std::string& name, Vector2 size, Color color)
{
    auto* image = UiBuilder::CreateImage(parent, name, size, color);
    auto* button = image->gameObject().AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(image);
    return button;
}

// Builds two alternative contents as siblings under the card's root: the "Collection" group and
// the "ComingSoon" label. As built, the collection group is on and the label is off. Whether the
// card is locked is not decided here; `Init` and `SetComingSoon` choose what shows through the
// pointers filled in below.
CollectionCard* BuildCollectionCard(GameObject& parent)
{
    auto* button = CardButton(parent, "CollectionCard", {460, 400}, CardPaper);
    auto& object = button->gameObject();
    auto* card = object.AddComponent<CollectionCard>();
    card->button = button;
    auto* root = UiBuilder::CreateRect(object, "Collection", {460, 400});
    card->collectionRootGroup = &root->gameObject();
    auto& r = root->gameObject();
    card->collectionImage = UiBuilder::CreateImage(r, "Icon", {200, 200}, Color::White(), nullptr, {0, 70});
    // Leaves presses to the card's own image beneath. The shade further down is set the same way
    // because it spans the full 460 by 400 card.
    card->collectionImage->SetRaycastTarget(false);
    card->collectionNameText = CreateKeyLabel(r, "Name", 34, {440, 60}, {0, -70}, Ink);
    // The count and its bar share one group so they can be hidden together. Inside it the bar is
    // centred at -60 and 280 wide, covering -200 to 80, and the text is centred at 160 and 120
    // wide, covering 100 to 220. That leaves a gap of 20, so widening either one makes them
    // collide.
    auto* count = UiBuilder::CreateRect(r, "Count", {440, 60}, {0, -150});
    card->collectedItemsCountGroup = &count->gameObject();
    card->progressionText = CreateLabel(count->gameObject(), "Progress", "", 32, {120, 60}, {160, 0}, Ink);
    auto* barBack = UiBuilder::CreateImage(count->gameObject(), "Bar", {280, 26}, {0.5f, 0.45f, 0.4f, 1}, nullptr,
                                           {-60, 0});
    // A child of the bar's background with the same size. As a horizontally filled image it shows
    // progress by its fill amount, so its size stays at 280 by 26 whatever the count is.
    card->progressBar = UiBuilder::CreateImage(barBack->gameObject(), "Fill", {280, 26}, Moss);
    card->progressBar->SetType(engine::ui::Image::Type::Filled);
    card->progressBar->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    // Order matters where later siblings draw on top: the shade follows the icon, name and count,
    // which it dims, and comes before the padlock and footer labels, which stay bright.
    auto* shade = UiBuilder::CreateImage(r, "LockedShade", {460, 400}, {0.1f, 0.08f, 0.06f, 0.55f});
    shade->SetRaycastTarget(false);
    card->lockedShaderGroup = &shade->gameObject();
    // The padlock label sits at y 70, where the icon is, and the locked footer at y -150, where
    // the count group is. Footer and count are alternatives, so switch them together when the
    // locked state changes.
    card->padlockIcon = &LocalizedLabel(r, "Padlock", TextKey("CollectionLocked"), 34, {440, 60}, {0, 70}, Paper)->gameObject();
    card->lockedFooter =
        &LocalizedLabel(r, "LockedFooter", TextKey("CollectionFindAnItem"), 28, {440, 60}, {0, -150}, Paper)->gameObject();
    // Attached to the card's root, not to the "Collection" group, so hiding that group leaves the
    // dot as it was; it has to be switched separately. At (200, 170) it lies 30 in from the card's
    // top right corner at (230, 200).
    card->alert = &CreateAlertDot(object, {200, 170})->gameObject();
    auto* soon = LocalizedLabel(object, "ComingSoon", TextKey("CollectionComingSoon"), 40, {440, 100}, {0, 0}, Clay);
    card->comingSoonRootGroup = &soon->gameObject();
    soon->gameObject().SetActive(false);
    return card;
}

// Lays the found and the not-found look over each other and hides neither itself;
// `CollectionItemCard::Init` receives the item and its record to choose between them. A card that
// is built without `Init` therefore has no settled state.
CollectionItemCard* BuildCollectionItemCard(GameObject& parent)
{
    auto* button = CardButton(parent, "CollectionItemCard", {460, 320}, CardPaper);
    auto& object = button->gameObject();
    auto* card = object.AddComponent<CollectionItemCard>();
    card->cardButton = button;
    card->itemIconImage = UiBuilder::CreateImage(object, "Icon", {170, 170}, Color::White(), nullptr, {0, 55});
    card->itemIconImage->SetRaycastTarget(false);
    card->itemNameText = CreateKeyLabel(object, "Name", 30, {440, 50}, {0, -65}, Ink);
    // Its children are placed relative to this group's centre at y 30, so their y of 60 is y 90 on
    // the card, within the icon's span of -30 to 140. The padlock and the expedition icon share
    // that spot and are meant as alternatives.
    auto* locked = UiBuilder::CreateRect(object, "Locked", {440, 200}, {0, 30});
    card->lockedTextGroup = &locked->gameObject();
    card->padlockIcon =
        &LocalizedLabel(locked->gameObject(), "Padlock", TextKey("CollectionLocked"), 30, {440, 50}, {0, 60}, Clay)
             ->gameObject();
    card->expeditionIcon = &UiBuilder::CreateImage(locked->gameObject(), "ExpeditionIcon", {60, 60},
                                                   {0.4f, 0.55f, 0.7f, 1}, nullptr, {0, 60})
                                ->gameObject();
    // Outside the "Locked" group, so hiding that group does not hide the hint. It covers y -160 to
    // -90, from the card's bottom edge up to where the name begins, which leaves no room for a
    // taller label.
    card->digsiteHintText = CreateLabel(object, "DigsiteHint", "", 26, {440, 70}, {0, -125}, Clay);
    card->alertGroup = &CreateAlertDot(object, {200, 130})->gameObject();
    return card;
}

// `alert` is a reference to the modal's pointer field, which this fills with the new dot's object.
// The dot is a child of the button and disappears with it. No press callback is passed in, so the
// caller must add its own listener to the returned button.
engine::ui::Button* TabButton(GameObject& parent, const std::string& name, const char* key, float x,
                              GameObject*& alert)
{
    auto* button = LocalizedButton(parent, name, key, Moss, nullptr, {480, 110}, {x, 0});
    alert = &CreateAlertDot(button->gameObject(), {220, 40})->gameObject();
    return button;
}

} // namespace

// Registers a builder and creates no widgets yet. The builder captures nothing, so each run makes
// its own tree and links only the components of that tree.
void RegisterCollectionsMenu()
{
    engine::Prefabs::Register(
        CollectionsMenuModal::Address,
        [](GameObject* parent)
        {
            auto* root = CreateRoot(parent, CollectionsMenuModal::Address);
            auto* modal = root->AddComponent<CollectionsMenuModal>();
            auto* back = UiBuilder::CreateImage(*root, "Menu", {1080, 1920}, ScreenBrown);
            auto& menu = back->gameObject();
            // Capturing the raw `modal` pointer relies on the button being a descendant of the
            // object that carries the modal. A button placed outside this tree could outlive it.
            LocalizedButton(menu, "CloseButton", TextKey("CollectionsMenuClose"), Clay, [modal] { modal->ClosePopup(); },
                            {200, 100}, {-420, 880});
            // The tabs are 480 wide and centred at -260 and 260, covering -500 to -20 and 20 to
            // 500 within a row that is 1040 wide.
            auto* tabs = UiBuilder::CreateRect(menu, "Tabs", {1040, 110}, {0, 760});
            auto* dinoTab = TabButton(tabs->gameObject(), "DinosaursTabButton", TextKey("CollectionsTabDinosaurs"), -260,
                                      modal->dinoScreenButtonAlert);
            dinoTab->onClick.AddListener([modal] { modal->ShowDinosaursTab(); });
            auto* itemsTab = TabButton(tabs->gameObject(), "CollectionItemsTabButton", TextKey("CollectionsTabItems"),
                                       260, modal->collectionItemsScreenButtonAlert);
            itemsTab->onClick.AddListener([modal] { modal->ShowCollectionItemsTab(); });
            modal->collectionItemsScreenButton = &itemsTab->gameObject();

            auto* dinopedia = BuildDinopediaScreen(menu, {1080, 1560}, {0, -120});
            modal->dinosaursScreen = &dinopedia->gameObject();

            // Same size and position as the dinosaur screen, so the two must not be active
            // together. The dinosaur screen is left on and this one starts off, which matches the
            // tab the menu opens on.
            auto* itemsScreen = UiBuilder::CreateRect(menu, "CollectionItemsScreen", {1080, 1560}, {0, -120});
            modal->collectionItemsScreen = &itemsScreen->gameObject();
            auto& items = itemsScreen->gameObject();
            // Hidden before the list component is added below. `CollectionsListScreen` rebuilds
            // its cards when enabled and needs its root and card builder by then; both are set
            // while this parent is still inactive.
            items.SetActive(false);

            auto* listRoot = UiBuilder::CreateRect(items, "CollectionsList", {1080, 1560});
            auto* list = listRoot->gameObject().AddComponent<CollectionsListScreen>();
            LocalizedLabel(listRoot->gameObject(), "Title", TextKey("CollectionsTitle"), 56, {900, 90}, {0, 720}, Amber);
            // The cell size repeats the 460 by 400 of `BuildCollectionCard`, so change both
            // together. Two columns and the gap take 460 + 20 + 460 = 940 of the 1000 available.
            list->cardsRootTransform =
                CreateScrollGrid(listRoot->gameObject(), "Cards", {1000, 1400}, {0, -60}, {460, 400}, {20, 20}, 2);
            list->collectionCardPrefab = &BuildCollectionCard;
            modal->collectionsListScreen = list;
            modal->collectionsRoot = &listRoot->gameObject();

            auto* detailRoot = UiBuilder::CreateRect(items, "CollectionItems", {1080, 1560});
            auto& detail = detailRoot->gameObject();
            // With the detail off and the list left on, the items tab first shows the list of
            // collections. The two fill the same area and take turns.
            detail.SetActive(false);
            auto* itemList = detail.AddComponent<CollectionItemsListScreen>();
            itemList->titleText = CreateKeyLabel(detail, "Title", 52, {700, 90}, {0, 720}, Amber);
            itemList->progressText = CreateLabel(detail, "Progress", "", 44, {200, 90}, {400, 720}, Paper);
            itemList->backButton = LocalizedButton(detail, "BackButton", TextKey("CollectionsBack"), Clay,
                                                   [itemList] { itemList->OnBackButtonPressed(); }, {200, 90},
                                                   {-420, 720});
            // The grid covers y -380 to 620, and the reward panel below covers -770 to -390, so
            // just 10 separates them. Making the grid taller means moving or shrinking the panel.
            itemList->cardsRoot = CreateScrollGrid(detail, "Cards", {1000, 1000}, {0, 120}, {460, 320}, {20, 20}, 2);
            itemList->cardPrefab = &BuildCollectionItemCard;
            modal->collectionItemsListScreen = itemList;

            auto* rewardBack =
                UiBuilder::CreateImage(detail, "CompletionReward", {1000, 380}, CardPaper, nullptr, {0, -580});
            auto& reward = rewardBack->gameObject();
            auto* holder = reward.AddComponent<CollectionCompletionRewardHolder>();
            holder->collectionMenuModal = modal;
            LocalizedLabel(reward, "Title", TextKey("CollectionRewardTitle"), 40, {900, 60}, {0, 150}, Ink);
            auto* rewards = UiBuilder::CreateRect(reward, "Rewards", {960, 100}, {0, 60});
            holder->rewardsRootGroup = &rewards->gameObject();
            const char* currencies[] = {"XP", "SOFT", "HARD", "RESEARCH"};
            // The bound must match the array's length. Rows are centred at -360, -120, 120 and
            // 360, and at 220 wide they span -470 to 470 inside the 960 group. A fifth would be
            // centred at 600, outside it, so adding a currency also means a new spacing.
            for (int i = 0; i < 4; ++i)
            {
                auto* row = UiBuilder::CreateRect(rewards->gameObject(), std::string(currencies[i]), {220, 100},
                                                  {-360.0f + 240.0f * static_cast<float>(i), 0});
                CreateLabel(row->gameObject(), "Currency", currencies[i], 26, {220, 40}, {0, 25}, Clay);
                auto* amount = CreateLabel(row->gameObject(), "Amount", "", 40, {220, 60}, {0, -20}, Ink);
                // The code is stored beside its widgets so that the holder can find the row for a
                // currency by its string.
                holder->currencyRows.push_back({currencies[i], &row->gameObject(), amount});
            }
            auto* decoration = UiBuilder::CreateRect(reward, "Decoration", {960, 100}, {0, -60});
            holder->decorationRewardRootGroup = &decoration->gameObject();
            LocalizedLabel(decoration->gameObject(), "Label", TextKey("CollectionRewardDecoration"), 34, {900, 60},
                           {0, 0}, Moss);
            // The button covers y -80 to 40, cutting into both the rewards row (10 to 110) and the
            // decoration row (-110 to -10), and the "Collected" label has the same centre. Button
            // and label both start hidden until the holder picks a state. No callback is given
            // here, since the holder keeps a listener of its own.
            holder->collectRewardButton = LocalizedButton(reward, "CollectButton", TextKey("CollectionRewardCollect"),
                                                          Moss, nullptr, {420, 120}, {0, -20});
            holder->collectRewardButton->gameObject().SetActive(false);
            auto* collected =
                LocalizedLabel(reward, "Collected", TextKey("CollectionRewardCollected"), 44, {900, 80}, {0, -20}, Moss);
            holder->collectedCollectionGroup = &collected->gameObject();
            collected->gameObject().SetActive(false);
            itemList->completionRewardHolder = holder;

            // Added to the detail screen last and at its full size, so it lies over the cards, the
            // back button and the reward panel. Its background is the button, which lets a press
            // on the dark area dismiss it. The tabs and the close button belong to the menu and
            // stay outside it.
            auto* overlayBack = UiBuilder::CreateImage(detail, "ItemDisplay", {1080, 1560}, {0, 0, 0, 0.8f});
            auto* overlayButton = overlayBack->gameObject().AddComponent<engine::ui::Button>();
            overlayButton->SetTargetGraphic(overlayBack);
            auto* overlay = overlayBack->gameObject().AddComponent<CollectionItemDisplay>();
            overlay->itemIconImage = UiBuilder::CreateImage(overlayBack->gameObject(), "Icon", {500, 500},
                                                            Color::White(), nullptr, {0, 100});
            overlay->itemNameText = CreateKeyLabel(overlayBack->gameObject(), "Name", 56, {1000, 100}, {0, -250}, Paper);
            // The listener holds a handle and checks what `Get()` returns, so a press does nothing
            // if the object is no longer there.
            engine::Handle<GameObject> overlayObject(&overlayBack->gameObject());
            overlayButton->onClick.AddListener(
                [overlayObject]
                {
                    if (auto* o = overlayObject.Get())
                        o->SetActive(false);
                });
            overlayBack->gameObject().SetActive(false);
            itemList->itemDisplayOverlay = overlay;
            return root;
        });
}

// The opener lives on the button's own object, so the listener's raw pointer to it shares the
// button's lifetime. The museum screen gets the opener back, not the button.
CollectionsModalButton* AddCollectionsButton(GameObject& museumScreen)
{
    auto* button = LocalizedButton(museumScreen, "CollectionsButton", TextKey("CollectionsButton"), Moss, nullptr,
                                   {300, 120}, {-370, 650});
    auto* opener = button->gameObject().AddComponent<CollectionsModalButton>();
    opener->button = button;
    opener->alertGroup = &CreateAlertDot(button->gameObject(), {135, 45})->gameObject();
    button->onClick.AddListener([opener] { opener->OpenModal(false); });
    return opener;
}

// The handler sits on a small object of its own beside the room. Hiding the room therefore does
// not disable the handler, which still has to wait for the player to place an object after the
// room's button is pressed.
CollectionRewardFlowHandler* AddCollectionRewardRoom(GameObject& canvas)
{
    auto* holder = UiBuilder::CreateRect(canvas, "CollectionRewardFlow", {10, 10});
    auto* handler = holder->gameObject().AddComponent<CollectionRewardFlowHandler>();
    auto* room = UiBuilder::CreateImage(canvas, "CollectionRewardRoom", {1080, 1920}, {0.05f, 0.04f, 0.03f, 0.9f});
    LocalizedLabel(room->gameObject(), "Title", TextKey("CollectionRewardRoomTitle"), 60, {1000, 120}, {0, 400}, Amber);
    handler->decorationNameText = CreateKeyLabel(room->gameObject(), "Decoration", 52, {1000, 100}, {0, 200}, Paper);
    LocalizedButton(room->gameObject(), "PlaceButton", TextKey("CollectionRewardPlace"), Moss,
                    [handler] { handler->OnRoomClosed(); }, {420, 130}, {0, -300});
    // Stays hidden until a reward flow needs it; left on, it would cover the museum with its 1080
    // by 1920 background.
    room->gameObject().SetActive(false);
    handler->collectionRewardRoom = &room->gameObject();
    return handler;
}

} // namespace Cretavale::CollectionScreens
