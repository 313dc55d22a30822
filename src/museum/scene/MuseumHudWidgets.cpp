/*
 * Keeps the museum's HUD in step with the game's state: plain numbers and flags decide what to
 * show, and the widgets apply the result to their objects. The free functions and the static Of,
 * Fill and Text methods hold those rules and touch no widget. The behaviours subscribe to events
 * when enabled, drop the subscriptions when disabled, and in Refresh reread the services and
 * models instead of adding up changes. Edit mode and the navigation tab are kept in fields between
 * events, so their current value is read once before the subscription is made.
 */
#include "museum/scene/MuseumHudWidgets.h"

#include "collection/pedestals/MuseumEditMode.h"
#include "engine/core/GameObject.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "framework/GameServices.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumGridModel.h"
#include "museum/rooms/MuseumRoomController.h"
#include "museum/rooms/MuseumRoomModel.h"
#include "museum/scene/MuseumController.h"
#include "progression/levels/ExperienceManager.h"
#include "widgets/WidgetTexts.h"
#include "widgets/navigation/Navigation.h"

#include <algorithm>
#include <cmath>

namespace Cretavale::Museum
{

using ServiceLocator::GameServices;

namespace
{
// Null objects are skipped, so a widget works with some of its parts left unset.
void Show(engine::GameObject* object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

const engine::Color CompleteTextColor{0.55f, 0.9f, 0.45f, 1};
const engine::Color IncompleteTextColor{1, 1, 1, 1};
} // namespace

// The first argument says whether the next room can be bought now. Edit mode hides the offer but
// not the bottom text: Of(true, false, true) leaves the counters alone, while Of(false, false,
// true) shows the bottom text with the tip, and the counters. The values follow the struct's field
// order, so reordering those fields would change their meaning here.
MuseumUpgradeHudState MuseumUpgradeHudState::Of(bool a, bool b, bool m)
{
    return {a && !m, b || !a, !a && !b, b, m};
}

// The bounds are tested in rising order, so an upper limit is enough for each: level 3 fails the
// first test and passes the second, giving Soft. Level 0 or below gives Empty.
MuseumAmbience MuseumAmbienceForLevel(int level)
{
    if (level <= 2)
        return MuseumAmbience::Empty;
    if (level <= 4)
        return MuseumAmbience::Soft;
    if (level <= 6)
        return MuseumAmbience::Medium;
    return MuseumAmbience::Full;
}

const char* MuseumAmbienceClipPath(MuseumAmbience ambience)
{
    switch (ambience)
    {
    case MuseumAmbience::Empty:
        return "Audio/MuseumAmbienceEmpty";
    case MuseumAmbience::Soft:
        return "Audio/MuseumAmbienceSoft";
    case MuseumAmbience::Medium:
        return "Audio/MuseumAmbienceMedium";
    case MuseumAmbience::Full:
        // Full leaves the switch for the return after it, which also serves a value outside the
        // enumeration.
        break;
    }
    return "Audio/MuseumAmbienceFull";
}

// The order of the tests is the priority. With the apology and the rooms' gift both pending, the
// apology is returned; nothing is cleared here, so the gift can be picked by a later call.
MuseumNoveltyMessage PickMuseumNoveltyMessage(bool onboardingFinished, bool carpetRefundPending, bool apologyPending,
                                              bool newRoomsGiftPending)
{
    if (!onboardingFinished)
        return MuseumNoveltyMessage::None;
    if (carpetRefundPending)
        return MuseumNoveltyMessage::CarpetRefund;
    if (apologyPending)
        return MuseumNoveltyMessage::Apology;
    if (newRoomsGiftPending)
        return MuseumNoveltyMessage::NewRoomsGift;
    return MuseumNoveltyMessage::None;
}

std::vector<std::string> StashReminderLines(bool editMode, bool onboardingFinished, bool dinosaurInStash,
                                            bool rewardedDinosaurCannotBePlaced)
{
    if (!editMode || !onboardingFinished || !dinosaurInStash)
        return {};
    if (rewardedDinosaurCannotBePlaced)
        return {"HasStashedRewardDialogue1LocaleKey", "HasStashedRewardDialogue2LocaleKey"};
    return {"HasStashedRewardDialogue2LocaleKey"};
}

// Every room open wins over the points. Otherwise 12 points of 10 give the Complete group outside
// edit mode, but in edit mode the Incomplete group with the background and the complete colour.
// With 8 of 10 both modes give the plain Incomplete group. A requirement of 0 is met by 0 points.
DecorationPointsHolderState DecorationPointsHolderState::Of(int current, int required, bool maxed, bool editMode)
{
    if (maxed)
        return {Group::Maxed, false, false};
    const bool met = current >= required;
    if (!editMode && met)
        return {Group::Complete, false, true};
    return {Group::Incomplete, met, met};
}

// Points are capped at the requirement, so a surplus in one category can't make up for another:
// rows (5, 10) and (20, 10) give 0.125 + 0.25 = 0.375, which Text writes as 38%. The quarter is
// fixed and doesn't depend on the number of rows, so four met rows make 1. A requirement of 0 or
// less takes the first branch, which also avoids dividing by zero.
float MuseumUpgradeProgress::Fill(const std::vector<std::pair<int, int>>& pointsAndRequired)
{
    float fill = 0;
    for (const auto& [points, required] : pointsAndRequired)
        fill += required <= 0 ? 0.25f
                              : static_cast<float>(std::min(points, required)) / (static_cast<float>(required) * 4.0f);
    return fill;
}

// Builds the rows from the live state, points first and requirement second as the other overload
// expects. The category's name is the key to its requirement in the room model.
float MuseumUpgradeProgress::Fill(const IDecorationPointsService& points, MuseumRoomModel& model)
{
    std::vector<std::pair<int, int>> rows;
    for (DecorationPointCategory category : points.GetValidCategoriesIterator())
        rows.emplace_back(points.GetCategoryPoints(category),
                          model.GetNextUpgradeRequiredPoints(DecorationPointCategoryName(category)));
    return Fill(rows);
}

std::string MuseumUpgradeProgress::Text(float fill)
{
    // nearbyint rounds half to even in the default rounding mode: 87.5 → 88, 62.5 → 62.
    return std::to_string(static_cast<int>(std::nearbyint(static_cast<double>(fill) * 100.0))) + "%";
}

// ---- the holder ----

void DecorationPointsHolder::OnEnable()
{
    if (auto points = GameServices::GetService<IDecorationPointsService>())
    {
        // The services' callbacks hold a handle instead of a pointer, so an event arriving after
        // the holder is gone finds nothing to refresh.
        engine::Handle<DecorationPointsHolder> self(this);
        points_.emplace(points->OnPointsChanged().Subscribe([self] {
            if (auto* h = self.Get())
                h->Refresh();
        }));
        filter_.emplace(points->OnMuseumFilterChanged().Subscribe([self](DecorationPointCategory active) {
            // The overlay covers a holder while another category is highlighted; NONE uncovers it.
            // Refresh leaves the overlay alone.
            if (auto* h = self.Get())
                Show(h->unselectedOverlay, active != DecorationPointCategory::NONE && active != h->category);
        }));
    }
    if (auto editModeService = GameServices::GetService<Pedestals::IMuseumEditMode>())
    {
        // The event reports changes, so the mode already in force is read first; the Refresh at
        // the end depends on it.
        editMode = editModeService->InCustomizationMode();
        engine::Handle<DecorationPointsHolder> self(this);
        edit_.emplace(editModeService->OnMuseumEditModeToggled().Subscribe([self](bool on) {
            if (auto* h = self.Get())
            {
                h->editMode = on;
                h->Refresh();
            }
        }));
    }
    if (rooms)
        upgraded_.emplace(rooms->OnMuseumUpgraded.Subscribe([this] { Refresh(); }));
    Refresh();
}

// The next OnEnable subscribes anew and refreshes, which catches up with points and upgrades that
// changed in between.
void DecorationPointsHolder::OnDisable()
{
    points_.reset();
    filter_.reset();
    upgraded_.reset();
    edit_.reset();
}

// A missing service or model counts as 0. The three groups are tested against one value, so
// exactly one of them is switched on.
void DecorationPointsHolder::Refresh()
{
    auto points = GameServices::GetService<IDecorationPointsService>();
    currentPoints = points ? points->GetCategoryPoints(category) : 0;
    requiredPoints = roomModel ? roomModel->GetNextUpgradeRequiredPoints(DecorationPointCategoryName(category)) : 0;
    const bool maxed = roomModel && roomModel->IsRoomUpgradeMaxed();
    const DecorationPointsHolderState state = DecorationPointsHolderState::Of(currentPoints, requiredPoints, maxed, editMode);
    Show(maxedStateGroup, state.group == DecorationPointsHolderState::Group::Maxed);
    Show(completeStateGroup, state.group == DecorationPointsHolderState::Group::Complete);
    Show(incompleteStateGroup, state.group == DecorationPointsHolderState::Group::Incomplete);
    Show(completeCustomizationModeBackground, state.completeCustomizationModeBackground);
    if (currentPointsText)
    {
        currentPointsText->SetText(std::to_string(currentPoints));
        currentPointsText->SetColor(state.currentTextInCompleteColour ? CompleteTextColor : IncompleteTextColor);
    }
    if (requiredPointsText)
        requiredPointsText->SetText("/" + std::to_string(requiredPoints));
}

void DecorationPointsHolder::OnTapped()
{
    if (!editMode)
        return;
    // The overlay isn't changed here; it follows the service's OnMuseumFilterChanged.
    if (auto points = GameServices::GetService<IDecorationPointsService>())
        points->OnMuseumFilterStateChanged(category);
}

// ---- the bar ----

void MuseumUpgradeProgressBar::OnEnable()
{
    if (auto points = GameServices::GetService<IDecorationPointsService>())
    {
        engine::Handle<MuseumUpgradeProgressBar> self(this);
        points_.emplace(points->OnPointsChanged().Subscribe([self] {
            if (auto* bar = self.Get())
                bar->Refresh();
        }));
    }
    if (rooms)
        upgraded_.emplace(rooms->OnMuseumUpgraded.Subscribe([this] { Refresh(); }));
    Refresh();
}

void MuseumUpgradeProgressBar::OnDisable()
{
    points_.reset();
    upgraded_.reset();
}

void MuseumUpgradeProgressBar::Refresh()
{
    const bool maxed = roomModel && roomModel->IsRoomUpgradeMaxed();
    Show(maxedProgressBarGroup, maxed);
    Show(normalProgressBarGroup, !maxed);
    // The groups are already switched at this point. The bar and its text keep what they last
    // held.
    if (maxed || !roomModel)
        return;
    auto points = GameServices::GetService<IDecorationPointsService>();
    const float fill = points ? MuseumUpgradeProgress::Fill(*points, *roomModel) : 0.f;
    if (progressBar)
        progressBar->SetFillAmount(fill);
    if (progressText)
        progressText->SetText(MuseumUpgradeProgress::Text(fill));
}

// ---- the upgrade HUD ----

void MuseumUpgradeHUD::OnEnable()
{
    Listen();
    Refresh();
}

// The navigation bar and the edit mode come into the scene after the HUD is built; whatever was not there when
// it was enabled is looked for again before its first frame.
void MuseumUpgradeHUD::Start()
{
    Listen();
    Refresh();
}

// Runs from both OnEnable and Start. Each subscription is made only while its optional is empty,
// so the second run adds the sources that were missing and never subscribes twice to one that was
// found.
void MuseumUpgradeHUD::Listen()
{
    engine::Handle<MuseumUpgradeHUD> self(this);
    auto refresh = [self] {
        if (auto* hud = self.Get())
            hud->Refresh();
    };
    if (!edit_)
        if (auto editMode = GameServices::GetService<Pedestals::IMuseumEditMode>())
        {
            editMode_ = editMode->InCustomizationMode();
            edit_.emplace(editMode->OnMuseumEditModeToggled().Subscribe([self](bool on) {
                if (auto* hud = self.Get())
                {
                    hud->editMode_ = on;
                    hud->Refresh();
                }
            }));
        }
    if (!points_)
        if (auto points = GameServices::GetService<IDecorationPointsService>())
            points_.emplace(points->OnPointsChanged().Subscribe(refresh));
    if (!upgraded_ && rooms)
        upgraded_.emplace(rooms->OnMuseumUpgraded.Subscribe(refresh));
    // Refresh stops early until the model is initialized, so this event brings the first full
    // refresh when the model is ready late.
    if (!initialized_ && roomModel)
        initialized_.emplace(roomModel->OnInitialized.Subscribe(refresh));
    if (!navigation_)
        if (auto* bar = Widgets::NavigationBar::Instance())
        {
            // Until a bar is found the field keeps its default of true, and the HUD counts as
            // being on the museum's tab.
            onMuseumTab_ = bar->GetCurrentScreen() == Widgets::PanelType::MUSEUM;
            navigation_.emplace(bar->OnChangeScreen.Subscribe([self](Widgets::PanelType screen) {
                if (auto* hud = self.Get())
                {
                    hud->onMuseumTab_ = screen == Widgets::PanelType::MUSEUM;
                    hud->Refresh();
                }
            }));
        }
    // A level reached here may put the next room on sale.
    if (!experience_)
        experience_.emplace(ProgressionTrack::ExperienceManager::Instance()->OnXpChanged.Subscribe(refresh));
}

// Emptying the optionals is also what lets Listen subscribe again, and reread edit mode and the
// tab, on the next enable.
void MuseumUpgradeHUD::OnDisable()
{
    edit_.reset();
    points_.reset();
    upgraded_.reset();
    initialized_.reset();
    navigation_.reset();
    experience_.reset();
}

void MuseumUpgradeHUD::Refresh()
{
    const bool ready = roomModel && roomModel->IsInitialized();
    Show(content, onMuseumTab_ && ready);
    // Nothing below may ask the model before it is initialized; state_ keeps its previous value
    // until then.
    if (!ready)
        return;
    const bool maxed = roomModel->IsRoomUpgradeMaxed();
    const bool available = !maxed && roomModel->IsNextUpgradeAvailable();
    state_ = MuseumUpgradeHudState::Of(available, maxed, editMode_);
    Show(upgradeOverlay, state_.upgradeOverlay);
    Show(bottomTextHolder, state_.bottomTextHolder);
    Show(tipText, state_.tipText);
    Show(maxedText, state_.maxedText);
    Show(gridObjectCounterUI, state_.gridObjectCounterUI);
    // With every room open there is no next room, and the tip and price keep their last text.
    // Otherwise both are filled even while their holders are hidden.
    MuseumRoomConfig* next = maxed ? nullptr : roomModel->GetNextUpgradeConfig();
    if (tipLabel && next)
    {
        std::string tip = Widgets::LocalizedText("MuseumUpgradeTipLocaleKey", "Reach level {0} to open the next room.");
        // The 3 is the length of "{0}". With unlock level 5 the text becomes "Reach level 5 to
        // open the next room."; a text without the placeholder is shown unchanged.
        if (const auto at = tip.find("{0}"); at != std::string::npos)
            tip.replace(at, 3, std::to_string(roomModel->GetUnlockLevel(next)));
        tipLabel->SetText(tip);
    }
    if (upgradeCostText && next)
        upgradeCostText->SetText(std::to_string(roomModel->GetUpgradeCost(next)) + " " +
                                 Widgets::LocalizedText("MuseumResearchPriceLocaleKey", "Research"));
}

void MuseumUpgradeButton::OnPressed()
{
    if (auto* controller = MuseumController::Instance())
        controller->BuyRoomUpgrade(false);
}

// ---- the counter ----

void GridObjectCounter::OnEnable()
{
    if (grid)
    {
        // The object's id is ignored, because Refresh asks the model for the whole count again.
        placed_.emplace(grid->OnObjectPlaced.Subscribe([this](const std::string&) { Refresh(); }));
        removed_.emplace(grid->OnObjectRemoved.Subscribe([this](const std::string&) { Refresh(); }));
    }
    Refresh();
}

void GridObjectCounter::OnDisable()
{
    placed_.reset();
    removed_.reset();
}

void GridObjectCounter::Refresh()
{
    if (!counterText || !gridModel || !roomModel)
        return;
    // The same flag must choose both the count and the limit: 3 decorations of 10 read "3/10".
    const int placed = isDecoration ? gridModel->GetCurrentDecorationCount() : gridModel->GetFossilCount();
    const int limit = isDecoration ? roomModel->GetTotalDecorationLimit() : roomModel->GetTotalDinoLimit();
    counterText->SetText(std::to_string(placed) + "/" + std::to_string(limit));
}

} // namespace Cretavale::Museum
