/*
 * Switches groups of museum widgets on and off to fit the current mode, and reports the matching
 * screen name to the screen state controller. SetCustomizationMode writes the panel's edit-mode
 * flag, and the other visibility methods read that flag to decide what to bring back. The room
 * tabs and the upgrade button are redrawn from the room model whenever a room event or an XP
 * change arrives. Decoration constructions reach the panel through a small adapter, registered as
 * a service in Awake and withdrawn in OnDestroy. Widgets are optional: a null pointer means that
 * part is skipped.
 */
#include "museum/scene/MuseumPanel.h"

#include "economy/game-credits/CreditsService.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/GameServices.h"
#include "localization/LocalizedComponents.h"
#include "audio/AudioManager.h"
#include "museum/catalogue/MuseumConfigCaches.h"
#include "museum/decorations/DecorationConstruction.h"
#include "museum/decorations/DecorationDataMigrations.h"
#include "museum/grid/MuseumGridModel.h"
#include "museum/grid/MuseumInventoryManager.h"
#include "museum/grid/MuseumObjectRewardPersistence.h"
#include "museum/rooms/MuseumRoomConfig.h"
#include "museum/rooms/MuseumRoomController.h"
#include "museum/rooms/MuseumRoomModel.h"
#include "museum/scene/DecorationShopScreen.h"
#include "museum/scene/MuseumController.h"
#include "museum/scene/MuseumHudWidgets.h"
#include "museum/scene/MuseumInventoryScreen.h"
#include "progression/levels/ExperienceManager.h"
#include "popups/GenericModals.h"
#include "screens/ModalService.h"
#include "screens/ScreenStateController.h"
#include "tutorial-gate/ITutorialService.h"
#include "widgets/MuseumSeams.h"
#include "widgets/ResourceFeedback.h"
#include "widgets/WidgetTexts.h"

namespace Cretavale::Museum
{

using ServiceLocator::GameServices;

namespace
{

// Accepts null, so callers can pass optional widgets without a guard of their own. Buttons and
// behaviours have to be turned into their GameObject first, which is why many calls carry a null
// test in the argument.
void Show(engine::GameObject* object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

void ChangeScreen(const char* name)
{
    ScreenStateController::Instance()->ChangeScreen(name);
}

// Fills the first "{0}" only: "No place for {0}" with "Fossils" becomes "No place for Fossils". A
// text without the placeholder comes back unchanged.
std::string Replace(std::string text, const std::string& value)
{
    const auto at = text.find("{0}");
    if (at != std::string::npos)
        text.replace(at, 3, value);
    return text;
}

// The panel as the constructions see it, while the scene is loaded.
class PanelConstructionHud final : public IDecorationConstructionHud
{
public:
    // Keeps a handle, not an owning pointer, and looks the panel up again on every call. A
    // construction that reports when the handle yields null is ignored instead of reaching a panel
    // that is gone.
    explicit PanelConstructionHud(MuseumPanel* panel) : panel_(panel) {}
    engine::GameObject* ConstructionViewLayer() override
    {
        MuseumPanel* panel = panel_.Get();
        return panel ? panel->constructionLayer : nullptr;
    }
    // When there is no panel the request is dropped and speedUpCallback never runs, so a
    // construction must not wait for it.
    void OpenConstructionSpeedUpPopup(const CreditAmount& hurryCost, engine::TimeSpan timeRemaining,
                                      std::function<void()> speedUpCallback) override
    {
        if (MuseumPanel* panel = panel_.Get())
            panel->OpenConstructionSpeedUpPopup(hurryCost, timeRemaining, std::move(speedUpCallback));
    }
    void GeneratedXpVfx(engine::Vector3 from) override
    {
        if (MuseumPanel* panel = panel_.Get())
            panel->GeneratedXpVfx(from);
    }

private:
    engine::Handle<MuseumPanel> panel_;
};

const engine::Color OpenTabColour{0.42f, 0.30f, 0.20f, 1};
const engine::Color ExpandTabColour{0.80f, 0.58f, 0.16f, 1};

} // namespace

// ---- RoomControlUI ----

void RoomControlUI::Start()
{
    // Guards against subscribing twice. Leaving early for want of a room controller does not set
    // the flag, so a later call can still do the work.
    if (initialized_ || !rooms)
        return;
    initialized_ = true;
    upgraded_ = rooms->OnMuseumUpgraded.Subscribe([this] { Refresh(); });
    changed_ = rooms->OnRoomButtonsChanged.Subscribe(
        [this]
        {
            Refresh();
            MarkSelected();
        });
    // The events only report later changes, so the first state is drawn by hand.
    Refresh();
    MarkSelected();
}

void RoomControlUI::Refresh()
{
    if (!model)
        return;
    for (Tab& tab : tabs)
    {
        if (!tab.button)
            continue;
        // Being open takes precedence over being for sale. A room in the museum shows its name, a
        // room that can be unlocked shows "+" in the other colour, and the rest are hidden. With
        // dontShowBuyButton set, only open rooms keep a tab.
        const bool open = model->IsRoomInMuseum(tab.roomConfig);
        const bool expandable = !open && !dontShowBuyButton && model->IsRoomUnlockable(tab.roomConfig);
        tab.button->gameObject().SetActive(open || expandable);
        if (tab.label && tab.roomConfig)
            tab.label->SetText(open ? Widgets::LocalizedText(tab.roomConfig->roomName, tab.roomConfig->id) : "+");
        if (auto* image = tab.button->gameObject().GetComponent<engine::ui::Image>())
            image->SetColor(open ? OpenTabColour : ExpandTabColour);
    }
    // Refresh itself runs on OnRoomButtonsChanged, so UpdateRoomButtonStates must not raise that
    // event unconditionally, or the two would call each other without end.
    if (rooms)
        rooms->UpdateRoomButtonStates();
}

// Writes every tab, so the mark on the previous room is cleared in the same pass that sets the new
// one. Rooms are matched by id; a tab without a config is never marked.
void RoomControlUI::MarkSelected()
{
    for (Tab& tab : tabs)
        Show(tab.selectedObject, rooms && tab.roomConfig && tab.roomConfig->id == rooms->SelectedRoomId());
}

// ---- MuseumUpgradePopup ----

void MuseumUpgradePopup::Show(int cost, bool hasLevel, const std::optional<std::string>& message)
{
    gameObject().SetActive(true);
    if (upgradeButton)
        upgradeButton->gameObject().SetActive(hasLevel);
    if (costText)
        costText->SetText(std::to_string(cost));
    if (messageText)
        messageText->SetText(message ? *message
                                     : Widgets::LocalizedText("MuseumBuyRoomLocaleKey",
                                                              "Open the next room of the museum?"));
    ChangeScreen("MuseumUpgradePopup");
}

// Also moves the screen state to "Museum". Where the panel picks the screen itself, or leaves it
// alone, it deactivates the popup's object directly instead of calling this.
void MuseumUpgradePopup::Hide()
{
    gameObject().SetActive(false);
    ChangeScreen("Museum");
}

// There is no separate flag: the object's active state is the truth, so the panel's direct
// deactivations are seen here as well.
bool MuseumUpgradePopup::IsShown() const
{
    return gameObject().activeSelf();
}

// ---- MuseumPanel ----

void MuseumPanel::Awake()
{
    auto hud = std::make_shared<PanelConstructionHud>(this);
    // Kept so that OnDestroy can tell whether the registered service is still this panel's own.
    constructionHud_ = hud;
    GameServices::RegisterService<IDecorationConstructionHud>(hud);
}

void MuseumPanel::OnDestroy()
{
    // The museum's ambience stays in the museum.
    AudioManager::StopAmb();
    // Another panel may have registered its adapter before this one is destroyed. Withdrawing
    // without the comparison would then remove the newer registration.
    if (constructionHud_ && GameServices::GetService<IDecorationConstructionHud>() == constructionHud_)
        GameServices::DeregisterService<IDecorationConstructionHud>();
}

// Opening hides the edit buttons, the room tabs and the edit button; closing brings them back, the
// edit buttons only in edit mode. Code that changes mode hides the shop directly instead, because
// this method would also set the screen.
void MuseumPanel::SetDecorationShopUI(bool open)
{
    if (!decorationShop)
        return;
    decorationShop->SetVisible(open);
    Show(customizationUI, !open && inCustomizationMode_);
    Show(roomControl ? &roomControl->gameObject() : nullptr, !open);
    Show(customizationButton ? &customizationButton->gameObject() : nullptr, !open);
    ChangeScreen(open ? "DecorationShop" : "CustomizationMode");
}

void MuseumPanel::OpenConstructionSpeedUpPopup(const CreditAmount& hurryCost, engine::TimeSpan remainingTime,
                                               std::function<void()> speedUpCallback)
{
    if (speedUpPopup)
        speedUpPopup->Show(hurryCost, remainingTime, std::move(speedUpCallback));
}

void MuseumPanel::GeneratedXpVfx(engine::Vector3 from)
{
    if (auto feedback = GameServices::GetService<Widgets::IResourceFeedbackService>())
        feedback->ShowFeedback(from, Widgets::ResourceFeedbackId::HUD_XP, ""); // to the level counter
}

// One message per start, the most important first (PickMuseumNoveltyMessage); each OK pays once and clears its
// flag, so the next one waits for a later start instead of replacing this one unseen.
void MuseumPanel::ShowNoveltyMessages()
{
    auto modals = GameServices::GetService<ModalService>();
    if (!modals)
        return;
    auto tutorial = GameServices::GetService<ITutorialService>();
    // A missing tutorial service counts as finished onboarding, here and in the other tutorial
    // checks of the panel.
    const bool onboardingDone = !tutorial || tutorial->HasFinishedInitialGuidedOnboarding();
    auto offer = [&](const std::string& text, std::string prefKey, int amount)
    {
        // The OK callback runs after this method has returned, so it captures the key and the
        // amount by value. The amount is the one shown in the message, even though the stored
        // value is reset before paying.
        modals->ShowWarningModal(text + " +" + std::to_string(amount), [prefKey, amount] {
            // Makes the payment happen once. With a stored 1 and an amount of 10, the first OK
            // stores 0 and adds 10 credits; another OK finds 0 and stops here.
            if (engine::PlayerPrefs::GetInt(prefKey) <= 0)
                return;
            engine::PlayerPrefs::SetInt(prefKey, 0);
            if (auto credits = GameServices::GetService<CreditsService>())
                credits->AddCredits("HARD", amount, "NoveltyMessage");
        });
    };
    auto titled = [](const char* titleKey, const char* titleText, const char* bodyKey, const char* bodyText)
    { return Widgets::LocalizedText(titleKey, titleText) + "\n" + Widgets::LocalizedText(bodyKey, bodyText); };
    switch (PickMuseumNoveltyMessage(onboardingDone, CarpetRemovalDataMigration::ShouldShowRefundPopup(true),
                                     engine::PlayerPrefs::GetInt("ShouldShowApologyPopup") == 1,
                                     engine::PlayerPrefs::GetInt(MuseumRoomModel::NewRoomsGiftKey) == 1))
    {
    case MuseumNoveltyMessage::CarpetRefund:
        offer(titled("CarpetRefundTitleLocaleKey", "The carpets are gone", "CarpetRefundDescriptionLocaleKey",
                     "We took the carpets out of the museum. Here are your gems back:"),
              CarpetRemovalDataMigration::CARPET_REFUND_AMOUNT_KEY, CarpetRemovalDataMigration::GetCreditAmountToRefund());
        break;
    case MuseumNoveltyMessage::Apology:
        offer(titled("ApologyPopupTitleLocaleKey", "Sorry!", "ApologyPopupDescriptionLocaleKey",
                     "Something went wrong in the museum. Please take this gift:"),
              "ShouldShowApologyPopup", 10);
        break;
    case MuseumNoveltyMessage::NewRoomsGift:
        offer(Widgets::LocalizedText("MuseumNewRoomsGiftLocaleKey",
                                     "The museum has new rooms! Your exhibits wait in the stash. A gift of gems:"),
              MuseumRoomModel::NewRoomsGiftKey, NewRoomsGiftHC);
        break;
    case MuseumNoveltyMessage::None:
        break;
    }
}

// The museum's music (unless it plays already) and the ambience of the player's level.
void MuseumPanel::PlayMusicAndAmbience()
{
    // Comparing names lets a track that is already running continue instead of starting again from
    // the beginning.
    if (AudioManager::GetBGSName() != MuseumMusicClip)
    {
        AudioManager::StopBGS();
        AudioManager::PlayBGS(std::string(MuseumMusicClip));
    }
    const int level = ProgressionTrack::ExperienceManager::Instance()->GetCurrentLevel();
    // Chosen once per Start, so a level gained while the player is here does not change the
    // ambience until the next one.
    ambience = MuseumAmbienceForLevel(level);
    AudioManager::PlayAmb(AudioManager::LoadClip(MuseumAmbienceClipPath(ambience)), 1);
}

void MuseumPanel::Start()
{
    if (rooms)
    {
        // The config carried by the event is ignored; the popup asks the room model for the next
        // upgrade itself. Passing nullopt selects the standard buy-room text.
        upgradeRequested_ = rooms->OnUpgradePopupRequested.Subscribe([this](MuseumRoomConfig*)
                                                                     { ShowUpgradeMuseumPopup(std::nullopt); });
        upgraded_ = rooms->OnRoomButtonsChanged.Subscribe([this] { RefreshUpgradeButton(); });
    }
    // A level reached while the player is here may put the next room on sale.
    experience_ = ProgressionTrack::ExperienceManager::Instance()->OnXpChanged.Subscribe(
        [this]
        {
            // The tabs listen to room events only, so a change of XP has to be passed on to them
            // from here.
            if (roomControl)
                roomControl->Refresh();
            RefreshUpgradeButton();
        });
    RefreshUpgradeButton();
    PlayMusicAndAmbience();
    ShowNoveltyMessages();
}

void MuseumPanel::RefreshUpgradeButton()
{
    // The initialisation test comes first, so an unready model is not asked about upgrades. The
    // button stays hidden until a later refresh finds the model ready.
    Show(upgradeButton, roomModel && roomModel->IsInitialized() && roomModel->IsNextUpgradeAvailable());
}

void MuseumPanel::SetCustomizationMode(bool on)
{
    // Set before anything else, because CloseInventoryScreen below reads it to decide which
    // widgets and which screen to restore.
    inCustomizationMode_ = on;
    Show(customizationUI, on);
    Show(exhibitionUI, !on);
    Show(firstPersonButton, !on);
    Show(navigationBar, !on);
    if (customizationButtonLabel)
    {
        customizationButtonLabel->SetText(on ? Widgets::LocalizedText("MuseumEditDoneLocaleKey", "Done")
                                             : Widgets::LocalizedText("MuseumEditLocaleKey", "Edit"));
        // The label's localisation component gets the matching key, so that it and the text set
        // above name the same caption.
        if (auto* localize =
                customizationButtonLabel->gameObject().GetComponent<QuillGames::TolmarLocalization::UI::TextLocalize>())
            localize->SetKey(on ? "MuseumEditDoneLocaleKey" : "MuseumEditLocaleKey");
    }
    // Must precede CloseInventoryScreen, which leaves the edit buttons hidden while the action
    // buttons are still active.
    Show(customizationActionUI, false);
    CloseInventoryScreen();
    if (decorationShop && decorationShop->IsVisible())
        decorationShop->SetVisible(false);
    auto tutorial = GameServices::GetService<ITutorialService>();
    Show(customizationObjectCounterGroup, on && (!tutorial || tutorial->HasFinishedInitialGuidedOnboarding()));
    if (on)
    {
        engine::PlayerPrefs::SetInt("UINotificationCustomizationModeButton", 0);
        // The decorations come after the first dinosaur.
        if (auto* store = decorStoreButton ? decorStoreButton->GetComponent<engine::ui::Button>() : nullptr)
            store->SetInteractable(!tutorial || tutorial->HasFinishedFirstDino());
    }
    // Deactivated directly, since Hide would also switch the screen state; the line below sets it
    // for both modes, after any change made by closing the stash.
    if (upgradePopup && upgradePopup->IsShown())
        upgradePopup->gameObject().SetActive(false);
    ChangeScreen(on ? "CustomizationMode" : "Museum");
    RefreshUpgradeButton();
}

// Swaps the edit buttons for the buttons that act on one selected object, and back. For a purchase
// from the decoration shop, the cancel-purchase button replaces the stash button. With
// forceStashDisable the stash button keeps its visibility but cannot be pressed.
void MuseumPanel::SetCustomizationActionMode(bool state, bool isInDecorShop, bool forceStashDisable)
{
    Show(customizationActionUI, state);
    Show(customizationUI, !state && inCustomizationMode_);
    Show(roomControl ? &roomControl->gameObject() : nullptr, !state);
    Show(customizationCancelPurchaseButton, isInDecorShop);
    if (customizationStashObjectButton)
    {
        customizationStashObjectButton->gameObject().SetActive(!isInDecorShop);
        customizationStashObjectButton->SetInteractable(!forceStashDisable);
    }
    CloseInventoryScreen();
    if (decorationShop && decorationShop->IsVisible())
        decorationShop->SetVisible(false);
}

// Brings back widgets that other screens hid without leaving the current mode: the flag is
// untouched, so in edit mode the exhibition group stays hidden.
void MuseumPanel::SetMuseumToDefaultState()
{
    Show(customizationButton ? &customizationButton->gameObject() : nullptr, true);
    Show(roomControl ? &roomControl->gameObject() : nullptr, true);
    Show(exhibitionUI, !inCustomizationMode_);
    Show(navigationBar, true);
}

void MuseumPanel::SetVisible(bool shown)
{
    // The edit button and the room tabs simply follow shown, while the exhibition group also needs
    // edit mode to be off. Showing the panel in edit mode thus gives customizationUI on,
    // exhibitionUI off and the navigation bar off.
    for (engine::GameObject* part : {exhibitionUI, customizationButton ? &customizationButton->gameObject() : nullptr,
                                     roomControl ? &roomControl->gameObject() : nullptr})
        Show(part, shown && (part != exhibitionUI || !inCustomizationMode_));
    Show(customizationUI, shown && inCustomizationMode_);
    Show(upgradeHud, shown);
    // The selection buttons, the stash and the upgrade popup are closed on hiding, and showing the
    // panel again does not reopen them.
    if (!shown)
    {
        Show(customizationActionUI, false);
        CloseInventoryScreen();
        if (upgradePopup)
            upgradePopup->gameObject().SetActive(false);
    }
    Show(navigationBar, shown && !inCustomizationMode_);
}

void MuseumPanel::ShowUpgradeMuseumPopup(const std::optional<std::string>& message)
{
    // Once the upgrades are maxed there is no next room to price, so this test has to come before
    // GetNextUpgradeConfig.
    if (!upgradePopup || !roomModel || roomModel->IsRoomUpgradeMaxed())
        return;
    upgradePopup->Show(roomModel->GetUpgradeCost(roomModel->GetNextUpgradeConfig()),
                       roomModel->IsNextUpgradeAvailable(), message);
}

void MuseumPanel::BuyUpgrade()
{
    if (!museumController || !rooms)
        return;
    // A refused purchase leaves the popup open and the screen state as it was.
    if (!rooms->BuyNextRoom())
        return;
    if (upgradePopup)
        upgradePopup->gameObject().SetActive(false);
    ChangeScreen("CustomizationMode");
    UpdateRoomButtonsStates();
}

void MuseumPanel::CloseUpgradePopup()
{
    if (upgradePopup)
        upgradePopup->Hide();
}

// The widgets hidden here are restored by CloseInventoryScreen, so a widget added to one method
// belongs in the other too.
void MuseumPanel::OpenInventoryScreen()
{
    if (!inventoryScreen)
        return;
    Show(customizationUI, false);
    Show(roomControl ? &roomControl->gameObject() : nullptr, false);
    Show(customizationButton ? &customizationButton->gameObject() : nullptr, false);
    inventoryScreen->SetVisible(true);
    ChangeScreen("MuseumInventory");
}

void MuseumPanel::CloseInventoryScreen()
{
    // Does nothing unless the stash is open. The mode switches call this method unconditionally,
    // and without the test they would show widgets that another state has hidden.
    if (!inventoryScreen || !inventoryScreen->IsVisible())
        return;
    inventoryScreen->SetVisible(false);
    // The edit buttons return only in edit mode and only while no selection buttons are showing,
    // as the two groups would otherwise appear together.
    Show(customizationUI, inCustomizationMode_ && !(customizationActionUI && customizationActionUI->activeSelf()));
    Show(roomControl ? &roomControl->gameObject() : nullptr, true);
    Show(customizationButton ? &customizationButton->gameObject() : nullptr, true);
    if (inCustomizationMode_)
        ChangeScreen("CustomizationMode");
}

void MuseumPanel::ToggleCustomizationMode()
{
    if (!museumController)
        return;
    // The toggle has to come first: the reminder asks the controller for its mode, so it can
    // appear on entering edit mode but not on leaving it.
    museumController->ToggleCustomizationMode();
    ShowStashReminder();
}

// Collects the facts, lets StashReminderLines turn them into text keys, and shows the dialogue if
// there are any keys. The search for a rewarded dinosaur is skipped unless edit mode is on,
// onboarding is done and the stash holds a dinosaur.
bool MuseumPanel::ShowStashReminder()
{
    auto tutorial = GameServices::GetService<ITutorialService>();
    const bool onboardingDone = !tutorial || tutorial->HasFinishedInitialGuidedOnboarding();
    const bool editMode = museumController && museumController->InCustomizationMode();
    const std::vector<std::string> dinosaurs =
        inventoryManager ? inventoryManager->GetFossilItemsIdList() : std::vector<std::string>{};
    bool rewardedCannotBePlaced = false;
    if (editMode && onboardingDone && !dinosaurs.empty())
    {
        auto rewards = GameServices::GetService<IMuseumObjectRewardPersistence>();
        auto catalogue = GameServices::GetService<MuseumObjectConfigCache>();
        // Asked once before the loop, because the limit belongs to the kind and not to a single
        // dinosaur.
        const bool limitUsedUp = gridModel && !gridModel->HasAvailableLimitToAddObject(false);
        for (const std::string& id : dinosaurs)
        {
            std::shared_ptr<MuseumObjectConfig> config;
            // Only dinosaurs that hold rewards and have a known config count; the others cannot
            // set rewardedCannotBePlaced.
            if (!rewards || !rewards->HasRewardsForObject(id) || !catalogue || !catalogue->TryGetConfig(id, config) ||
                !config)
                continue;
            const Vector3Int size = config->Dimensions();
            // Only the floor footprint matters, so the height is left out: dimensions of {4, 2, 3}
            // ask for a 4 by 3 space. A used-up limit settles the matter without searching the
            // grid, and one dinosaur that does not fit is enough to end the loop.
            if (limitUsedUp || !museumController->HasSpaceForObject({size.x, size.z}))
            {
                rewardedCannotBePlaced = true;
                break;
            }
        }
    }
    const auto keys = StashReminderLines(editMode, onboardingDone, !dinosaurs.empty(), rewardedCannotBePlaced);
    auto modals = GameServices::GetService<ModalService>();
    if (keys.empty() || !modals)
        return false;
    std::vector<std::string> lines;
    for (const std::string& key : keys)
        lines.push_back(Widgets::LocalizedText(
            key, key == "HasStashedRewardDialogue1LocaleKey"
                     ? "A dinosaur in your stash holds rewards, but there is no place for it on the floor right now."
                     : "Your stash has dinosaurs waiting! Put them on show and they will earn coins for the museum."));
    modals->ShowDialogueModal(CharacterName::Tricia, std::move(lines), nullptr);
    return true;
}

// Picks between a sale and a warning. If the next room can be bought now, the upgrade popup opens
// with the canExpandKey text as its message. Otherwise the maxedKey text is shown, which also
// covers a next room that exists but is not available yet. For fossils at their limit, "{0}" in
// either text becomes the localised "Fossils".
void MuseumPanel::ShowExpandOrWarning(const std::string& canExpandKey, const std::string& maxedKey,
                                      const std::string& kind)
{
    if (roomModel && !roomModel->IsRoomUpgradeMaxed() && roomModel->IsNextUpgradeAvailable())
    {
        ShowUpgradeMuseumPopup(Replace(Widgets::LocalizedText(canExpandKey, canExpandKey), kind));
        return;
    }
    const std::string text = Replace(Widgets::LocalizedText(maxedKey, maxedKey), kind);
    // Without a modal service the text goes to the log, so the refusal still leaves a trace.
    if (auto modals = GameServices::GetService<ModalService>())
        modals->ShowWarningModal(text, nullptr);
    else
        engine::Log::Warning("[MuseumPanel] " + text, "museum");
}

void MuseumPanel::ShowLimitReachedFeedback(bool isDecoration)
{
    const std::string kind = isDecoration ? Widgets::LocalizedText("Decorations", "Decorations")
                                          : Widgets::LocalizedText("Fossils", "Fossils");
    ShowExpandOrWarning("ItemLimitReachedAndCanExpand", "ItemLimitReachedWithMaxExpansions", kind);
}

void MuseumPanel::ShowNotEnoughGridSpaceFeedback()
{
    ShowExpandOrWarning("NoSpaceForItemInRoomGridAndCanExpand", "NoSpaceForItemInRoomGridWithMaxExpansions", "");
}

// Redraws which tabs are open or for sale, but does not move the mark of the selected room; that
// follows OnRoomButtonsChanged.
void MuseumPanel::UpdateRoomButtonsStates()
{
    if (roomControl)
        roomControl->Refresh();
}

} // namespace Cretavale::Museum
