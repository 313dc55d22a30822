#pragma once

#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"

#include <optional>
#include <string>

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

// A currency and an amount to give.
struct PopupCredit
{
    std::string creditId;
    int amount = 0;
};

// The museum's one-time apology: a title, a text and maybe a gift, shown until closed once.
class ApologyPopup : public engine::Behaviour
{
public:
    static constexpr const char* Placement = "NoveltyMessage";

    engine::GameObject* popupObject = nullptr;
    // The gift's label ("10 HARD"); hidden without a gift.
    engine::ui::Text* currencyToGiveModal = nullptr;
    QuillGames::TolmarLocalization::UI::TextLocalize* TitleTextLocalize = nullptr;
    QuillGames::TolmarLocalization::UI::TextLocalize* DescriptionTextLocalize = nullptr;

    void Show(const std::string& titleLocaleKey, const std::string& descriptionLocaleKey,
              const std::string& playerPrefsKey, std::optional<PopupCredit> creditToGive);
    // The popup's button: grants the gift, clears the preference so it shows once, hides the popup.
    void OnApologyPopupClose();

private:
    std::optional<PopupCredit> creditToGive_;
    std::string playerPrefsKey_;
};

// News of a version, shown once to players who have finished the guided onboarding; its reward is granted
// (and the version recorded) when the player accepts.
class NoveltyMessage : public engine::Behaviour
{
public:
    static constexpr const char* LAST_VERSION_THAT_SHOWED_POPUP_KEY = "lastVersionThatShowedNoveltyPopup";
    static constexpr const char* Placement = "NoveltyMessage";

    std::string versionToShow;
    engine::GameObject* popupObject = nullptr;
    int rewardValue = 0;
    std::string rewardCreditName;
    engine::ui::Text* currencyModal = nullptr;
    engine::GameObject* currencyModalObject = nullptr;

    void SetupCurrencyInfo();
    engine::Task<void> TryShowing();
    // True without a stored version, else when versionToShow is greater; a malformed version is no news.
    engine::Task<bool> HasNews();
    void SaveLastVersionThatShownPopup();
    void OnAcceptButtonClicked();

    // Dotted versions of two to four numbers, part by part; a missing part is lower than any present one
    // ("1.2" < "1.2.0"). None when either is malformed.
    static std::optional<int> CompareVersions(const std::string& a, const std::string& b);

protected:
    void Awake() override;
};

} // namespace Cretavale
