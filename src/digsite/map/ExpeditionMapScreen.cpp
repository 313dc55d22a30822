/*
 * Builds the expedition map screen in code and hooks it into the navigation bar.
 * AddExpeditionMapScreen creates the screen switched off, puts one pin per shipped digsite on the
 * map and gives the card strip an empty content. It then adds the canvas, hands it both scroll
 * views, two sounds and MakeCard as its card factory, and has BuildPopup attach the details popup.
 * Cards and popup get their objects and click handlers here, while names and prices stay blank
 * until other code fills them. The canvas must exist before BuildPopup runs, because the popup is
 * stored in it.
 */
#include "digsite/map/ExpeditionCanvas.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/RectMask2D.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "localization/LocalizationUtils.h"
#include "popups/PopupLook.h"
#include "widgets/GenericWidgets.h"
#include "widgets/navigation/Navigation.h"

namespace Cretavale::Expedition
{

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;
using namespace PopupLook;

namespace
{
const Color MapBack{0.55f, 0.68f, 0.50f, 1};
const Color Sea{0.36f, 0.55f, 0.70f, 1};
const Color CardBack{0.30f, 0.23f, 0.16f, 1};
const Color Unknown{0.35f, 0.33f, 0.30f, 1};
const Color Incomplete{0.62f, 0.45f, 0.25f, 1};
const Color Complete{0.33f, 0.52f, 0.30f, 1};
const Color Perfect{0.85f, 0.70f, 0.20f, 1};
// Sizes both the cell grid of a card and the row list of the popup. Raising it needs a new layout
// in MakeCard: a seventh cell (i = 6) would get x = -100 and y = -140, the very spot of cell 3.
constexpr int CellsPerCard = 6; // the most dinosaurs a digsite has
constexpr float MapPitch = 520;

// Returns the game object rather than the image, because the fields it fills hold objects that can
// be switched on and off as a whole. It takes no position, so a caller that wants one sets it
// afterwards.
GameObject* StateBackground(GameObject& parent, const char* name, Vector2 size, Color color)
{
    return &UiBuilder::CreateImage(parent, name, size, color)->gameObject();
}

// Builds one card under the given content and returns it with its parts linked. It gets no digsite
// data, so the title, price and required level start as empty texts.
ExpeditionCard* MakeCard(GameObject& content)
{
    auto* face = UiBuilder::CreateImage(content, "ExpeditionCard", {270, 380}, CardBack);
    GameObject& root = face->gameObject();
    auto* card = root.AddComponent<ExpeditionCard>();
    // The click handler holds a handle instead of the raw pointer, so a press that comes after the
    // card is gone finds null and does nothing.
    engine::Handle<ExpeditionCard> handle(card);
    auto* button = root.AddComponent<engine::ui::Button>();
    button->onClick.AddListener(card,
                                [handle]
                                {
                                    if (auto* c = handle.Get())
                                        c->OnCardPressed();
                                });
    card->titleText = CreateLabel(root, "Title", "", 34, {250, 90}, {0, 130}, Paper);
    card->priceText = CreateLabel(root, "Price", "", 40, {250, 60}, {0, 40}, Amber);
    for (int i = 0; i < CellsPerCard; ++i)
    {
        // Three columns, two rows: cell 4 gives 4 % 3 = 1, so x = 0, and y = -140. Cells are 80 x
        // 70, which leaves 20 between columns and 10 between rows.
        const float x = -100 + static_cast<float>(i % 3) * 100;
        const float y = i < 3 ? -60 : -140;
        auto* cellRoot = UiBuilder::CreateRect(root, "Cell" + std::to_string(i), {80, 70}, {x, y});
        auto* cell = cellRoot->gameObject().AddComponent<ExpeditionDetailsFossilInfoCard>();
        // The four state backgrounds have the same size and share one spot, so the state a cell
        // shows depends on which of them is active. None is switched off here.
        cell->unknownIconBackground = StateBackground(cellRoot->gameObject(), "Unknown", {80, 70}, Unknown);
        cell->incompleteIconBackground = StateBackground(cellRoot->gameObject(), "Incomplete", {80, 70}, Incomplete);
        cell->completeIconBackground = StateBackground(cellRoot->gameObject(), "Complete", {80, 70}, Complete);
        cell->perfectIconBackground = StateBackground(cellRoot->gameObject(), "Perfect", {80, 70}, Perfect);
        cell->fossilHeadImage = StateBackground(cellRoot->gameObject(), "Head", {44, 44}, Paper);
        card->fossilInfoCellList.push_back(cell);
    }
    auto* download = UiBuilder::CreateImage(root, "DownloadNeeded", {250, 56}, {0.12f, 0.10f, 0.08f, 0.85f}, nullptr,
                                            {0, 175});
    LocalizedLabel(download->gameObject(), "Label", TextKey("ExpeditionDownloadNeededLocaleKey"), 28, {240, 50},
                   {0, 0}, Amber);
    // The label is a child of this image, so switching the group takes the text along. It starts
    // hidden, unlike the lock cover below, which is left on.
    card->downloadGroup = &download->gameObject();
    card->downloadGroup->SetActive(false);
    // Covers the full 270 x 380 face. The padlock and the required level are its children, so
    // lockedGroup alone shows or hides all three.
    auto* locked = UiBuilder::CreateImage(root, "Locked", {270, 380}, {0, 0, 0, 0.7f});
    card->lockedGroup = &locked->gameObject();
    LocalizedLabel(locked->gameObject(), "Padlock", TextKey("NavLocked"), 36, {250, 60}, {0, 40}, Amber);
    card->levelRequiredText = CreateLabel(locked->gameObject(), "LevelRequired", "", 34, {250, 60}, {0, -30}, Paper);
    return card;
}

// Builds the details popup as a child of the screen, hidden, and stores it in the canvas. The
// fixed rows are made once and reused for whichever digsite is shown, so the popup needs no
// building when it opens.
ExpeditionDetailsPopup* BuildPopup(GameObject& screen, ExpeditionCanvas& canvas)
{
    GameObject* root = CreateRoot(&screen, "ExpeditionDetailsPopup");
    GameObject& card = CreateCard(*root, {940, 1300});
    auto* popup = root->AddComponent<ExpeditionDetailsPopup>();
    popup->popupRoot = root;
    popup->expeditionNameText = CreateLabel(card, "Name", "", 60, {880, 100}, {0, 560});
    popup->expeditionCostText = CreateLabel(card, "Cost", "", 48, {880, 70}, {0, 470}, Clay);
    LocalizedLabel(card, "DinosCaption", TextKey("ExpeditionDetailsDinosLocaleKey"), 36, {880, 60}, {0, 400});
    for (int i = 0; i < CellsPerCard; ++i)
    {
        // Rows step down by 110 for a height of 100: y runs from 310 for row 0 to -240 for row 5,
        // which keeps the last one above the enter button at -420.
        auto* rowRoot = UiBuilder::CreateRect(card, "DinoRow" + std::to_string(i), {860, 100},
                                              {0, 310 - static_cast<float>(i) * 110});
        GameObject& row = rowRoot->gameObject();
        auto* info = row.AddComponent<ExpeditionDetailsFossilInfo>();
        info->unknownGroup = StateBackground(row, "Unknown", {860, 100}, Unknown);
        info->incompleteGroup = StateBackground(row, "Incomplete", {860, 100}, Incomplete);
        info->completeGroup = StateBackground(row, "Complete", {860, 100}, Complete);
        info->perfectGroup = StateBackground(row, "Perfect", {860, 100}, Perfect);
        info->fossilHeadImage = StateBackground(row, "Head", {70, 70}, Paper);
        // Moves the head to the left end of the row, since StateBackground places it without an
        // offset. At 70 wide it spans -415 to -345, clear of the name, which starts at -310.
        info->fossilHeadImage->GetComponent<engine::ui::RectTransform>()->anchoredPosition = Vector2{-380, 0};
        info->fossilNameText = CreateLabel(row, "Name", "", 40, {420, 80}, {-100, 0}, Paper);
        auto* track = UiBuilder::CreateImage(row, "ProgressTrack", {260, 24}, {0.15f, 0.12f, 0.1f, 1}, nullptr, {260, 0});
        auto* fill = UiBuilder::CreateImage(track->gameObject(), "ProgressBar", {260, 24}, Paper);
        auto* fillRect = fill->rectTransform();
        // Anchor and pivot both sit at the middle of the track's left edge, so a change of the
        // bar's width or horizontal scale keeps the left end fixed and moves only the right one.
        // At 260 wide the bar fills its track.
        fillRect->anchorMin = fillRect->anchorMax = Vector2{0, 0.5f};
        fillRect->pivot = Vector2{0, 0.5f};
        fillRect->anchoredPosition = Vector2{0, 0};
        info->progressBar = &fill->gameObject();
        popup->fossilInfoCellList.push_back(info);
    }
    // Both buttons share this handle and do nothing once the popup is gone. Only the enter button
    // is kept in a field, so the popup can reach it later; the close button needs nothing but its
    // handler.
    engine::Handle<ExpeditionDetailsPopup> handle(popup);
    popup->enterButton = LocalizedButton(card, "EnterButton", TextKey("ExpeditionEnterLocaleKey"), Moss,
                                         [handle]
                                         {
                                             if (auto* p = handle.Get())
                                                 p->OnEnterPressed();
                                         },
                                         {700, 130}, {0, -420});
    LocalizedButton(card, "CloseButton", TextKey("ExpeditionDetailsCloseLocaleKey"), Clay,
                    [handle]
                    {
                        if (auto* p = handle.Get())
                            p->Hide();
                    },
                    {700, 110}, {0, -570});
    root->SetActive(false);
    canvas.expeditionDetailsPopup = popup;
    return popup;
}
} // namespace

// Returns the new canvas. The screen is made under the given parent and entered in the bar's
// EXPEDITION slot, so that slot of both bar arrays must exist.
ExpeditionCanvas* AddExpeditionMapScreen(Widgets::NavigationBar& bar, GameObject& screens)
{
    auto* back = UiBuilder::CreateImage(screens, "ExpeditionScreen", {1080, 1640}, Sea);
    GameObject& screen = back->gameObject();
    screen.SetActive(false); // the bar shows it
    LocalizedLabel(screen, "Title", TextKey("ExpeditionMapTitleLocaleKey"), 72, {1000, 110}, {0, 740}, Paper);

    // The map: a wide land with a marker per digsite, scrolled to the focused one.
    auto* mapViewport = UiBuilder::CreateRect(screen, "Map", {1080, 900}, {0, 200});
    mapViewport->gameObject().AddComponent<engine::ui::RectMask2D>();
    auto* mapScroll = mapViewport->gameObject().AddComponent<engine::ui::ScrollRect>();
    mapScroll->vertical = false;
    mapScroll->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
    mapScroll->viewport = mapViewport;
    const auto digsites = ExpeditionConfig::Shipped();
    // One pitch more than there are digsites: 4 of them give 5 * 520 = 2600. The extra pitch is
    // room at the ends, and an empty list still gives a land of 520 rather than 0.
    const float mapWidth = static_cast<float>(digsites.size() + 1) * MapPitch;
    auto* land = UiBuilder::CreateImage(mapViewport->gameObject(), "Land", {mapWidth, 820}, MapBack);
    mapScroll->content = land->rectTransform();
    for (size_t i = 0; i < digsites.size(); ++i)
    {
        // Uses the same count and pitch as the land's width; change them together or the pins no
        // longer fit the land.
        const float x = Widgets::CardStripX(static_cast<int>(i), static_cast<int>(digsites.size()), MapPitch);
        // Neighbouring pins alternate above and below the middle line, so the row reads as a
        // zigzag.
        const float y = i % 2 == 0 ? 120.0f : -120.0f;
        auto* pin = UiBuilder::CreateImage(land->gameObject(), "Site" + std::to_string(digsites[i].expeditionId),
                                           {90, 90}, Color::White(), nullptr, {x, y});
        auto* site = pin->gameObject().AddComponent<ExpeditionDigsiteLocation>();
        site->expeditionId = digsites[i].expeditionId;
        site->digsiteLocationImage = pin;
        // The ring is a child of its pin, so it follows the pin's place on the land, and it starts
        // hidden. At 150 against 90 it stands out 30 on every side.
        auto* ring = UiBuilder::CreateImage(pin->gameObject(), "Highlight", {150, 150}, {1, 1, 1, 0.35f});
        site->animatedGroup = &ring->gameObject();
        site->animatedGroup->SetActive(false);
    }

    // The strip of cards under the map.
    auto* stripViewport = UiBuilder::CreateImage(screen, "CardStrip", {1080, 460}, {0.12f, 0.10f, 0.08f, 0.6f},
                                                 nullptr, {0, -470});
    stripViewport->gameObject().AddComponent<engine::ui::RectMask2D>(); // cards off the strip take no click
    auto* listScroll = stripViewport->gameObject().AddComponent<engine::ui::ScrollRect>();
    listScroll->vertical = false;
    listScroll->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
    listScroll->viewport = stripViewport->rectTransform();
    // Starts without cards. Cards of 380 are taller than this 300 content, but clipping is done by
    // the 460 high strip, so they are not cut at the content's edge.
    listScroll->content = UiBuilder::CreateRect(stripViewport->gameObject(), "Content", {1080, 300});

    auto* canvas = screen.AddComponent<ExpeditionCanvas>();
    canvas->mapScroll = mapScroll;
    canvas->listScroll = listScroll;
    // Passed as a function, so the canvas can make cards without knowing how they are laid out.
    canvas->expeditionCard = &MakeCard;
    canvas->enterMapClip = engine::audio::Audio::LoadClip("Audio/OpenModal");
    canvas->unlockDigsiteAudioClip = engine::audio::Audio::LoadClip("Audio/CollectFossil");
    BuildPopup(screen, *canvas);

    // A plain pointer, not a handle as in the popup: the bar has to outlive this button.
    Widgets::NavigationBar* barPtr = &bar;
    LocalizedButton(screen, "MapBackButton", TextKey("ExpeditionMapBackLocaleKey"), Clay,
                    [barPtr] { barPtr->ToggleScreen(Widgets::PanelType::MUSEUM); }, {240, 100}, {-400, 740});

    // The screen is entered before its tab is unlocked, so an unlocked tab already has something
    // to show.
    bar.screens[static_cast<size_t>(Widgets::PanelType::EXPEDITION)] = &screen;
    bar.UnlockTab(Widgets::PanelType::EXPEDITION);
    // A bar without a toggle for this tab gets no alert dot; the screen itself is registered all
    // the same.
    if (auto* tab = bar.toggles[static_cast<size_t>(Widgets::PanelType::EXPEDITION)])
    {
        auto* dot = UiBuilder::CreateImage(tab->gameObject(), "NewDigsiteAlert", {36, 36}, {0.85f, 0.15f, 0.1f, 1},
                                           nullptr, {80, 55});
        // The alert component sits on its own tiny object beside the dot. Were it on the dot,
        // hiding the dot would also switch off the object that carries the component.
        auto* holder = UiBuilder::CreateRect(tab->gameObject(), "NewDigsiteAlertHolder", {1, 1});
        auto* alert = holder->gameObject().AddComponent<NewDigsiteAlert>();
        alert->alertIcon = &dot->gameObject();
    }
    return canvas;
}

} // namespace Cretavale::Expedition
