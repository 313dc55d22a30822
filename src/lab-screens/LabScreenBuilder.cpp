/*
 * Builds the lab screen's object tree in one pass and hands it to the navigation bar. The widgets
 * that change at run time are stored in the fields of a LabPanel, which does the work behind them;
 * the code here only creates, places and connects. Clicks and the advertisement's result go back
 * to that panel through a handle. Two dialogues, the hurry and the instant reveal, are built
 * hidden inside the screen. Registration with the bar comes last, when the panel's fields have
 * been filled.
 */
#include "ads/button/RewardedAdButton.h"
#include "economy/game-credits/CreditsNames.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "lab-screens/LabPanel.h"
#include "localization/LocalizationUtils.h"
#include "popups/PopupLook.h"
#include "widgets/GenericWidgets.h"
#include "widgets/navigation/Navigation.h"

namespace Cretavale::LabScreens
{

using engine::Color;
using engine::GameObject;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;
using namespace PopupLook;

namespace
{
const Color LabBack{0.17f, 0.21f, 0.20f, 1};
const Color Banner{0.24f, 0.30f, 0.28f, 1};

// Makes a black layer at 65% opacity, so the screen stays faintly visible behind it, and hides it.
// A dialogue's whole content is built beneath the returned object, so one SetActive call on it
// shows or hides everything.
GameObject& Overlay(GameObject& parent, const char* name)
{
    auto* overlay = UiBuilder::CreatePanel(parent, name, {0, 0, 0, 0.65f});
    overlay->gameObject().SetActive(false);
    return overlay->gameObject();
}
} // namespace

// Both of the bar's arrays must have a slot for LAB, as neither index is checked. Call it once per
// bar: another call would build a second screen and replace the first in the bar's slot.
LabPanel* AddLabScreen(Widgets::NavigationBar& bar, GameObject& screens)
{
    auto* screenImage = UiBuilder::CreateImage(screens, "LabScreen", {1080, 1640}, LabBack);
    GameObject& screen = screenImage->gameObject();
    // Done before the panel is added, so that the panel is not enabled while the fields filled
    // below are still null.
    screen.SetActive(false); // the bar shows it
    auto* panel = screen.AddComponent<LabPanel>();
    // The callbacks capture this handle instead of the raw pointer and test Get() on every call,
    // so a click that arrives after the panel is gone does nothing.
    engine::Handle<LabPanel> handle(panel);

    LocalizedLabel(screen, "Title", TextKey("LabTitleLocaleKey"), 72, {1000, 110}, {0, 740}, Amber);

    // The banner: the scientist and the free and total scientists.
    auto* banner = UiBuilder::CreateImage(screen, "Banner", {1040, 150}, Banner, nullptr, {0, 600});
    auto* scientist = UiBuilder::CreateImage(banner->gameObject(), "Scientist", {110, 130}, {0.85f, 0.85f, 0.80f, 1},
                                             nullptr, {-440, 0});
    panel->scientistImage = &scientist->gameObject();
    LocalizedLabel(banner->gameObject(), "ScientistsLabel", TextKey("LabScientistsLocaleKey"), 36, {420, 60},
                   {-160, 30}, Paper);
    // Figures use plain labels because their text is a value, not a localization key; "0" stands
    // there until the panel writes the real number.
    panel->currentScientistsAmountText = CreateLabel(banner->gameObject(), "Current", "0", 48, {120, 70}, {-230, -35}, Paper);
    CreateLabel(banner->gameObject(), "Slash", "/", 48, {40, 70}, {-160, -35}, Paper);
    panel->maxScientistsAmountText = CreateLabel(banner->gameObject(), "Max", "0", 48, {120, 70}, {-90, -35}, Paper);

    // The hurry button, with the hurries left or the time until they come back.
    panel->videoAdHurryButton = LocalizedButton(banner->gameObject(), "HurryButton", TextKey("LabHurryButtonLocaleKey"),
                                                Moss, [handle] { if (auto* p = handle.Get()) p->OnHurryLabButtonPressed(); },
                                                {300, 100}, {300, 15});
    // This label and the next share one position and size, so they are alternatives: with text in
    // both, they would overprint.
    panel->videoAdsLeftText = CreateLabel(banner->gameObject(), "AdsLeft", "", 30, {300, 40}, {300, -55}, Paper);
    panel->timeToRefreshText = CreateLabel(banner->gameObject(), "TimeToRefresh", "", 30, {300, 40}, {300, -55}, Amber);

    // The cards: three to a row, under the banner.
    auto* content = UiBuilder::CreateRect(screen, "Content", {LabPanel::ContentWidth, 1300}, {0, -120});
    // Anchors and pivot sit at the top centre, so a change of height moves the bottom edge and
    // leaves the first row in place. The position is set again afterwards because it is measured
    // from these anchors.
    content->anchorMin = {0.5f, 1};
    content->anchorMax = {0.5f, 1};
    content->pivot = {0.5f, 1};
    content->anchoredPosition = {0, -300};
    panel->contentSize = &content->gameObject();
    auto* grid = UiBuilder::CreateRect(content->gameObject(), "AnalysisGrid", {1050, 1300});
    grid->anchorMin = {0.5f, 1};
    grid->anchorMax = {0.5f, 1};
    grid->pivot = {0.5f, 1};
    grid->anchoredPosition = {0, -panel->gridTopInset};
    auto* layout = grid->gameObject().AddComponent<engine::ui::GridLayoutGroup>();
    // The cell geometry is read once, here; changing the panel's fields later does not reach the
    // layout. Three cells and two gaps take 3 * 330 + 2 * 20 = 1030, which fits the grid's width
    // of 1050.
    layout->cellSize = panel->cellSize;
    layout->spacing = panel->cellSpacing;
    layout->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    // Shares its constant with RowsFor, so the grid and the row count agree: 7 cards give (7 + 2)
    // / 3 = 3 rows.
    layout->constraintCount = LabPanel::Columns;
    // The first child is the grid's header slot; cards take positions 1, 2, 3, ...
    UiBuilder::CreateRect(grid->gameObject(), "Header", {0, 0})->gameObject().SetActive(false);
    panel->analysisGrid = &grid->gameObject();

    auto* empty = LocalizedLabel(screen, "EmptyState", TextKey("LabEmptyLocaleKey"), 44, {900, 200}, {0, 0}, Paper);
    panel->labEmptyStateObject = &empty->gameObject();

    // The hurry group: what the advertisement gives, the advertisement and cancel.
    GameObject& hurry = Overlay(screen, "HurryGroup");
    GameObject& hurryCard = CreateCard(hurry, {900, 700});
    LocalizedLabel(hurryCard, "Title", TextKey("LabHurryTitleLocaleKey"), 56, {840, 90}, {0, 270});
    panel->hurryLabText = CreateLabel(hurryCard, "Description", "", 38, {820, 180}, {0, 140});
    auto* ad = CreateRewardedAdButton(hurryCard, RewardedAdContext::HURRY_LAB, Trinkets::TrinketType::TIME, {0, -60},
                                      {640, 160});
    // The flag is passed on as it comes, so an advertisement that was not finished also reaches
    // the panel, which decides what follows.
    ad->onVideoAdWatched.AddListener([handle](bool watched) { if (auto* p = handle.Get()) p->OnVideoAdWatched(watched); });
    panel->rewardedAdButton = ad;
    panel->videoAdHurryGroupAcceptButton = &ad->gameObject();
    // Takes the same place and size as the advertisement button and starts hidden. The panel holds
    // both objects, so it can swap one for the other; only one should be active at a time.
    auto* freeHurry = LocalizedButton(hurryCard, "FreeHurryButton", TextKey("LabHurryFreeLocaleKey"), Moss,
                                      [handle] { if (auto* p = handle.Get()) p->HurryLabForFree(); }, {640, 160}, {0, -60});
    freeHurry->gameObject().SetActive(false);
    panel->freeVideoAdHurryGroupAcceptButton = &freeHurry->gameObject();
    auto* disabled = LocalizedLabel(hurryCard, "NoAnalysis", TextKey("LabHurryNothingLocaleKey"), 30, {820, 60},
                                    {0, -170}, Clay);
    panel->disabledWatchAdMessage = &disabled->gameObject();
    LocalizedButton(hurryCard, "CancelButton", TextKey("LabCancelLocaleKey"), Clay,
                    [handle] { if (auto* p = handle.Get()) p->OnCancelVideoAdHurryButtonPressed(); }, {300, 100},
                    {0, -280});
    panel->videoAdHurryGroup = &hurry;

    // The instant reveal: the crate, the price, confirm and cancel.
    GameObject& instant = Overlay(screen, "InstantRevealPopup");
    GameObject& instantCard = CreateCard(instant, {900, 700});
    LocalizedLabel(instantCard, "Title", TextKey("LabInstantRevealTitleLocaleKey"), 52, {840, 90}, {0, 270});
    // White is the neutral tint: the crate's own colour can be set later without being darkened by
    // this one.
    panel->instantRevealPopupCrateImage =
        UiBuilder::CreateImage(instantCard, "Crate", {220, 180}, Color::White(), nullptr, {0, 100});
    auto* price = UiBuilder::CreateImage(instantCard, "Price", {260, 90}, Ink, nullptr, {0, -60});
    auto* modal = price->gameObject().AddComponent<Widgets::CurrencyModal>();
    modal->currencyImage = UiBuilder::CreateImage(price->gameObject(), "Icon", {60, 60}, Color::White(), nullptr, {-80, 0});
    modal->currencyText = CreateLabel(price->gameObject(), "Amount", "", 44, {160, 80}, {30, 0}, Paper);
    panel->currencyModal = modal;
    LocalizedButton(instantCard, "ConfirmButton", TextKey("LabConfirmLocaleKey"), Moss,
                    [handle] { if (auto* p = handle.Get()) p->OnCollectableInstantRevealConfirmButtonPressed(); },
                    {300, 110}, {-170, -230});
    LocalizedButton(instantCard, "CancelButton", TextKey("LabCancelLocaleKey"), Clay,
                    [handle] { if (auto* p = handle.Get()) p->OnCollectableInstantRevealCancelButtonPressed(); },
                    {300, 110}, {170, -230});
    panel->collectableInstantRevealPopup = &instant;

    // The bar's lab badges re-check after every refresh.
    if (auto* tab = bar.toggles[static_cast<size_t>(Widgets::PanelType::LAB)])
        for (auto* child : tab->gameObject().Children())
            if (child->name() == "AlertDot")
                panel->fossilAlert = child;

    // The slot is filled before the tab is unlocked, so the tab never opens without a screen
    // behind it.
    bar.screens[static_cast<size_t>(Widgets::PanelType::LAB)] = &screen;
    bar.UnlockTab(Widgets::PanelType::LAB);
    return panel;
}

} // namespace Cretavale::LabScreens
