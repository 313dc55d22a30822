/*
 * Runs two popups that can carry a reward, and the currency grant they share. Each button hides
 * its popup in any case, but records it as seen only if the grant went through or there was
 * nothing to give. The news popup decides by itself whether to appear: Awake starts a check that
 * looks at the onboarding first and then compares versionToShow with the version in the key-value
 * store. The apology waits for a caller to invoke Show.
 */
#include "popups/MuseumPopups.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "engine/ui/drawing/Text.h"
#include "framework/GameServices.h"
#include "localization/LocalizedComponents.h"
#include "persistent-data/IPersistentData.h"
#include "popups/ICreditsGrant.h"
#include "tutorial-gate/ITutorialService.h"

#include <charconv>
#include <vector>

namespace Cretavale
{

bool GrantCredits(const std::string& creditId, int amount, const std::string& placement)
{
    auto credits = ServiceLocator::GameServices::GetService<ICreditsGrant>();
    if (!credits)
    {
        engine::Log::Error("No credits service: " + std::to_string(amount) + " " + creditId + " for " + placement +
                               " not granted",
                           "popups");
        return false;
    }
    // AddCredits reports nothing back, so true means that a service took the request.
    credits->AddCredits(creditId, amount, placement);
    return true;
}

void ApologyPopup::Show(const std::string& titleLocaleKey, const std::string& descriptionLocaleKey,
                        const std::string& playerPrefsKey, std::optional<PopupCredit> creditToGive)
{
    // Kept until OnApologyPopupClose, as the gift is granted and the preference cleared only
    // there. A second Show before that replaces both.
    creditToGive_ = std::move(creditToGive);
    playerPrefsKey_ = playerPrefsKey;
    if (TitleTextLocalize)
        TitleTextLocalize->SetKey(titleLocaleKey);
    if (DescriptionTextLocalize)
        DescriptionTextLocalize->SetKey(descriptionLocaleKey);
    if (currencyToGiveModal)
    {
        currencyToGiveModal->gameObject().SetActive(creditToGive_.has_value());
        if (creditToGive_)
            currencyToGiveModal->SetText(std::to_string(creditToGive_->amount) + " " + creditToGive_->creditId);
    }
    if (popupObject)
        popupObject->SetActive(true);
}

void ApologyPopup::OnApologyPopupClose()
{
    // A gift that could not be granted keeps its preference, so the apology and its gift come back next start.
    const bool granted = !creditToGive_ || GrantCredits(creditToGive_->creditId, creditToGive_->amount, Placement);
    // Forgetting the gift keeps a second press from granting it again.
    creditToGive_.reset();
    if (granted && !playerPrefsKey_.empty())
        engine::PlayerPrefs::SetInt(playerPrefsKey_, 0);
    if (popupObject)
        popupObject->SetActive(false);
}

namespace
{

// Splits at the dots and reads each part as a whole number: "1.12.0" gives 1, 12, 0. Empty parts
// ("1..2", "1.2."), other characters ("1.2b"), negative parts and numbers too big for long give
// none.
std::optional<std::vector<long>> ParseVersion(const std::string& text)
{
    std::vector<long> parts;
    size_t at = 0;
    while (true)
    {
        size_t dot = text.find('.', at);
        std::string_view part(text.data() + at, (dot == std::string::npos ? text.size() : dot) - at);
        long value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops quietly at the first character it cannot use, so the end must be
        // checked too: "2b" parses as 2 but stops before the b.
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0)
            return std::nullopt;
        parts.push_back(value);
        if (dot == std::string::npos)
            break;
        at = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4)
        return std::nullopt;
    return parts;
}

} // namespace

std::optional<int> NoveltyMessage::CompareVersions(const std::string& a, const std::string& b)
{
    auto left = ParseVersion(a), right = ParseVersion(b);
    if (!left || !right)
        return std::nullopt;
    for (size_t i = 0; i < std::max(left->size(), right->size()); ++i)
    {
        // A missing part counts lower than any present part.
        long l = i < left->size() ? (*left)[i] : -1;
        long r = i < right->size() ? (*right)[i] : -1;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

void NoveltyMessage::Awake()
{
    // The label is filled first, so it is ready whenever the check shows the popup; Awake itself
    // does not wait for the check.
    SetupCurrencyInfo();
    TryShowing().Forget();
}

void NoveltyMessage::SetupCurrencyInfo()
{
    if (currencyModalObject)
        currencyModalObject->SetActive(rewardValue > 0);
    if (rewardValue > 0 && currencyModal)
        currencyModal->SetText(std::to_string(rewardValue) + " " + rewardCreditName);
}

engine::Task<void> NoveltyMessage::TryShowing()
{
    if (!HasFinishedInitialGuidedOnboarding())
    {
        // A new player never sees the news of the version installed.
        SaveLastVersionThatShownPopup();
        co_return;
    }
    bool news = co_await HasNews();
    if (news && popupObject)
        popupObject->SetActive(true);
}

engine::Task<bool> NoveltyMessage::HasNews()
{
    auto store = ServiceLocator::GameServices::GetService<QuillGames::Persistence::IPersistentData>();
    std::string stored;
    // A missing store counts like a missing entry: the news is shown.
    if (!store || !store->TryGetValue(LAST_VERSION_THAT_SHOWED_POPUP_KEY, stored))
        co_return true;
    auto order = CompareVersions(versionToShow, stored);
    if (!order)
    {
        engine::Log::Warning("Novelty message: version \"" + versionToShow + "\" or stored \"" + stored +
                                 "\" is not a version of two to four numbers; no news shown",
                             "popups");
        co_return false;
    }
    // Strictly greater: with "1.2.0" stored, "1.3.0" is news, while "1.2.0" and "1.1.5" are not.
    co_return *order > 0;
}

void NoveltyMessage::SaveLastVersionThatShownPopup()
{
    // Stores the version of the running application, not versionToShow: once 1.5.0 is recorded,
    // news for 1.4.0 no longer appears.
    if (auto store = ServiceLocator::GameServices::GetService<QuillGames::Persistence::IPersistentData>())
        store->SetValue(LAST_VERSION_THAT_SHOWED_POPUP_KEY, engine::Application::version());
}

void NoveltyMessage::OnAcceptButtonClicked()
{
    // Without a reward the grant is not attempted and counts as done, so the version is still
    // recorded.
    const bool granted = rewardValue <= 0 || GrantCredits(rewardCreditName, rewardValue, Placement);
    // Recorded on accept: a run that ends while the news shows brings it (and its reward) back next time, and so
    // does a reward that could not be granted.
    if (granted)
        SaveLastVersionThatShownPopup();
    if (popupObject)
        popupObject->SetActive(false);
}

} // namespace Cretavale
