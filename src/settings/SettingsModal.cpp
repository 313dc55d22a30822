/*
 * Builds the settings popup in code and handles its buttons. RegisterSettingsModal stores the
 * builder under the modal's address, and ShowSettingsModal opens that same address. BuildSettings
 * creates the widgets, binds each button to a handler and fills the modal's pointers; OpenModal
 * then brings texts and switches up to date. Handlers change the state in the audio manager or the
 * togglers and refresh the display from there, so the modal keeps little of its own: the user id
 * and the language it was opened with.
 */
#include "settings/SettingsModal.h"

#include "back-key/BackKeyComponents.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/net/Url.h"
#include "engine/platform/PlatformShell.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "framework/build-setup/BuildSettings.h"
#include "localization/ILocalization.h"
#include "localization/Localization.h"
#include "localization/LocalizationUtils.h"
#include "localization/LocalizedComponents.h"
#include "popups/PopupLook.h"
#include "screens/ModalService.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenStateController.h"
#include "services/analytics/FirebaseManager.h"
#include "services/consent/CMP.h"
#include "session/UserInfoController.h"
#include "tutorial-gate/ITutorialService.h"
#include "units/UnitSystemLocalization.h"


namespace Cretavale
{

using QuillGames::TolmarLocalization::ILocalization;
using QuillGames::TolmarLocalization::TextKey;
using QuillGames::TolmarLocalization::UI::TextLocalize;

namespace
{

// Looked up on each use and possibly null, so callers check it.
std::shared_ptr<ILocalization> Localization() { return ServiceLocator::GameServices::GetService<ILocalization>(); }

// An empty build setting counts as not set and gives the fallback.
std::string Setting(const char* name, const char* fallback)
{
    std::string value = QuillGames::BuildSetuper::Runtime::BuildSettings::Get(name);
    return value.empty() ? fallback : value;
}

} // namespace

// Remembers the language in use when the popup appears; OnExitButtonPressed compares against it to
// decide whether the scene must be loaded again.
void SettingsModal::OnEnable()
{
    auto localization = Localization();
    previousLocale = localization ? localization->CurrentLanguage() : "";
    engine::Log::Info("Current Locale" + previousLocale, "settings");
    // Enabling can happen more than once, so the guard keeps a single subscription. It stays until
    // OnDestroy.
    if (!textsSubscription_.Active())
        textsSubscription_ =
            QuillGames::TolmarLocalization::Localization::TextsChanged().Subscribe([this] { RefreshUnitExample(); });
}

void SettingsModal::OnDestroy()
{
    textsSubscription_.Reset();
}

// Resets what an earlier opening may have left visible, then fills in the current values. The
// widget pointers are tested one by one, so a layout without some of them still opens.
void SettingsModal::OpenModal(const Parameters&)
{
    if (creditsGroup)
        creditsGroup->SetActive(false);
    if (copyIdFeedbackObject)
        copyIdFeedbackObject->SetActive(false);
    if (versionText)
        versionText->SetText(engine::Application::version());
    // Not awaited: the popup opens at once and the id appears when it is known.
    ShowUserId().Forget();
    UpdateToggleButtons();
    // The name is set as a key, not as finished text, so the label can follow a change of
    // language.
    if (unitSystemToggler && unitSystemText)
        unitSystemText->SetKey(unitSystemToggler->GetCurrentUnitSystemKey());
    RefreshUnitExample();
    AudioManager::PlaySFX(openModalClip, 1);
    ScreenStateController::Instance()->ChangeScreen("Settings");
}

// Uses the cached id if there is one and otherwise awaits the analytics manager. Without a manager
// it ends early, leaving the label and userId_ as they were.
engine::Task<void> SettingsModal::ShowUserId()
{
    // The session's id; when the analytics sign-in has not answered yet, wait for it.
    std::string id = UserInfoController::HasInstance() ? UserInfoController::Instance()->GetUserId() : "";
    if (id.empty())
    {
        auto* manager = FirebaseManager::Instance();
        if (!manager)
            co_return;
        id = co_await manager->GetUserId();
    }
    // Kept apart from the label because the copy button reads this field.
    userId_ = id;
    if (userIdText)
        userIdText->SetText(id);
}

// Reads the mute state from AudioManager and shows exactly one switch of each pair: with effects
// muted, sfxOffButton is visible and sfxOnButton hidden.
void SettingsModal::UpdateToggleButtons()
{
    const bool sfxMuted = AudioManager::IsMuteSFX();
    const bool musicMuted = AudioManager::IsMuteBGS();
    if (sfxOnButton)
        sfxOnButton->SetActive(!sfxMuted);
    if (sfxOffButton)
        sfxOffButton->SetActive(sfxMuted);
    if (musicOnToggle)
        musicOnToggle->SetActive(!musicMuted);
    if (musicOffToggle)
        musicOffToggle->SetActive(musicMuted);
}

// Changes name and sample together, since the sample text depends on the unit system.
void SettingsModal::UpdateCurrentUnitSystemText(const std::string& localizedUnitNameLocaleKey)
{
    if (unitSystemText)
        unitSystemText->SetKey(localizedUnitNameLocaleKey);
    RefreshUnitExample();
}

// The sample is set as finished text and does not translate itself, so it is rebuilt here on
// opening, on a change of units and whenever the localization texts change.
void SettingsModal::RefreshUnitExample()
{
    if (unitExampleText)
        unitExampleText->SetText(UnitSystem::UnitSystemLocalization::Get(TextKey("SettingsUnitsExample")));
}

// Both sound switches call this, as it toggles the state instead of setting it; the refresh then
// swaps the visible one.
void SettingsModal::OnSFXButtonPressed()
{
    AudioManager::ToggleMuteSFX();
    UpdateToggleButtons();
}

void SettingsModal::OnBGMButtonPressed()
{
    AudioManager::ToggleMuteBGS();
    UpdateToggleButtons();
}

void SettingsModal::OnChangeToNextUnitSystemPressed()
{
    if (unitSystemToggler)
        unitSystemToggler->ChangeToNextUnitSystem();
}

void SettingsModal::OnChangeToPreviousUnitSystemPressed()
{
    if (unitSystemToggler)
        unitSystemToggler->ChangeToPreviousUnitSystem();
}

void SettingsModal::OnChangeToNextLanguagePressed()
{
    if (languageToggler)
        languageToggler->ChangeToNextLanguage();
}

void SettingsModal::OnChangeToPreviousLanguagePressed()
{
    if (languageToggler)
        languageToggler->ChangeToPreviousLanguage();
}

void SettingsModal::OnCreditsButtonPressed()
{
    if (creditsGroup)
        creditsGroup->SetActive(true);
}

void SettingsModal::OnExitCreditsButtonPressed()
{
    if (creditsGroup)
        creditsGroup->SetActive(false);
}

// The consent platform's own form has priority; the game's GDPR popup is opened only where that
// platform is not available.
void SettingsModal::OnGDPRButtonPressed()
{
    if (QuillGames::CMP::CMP::IsCMPAvailable())
    {
        QuillGames::CMP::CMP::TryToForceShowForm();
        return;
    }
    if (auto modals = ServiceLocator::GameServices::GetService<ModalService>())
        modals->ShowGDPR(nullptr, nullptr);
}

void SettingsModal::OnCopyUserIdToClipboardButtonPressed()
{
    if (copyIdFeedbackObject)
    {
        // Hidden and shown again so its feedback starts over.
        copyIdFeedbackObject->SetActive(false);
        copyIdFeedbackObject->SetActive(true);
    }
    // Copies the stored id, not the label's text. Until ShowUserId has finished, this is whatever
    // userId_ held before.
    engine::PlatformShell::Current().SetClipboard(userId_);
}

// Strips all slashes at the end of the host before adding its own, so the hosts "h", "h/" and
// "h//" all give "h/?app=" followed by the app identifier. The identifier is escaped because it
// becomes a query value.
std::string SettingsModal::PolicyPageUrl(const std::string& host)
{
    std::string base = host;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/?app=" + engine::QueryEscape(engine::Application::identifier());
}

void SettingsModal::OnTermsOfServiceButtonPressed()
{
    engine::PlatformShell::Current().OpenUrl(PolicyPageUrl(Setting(TermsOfServiceHostSetting, DefaultTermsOfServiceHost)));
}

void SettingsModal::OnPrivacyPolicyButtonPressed()
{
    engine::PlatformShell::Current().OpenUrl(PolicyPageUrl(Setting(PrivacyPolicyHostSetting, DefaultPrivacyPolicyHost)));
}

// Leaves the settings state, closes the popup and loads the Museum scene again if the language
// differs from the one at opening.
void SettingsModal::OnExitButtonPressed()
{
    ScreenStateController::Instance()->ChangeScreen("Museum");
    auto localization = Localization();
    // Compares only the start and end values: switching to another language and back again counts
    // as no change. The result is taken before ClosePopup, so the comparison does not depend on
    // the modal after closing.
    const bool languageChanged = localization && localization->CurrentLanguage() != previousLocale;
    ClosePopup();
    // Before the guided onboarding is finished the scene is left as it is, even after a change of
    // language.
    if (languageChanged && HasFinishedInitialGuidedOnboarding())
        SceneLoader::LoadScene("Museum");
}

void ModalService::ShowSettingsModal()
{
    LoadAndOpenModal<SettingsModal>(SettingsModal::Address, true, nullptr, nullptr, nullptr, {});
}

namespace
{

using namespace PopupLook;

// Creates a label with no text and attaches the component that fills it from the key. It returns
// that component, not the label, so a caller can change the key later.
TextLocalize* Localized(engine::GameObject& parent, const std::string& name, const char* key, int fontSize,
                        engine::Vector2 size, engine::Vector2 position, engine::Color color = Ink)
{
    // The English text until the store speaks: the loading order never shows a bare key.
    auto* label = CreateLabel(parent, name, "", fontSize, size, position, color);
    auto* localize = label->gameObject().AddComponent<TextLocalize>();
    localize->key = key;
    return localize;
}

// Positions are offsets around the middle of the card: on its height of 1560 they run from 690 for
// the title down to -680 for the close button. The sound and music rows lie 120 apart and their
// switches are 100 high, which leaves a gap of 20.
engine::GameObject* BuildSettings(engine::GameObject* parent)
{
    auto* root = CreateRoot(parent, SettingsModal::Address);
    auto& card = CreateCard(*root, {960, 1560});
    auto* modal = root->AddComponent<SettingsModal>();
    modal->openModalClip = AudioManager::LoadClip("Audio/OpenModal");

    Localized(card, "Title", TextKey("SettingsTitle"), 72, {900, 110}, {0, 690});

    // Sound and music: the on and off switch share a place; one of them shows.
    Localized(card, "SoundLabel", TextKey("SettingsSound"), 48, {420, 100}, {-220, 540});
    // The button callbacks hold a plain pointer to the modal. It is a component of the root these
    // buttons sit under.
    modal->sfxOnButton = &LocalizedButton(card, "SfxOnButton", TextKey("SettingsOn"), Moss,
                                          [modal] { modal->OnSFXButtonPressed(); }, {260, 100}, {240, 540})
                              ->gameObject();
    // Same size and position as the on switch, so the two overlap unless UpdateToggleButtons has
    // hidden one.
    modal->sfxOffButton = &LocalizedButton(card, "SfxOffButton", TextKey("SettingsOff"), Clay,
                                           [modal] { modal->OnSFXButtonPressed(); }, {260, 100}, {240, 540})
                               ->gameObject();
    Localized(card, "MusicLabel", TextKey("SettingsMusic"), 48, {420, 100}, {-220, 420});
    modal->musicOnToggle = &LocalizedButton(card, "MusicOnButton", TextKey("SettingsOn"), Moss,
                                            [modal] { modal->OnBGMButtonPressed(); }, {260, 100}, {240, 420})
                                ->gameObject();
    modal->musicOffToggle = &LocalizedButton(card, "MusicOffButton", TextKey("SettingsOff"), Clay,
                                             [modal] { modal->OnBGMButtonPressed(); }, {260, 100}, {240, 420})
                                 ->gameObject();

    // Units: arrows around the system's name, and a sample text converted to it.
    Localized(card, "UnitsLabel", TextKey("SettingsUnits"), 44, {900, 70}, {0, 310});
    CreateButton(card, "PreviousUnitButton", "<", Amber, [modal] { modal->OnChangeToPreviousUnitSystemPressed(); },
                 {110, 100}, {-340, 230});
    // Starts with an empty key; OpenModal sets the real one from the unit toggler, which is added
    // further down.
    modal->unitSystemText = Localized(card, "UnitSystemText", "", 46, {520, 100}, {0, 230});
    CreateButton(card, "NextUnitButton", ">", Amber, [modal] { modal->OnChangeToNextUnitSystemPressed(); },
                 {110, 100}, {340, 230});
    // A plain label without a key, because RefreshUnitExample writes finished text into it.
    modal->unitExampleText = CreateLabel(card, "UnitExampleText", "", 34, {880, 90}, {0, 150});

    // Language: arrows around the language's own name.
    Localized(card, "LanguageLabel", TextKey("SettingsLanguage"), 44, {900, 70}, {0, 70});
    CreateButton(card, "PreviousLanguageButton", "<", Amber, [modal] { modal->OnChangeToPreviousLanguagePressed(); },
                 {110, 100}, {-340, -10});
    // Needs no field in the modal: the language's name is itself a localized text, so it changes
    // along with the language.
    Localized(card, "LanguageText", TextKey("LanguageName"), 46, {520, 100}, {0, -10});
    CreateButton(card, "NextLanguageButton", ">", Amber, [modal] { modal->OnChangeToNextLanguagePressed(); },
                 {110, 100}, {340, -10});

    LocalizedButton(card, "CreditsButton", TextKey("SettingsCredits"), Amber,
                    [modal] { modal->OnCreditsButtonPressed(); }, {420, 100}, {-220, -140});
    LocalizedButton(card, "ConsentButton", TextKey("SettingsConsent"), Amber, [modal] { modal->OnGDPRButtonPressed(); },
                    {420, 100}, {220, -140});
    LocalizedButton(card, "TermsButton", TextKey("SettingsTermsOfService"), Amber,
                    [modal] { modal->OnTermsOfServiceButtonPressed(); }, {420, 100}, {-220, -260});
    LocalizedButton(card, "PrivacyButton", TextKey("SettingsPrivacyPolicy"), Amber,
                    [modal] { modal->OnPrivacyPolicyButtonPressed(); }, {420, 100}, {220, -260});

    Localized(card, "VersionLabel", TextKey("SettingsVersion"), 34, {300, 60}, {-300, -380});
    // Version and user id are values, not translations, so these are plain labels that OpenModal
    // and ShowUserId fill.
    modal->versionText = CreateLabel(card, "VersionText", "", 34, {500, 60}, {150, -380});
    Localized(card, "UserIdLabel", TextKey("SettingsUserId"), 34, {300, 60}, {-300, -450});
    modal->userIdText = CreateLabel(card, "UserIdText", "", 28, {560, 60}, {150, -450});
    LocalizedButton(card, "CopyIdButton", TextKey("SettingsCopyId"), Amber,
                    [modal] { modal->OnCopyUserIdToClipboardButtonPressed(); }, {360, 90}, {-200, -550});
    // The whole object is kept, not its text, because the copy handler switches it off and on.
    modal->copyIdFeedbackObject =
        &Localized(card, "CopyIdFeedback", TextKey("SettingsCopiedFeedback"), 34, {360, 90}, {200, -550}, Moss)
             ->gameObject();

    auto* close = LocalizedButton(card, "ExitButton", TextKey("SettingsClose"), Clay,
                                  [modal] { modal->OnExitButtonPressed(); }, {420, 110}, {0, -680});
    close->gameObject().AddComponent<BackKey::BackKeyLinkToUIButton>();

    // The credits: over the card, with its own way back (the back key closes it first).
    auto* credits = engine::ui::UiBuilder::CreatePanel(card, "CreditsGroup", Paper);
    // The credits texts and the back button are children of the panel, so switching creditsGroup
    // shows or hides them together.
    Localized(credits->gameObject(), "CreditsTitle", TextKey("SettingsCredits"), 64, {880, 110}, {0, 600});
    Localized(credits->gameObject(), "CreditsText", TextKey("SettingsCreditsText"), 40, {860, 900}, {0, 60});
    auto* back = LocalizedButton(credits->gameObject(), "ExitCreditsButton", TextKey("SettingsBack"), Clay,
                                 [modal] { modal->OnExitCreditsButtonPressed(); }, {420, 110}, {0, -620});
    back->gameObject().AddComponent<BackKey::BackKeyLinkToUIButton>();
    modal->creditsGroup = &credits->gameObject();

    modal->unitSystemToggler = root->AddComponent<UnitSystem::UnitSystemToggler>();
    // The toggler gets a pointer back to the modal, whose UpdateCurrentUnitSystemText takes the
    // key of a new unit system.
    modal->unitSystemToggler->settingsModal = modal;
    modal->languageToggler = root->AddComponent<UnitSystem::LanguageToggler>();
    // Comes last: by now every widget, toggler and clip the handlers use has been assigned.
    root->SetActive(true);
    return root;
}

} // namespace

// Registers the function, not a finished popup, so no widget is created here.
void RegisterSettingsModal(engine::Scene&)
{
    engine::Prefabs::Register(SettingsModal::Address, &BuildSettings);
}

} // namespace Cretavale
