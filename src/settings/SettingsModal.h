#pragma once

#include "audio/AudioManager.h"
#include "engine/async/Task.h"
#include "screens/Modal.h"
#include "units/UnitComponents.h"

#include <string>

namespace engine
{
class Scene;
}
namespace engine::ui
{
class Text;
}
namespace QuillGames::TolmarLocalization::UI
{
class TextLocalize;
}

namespace Cretavale
{

// The settings popup: version and user id (copied to the clipboard on request), sound and music switches,
// the unit system and the language, the credits, the privacy choices, and the terms and privacy pages. Closing it after
// a change of language rebuilds the museum in the new language once the guided onboarding is over.
class SettingsModal : public Modal, public UnitSystem::IUnitSystemLabel
{
public:
    static constexpr const char* Address = "SettingsModal";
    // Build settings naming the hosts of the two pages.
    static constexpr const char* TermsOfServiceHostSetting = "TermsOfServiceHost";
    static constexpr const char* PrivacyPolicyHostSetting = "PrivacyPolicyHost";
    static constexpr const char* DefaultTermsOfServiceHost = "https://cretavale.com/terms";
    static constexpr const char* DefaultPrivacyPolicyHost = "https://cretavale.com/privacy";

    engine::GameObject* sfxOnButton = nullptr;
    engine::GameObject* sfxOffButton = nullptr;
    engine::GameObject* musicOnToggle = nullptr;
    engine::GameObject* musicOffToggle = nullptr;
    engine::GameObject* creditsGroup = nullptr;
    engine::GameObject* copyIdFeedbackObject = nullptr;
    engine::ui::Text* versionText = nullptr;
    engine::ui::Text* userIdText = nullptr;
    AudioClipPtr openModalClip;
    UnitSystem::UnitSystemToggler* unitSystemToggler = nullptr;
    UnitSystem::LanguageToggler* languageToggler = nullptr;
    QuillGames::TolmarLocalization::UI::TextLocalize* unitSystemText = nullptr;
    // A sample text with units, converted again whenever units or language change.
    engine::ui::Text* unitExampleText = nullptr;
    std::string previousLocale;

    void OpenModal(const Parameters& parameters) override;
    void UpdateToggleButtons();
    void UpdateCurrentUnitSystemText(const std::string& localizedUnitNameLocaleKey) override;
    void OnSFXButtonPressed();
    void OnBGMButtonPressed();
    void OnChangeToNextUnitSystemPressed();
    void OnChangeToPreviousUnitSystemPressed();
    void OnChangeToNextLanguagePressed();
    void OnChangeToPreviousLanguagePressed();
    void OnCreditsButtonPressed();
    void OnExitCreditsButtonPressed();
    // The consent platform's form again when it has one, else the legacy privacy popup.
    void OnGDPRButtonPressed();
    void OnCopyUserIdToClipboardButtonPressed();
    void OnTermsOfServiceButtonPressed();
    void OnPrivacyPolicyButtonPressed();
    void OnExitButtonPressed();

    // host + "/?app=" + the application's identifier (escaped for a query).
    static std::string PolicyPageUrl(const std::string& host);
    const std::string& UserId() const { return userId_; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Task<void> ShowUserId();
    void RefreshUnitExample();

    std::string userId_;
    engine::Subscription textsSubscription_;
};

// Registers the popup's template (the Museum's "ExhibitionUI/SettingsButton" opens it).
void RegisterSettingsModal(engine::Scene& persistentScene);

} // namespace Cretavale
