/*
 * Asks the player for an opinion, routes the answer and builds the popup that does so.
 * ShowRateUsModal opens the template registered under the popup's address, and OpenModal takes the
 * location that the later analytics events carry. A happy answer goes to the review manager and
 * closes the popup; the other two set the bad-review pause and swap the question panel for the
 * mail offer. From there the player either opens a prepared mail or leaves through the exit
 * button.
 */
#include "prompts/review/RateUsModal.h"

#include "audio/AudioManager.h"
#include "back-key/BackKeyComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/net/Url.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformShell.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/build-setup/BuildSettings.h"
#include "localization/LocalizationUtils.h"
#include "localization/LocalizedComponents.h"
#include "popups/GenericModals.h"
#include "popups/PopupLook.h"
#include "prompts/review/InAppReviewManager.h"
#include "ql-manager/QLManager.h"
#include "screens/ModalService.h"
#include "services/analytics/IAnalytics.h"
#include "session/UserInfoController.h"

#include <regex>

namespace Cretavale
{

using QuillGames::AnalyticsParameter;
using QuillGames::TolmarLocalization::TextKey;

namespace
{

void Send(const std::string& name, std::vector<AnalyticsParameter> parameters)
{
    if (auto analytics = QLManager::analytics())
        analytics->SendEvent(name, parameters);
}

InAppReviewManager* Manager()
{
    return InAppReviewManager::Instance();
}

std::string SupportAddress()
{
    // An empty setting counts as unset and gives the default; a filled but malformed one is
    // returned as it is and stopped later in EmailUs.
    std::string address = QuillGames::BuildSetuper::Runtime::BuildSettings::Get(RateUsModal::SupportEmailSetting);
    return address.empty() ? RateUsModal::DefaultSupportEmail : address;
}

} // namespace

std::string RateUsModal::MyEscapeURL(const std::string& url)
{
    // Every byte but letters, digits and "-_.~" as %XX, a space as %20: what a mail client reads back.
    return engine::QueryEscape(url);
}

std::string RateUsModal::FeedbackMailLink()
{
    // Without a user controller the mail is still built, with nothing after "User ID: ".
    const std::string userId = UserInfoController::HasInstance() ? UserInfoController::Instance()->GetUserId() : "";
    const std::string body = "Please Enter your message here\n\n\n\n________\n\nPlease Do Not Modify This\n\nModel: " +
                             engine::DeviceInfo::DeviceModel() + "\n\nOS: " + engine::DeviceInfo::OperatingSystem() +
                             "\n\nUser ID: " + userId + "\n\n________";
    // Subject and body are escaped separately, so the "?", "&" and "=" written here remain the
    // only separators. The subject's "Feedback/Suggestion" becomes "Feedback%2FSuggestion", and an
    // "&" in a device model cannot cut the body short.
    return "mailto:" + SupportAddress() + "?subject=" + MyEscapeURL(MailSubject) + "&body=" + MyEscapeURL(body);
}

void RateUsModal::OpenModal(const Parameters& parameters)
{
    location = ParameterText(parameters, 0);
    // Both panels are set on opening, so the question shows first whatever state an earlier answer
    // left them in.
    if (rateUsGroup)
        rateUsGroup->SetActive(true);
    if (emailUsGroup)
        emailUsGroup->SetActive(false);
    AudioManager::PlaySFX(AudioManager::LoadClip("Audio/OpenModal"), 1);
    Send("opinion_asked", {AnalyticsParameter("location", location)});
}

void RateUsModal::SendOpinion(const char* opinion)
{
    Send("opinion_answer", {AnalyticsParameter("opinion", opinion), AnalyticsParameter("location", location)});
}

void RateUsModal::OnBadRateButtonPressed()
{
    SendOpinion("angry");
    // The pause is saved as soon as the answer is given, before the mail offer, so it holds
    // whether the player writes, exits or does neither.
    Manager()->OnNegativeReview();
    if (rateUsGroup)
        rateUsGroup->SetActive(false);
    if (emailUsGroup)
        emailUsGroup->SetActive(true);
}

void RateUsModal::OnAverageRateButtonPressed()
{
    // Only the reported opinion differs from the angry answer; the pause and the mail offer are
    // the same.
    SendOpinion("bored");
    Manager()->OnNegativeReview();
    if (rateUsGroup)
        rateUsGroup->SetActive(false);
    if (emailUsGroup)
        emailUsGroup->SetActive(true);
}

void RateUsModal::OnGoodRateButtonPressed()
{
    SendOpinion("happy");
    // The good answer is saved before the store's flow starts, so the prompts end even if that
    // flow fails. The flow runs detached, which lets the popup close without waiting for it.
    Manager()->OnPositiveReview();
    Manager()->ShowNativeInAppReview();
    if (rateUsGroup)
        rateUsGroup->SetActive(false);
    ClosePopup();
}

void RateUsModal::EmailUs()
{
    static const std::regex address(R"([A-Za-z0-9._+-]+@[A-Za-z0-9.-]+)");
    // The whole setting has to match, not just a part of it. A "?" or "&" after the host fails, so
    // the setting cannot add fields of its own to the mailto link.
    if (!std::regex_match(SupportAddress(), address))
    {
        engine::Log::Error(std::string("The build setting ") + SupportEmailSetting + " is not a mail address",
                           "review");
        return;
    }
    engine::PlatformShell::Current().OpenMail(FeedbackMailLink());
}

void RateUsModal::OnEmailButtonPressed()
{
    EmailUs();
    Send("contact_accepted", {AnalyticsParameter("location", location)});
    ClosePopup();
}

void RateUsModal::OnExitButtonPressed()
{
    // After a bored or angry answer this runs on top of the pause already saved, and
    // OnDeclineReview keeps the later of the two dates.
    Manager()->OnDeclineReview();
    ClosePopup();
}

void ModalService::ShowRateUsModal(const std::string& location)
{
    LoadAndOpenModal<RateUsModal>(RateUsModal::Address, true, nullptr, nullptr, nullptr, {std::any(location)});
}

namespace
{

using namespace PopupLook;

engine::GameObject* BuildRateUs(engine::GameObject* parent)
{
    auto* root = CreateRoot(parent, RateUsModal::Address);
    auto& card = CreateCard(*root, {900, 980});
    // The component is added before the buttons because their handlers capture its pointer; the
    // two group fields are filled as each panel is built, ahead of the final activation.
    auto* modal = root->AddComponent<RateUsModal>();

    auto* question = engine::ui::UiBuilder::CreateRect(card, "RateUsGroup", {900, 980});
    LocalizedLabel(question->gameObject(), "Question", TextKey("RateUsQuestion"), 56, {800, 240}, {0, 260});
    LocalizedButton(question->gameObject(), "HappyButton", TextKey("RateUsHappy"), Moss,
                    [modal] { modal->OnGoodRateButtonPressed(); }, {620, 120}, {0, 40});
    LocalizedButton(question->gameObject(), "BoredButton", TextKey("RateUsBored"), Amber,
                    [modal] { modal->OnAverageRateButtonPressed(); }, {620, 120}, {0, -110});
    LocalizedButton(question->gameObject(), "AngryButton", TextKey("RateUsAngry"), Clay,
                    [modal] { modal->OnBadRateButtonPressed(); }, {620, 120}, {0, -260});
    modal->rateUsGroup = &question->gameObject();

    auto* email = engine::ui::UiBuilder::CreateRect(card, "EmailUsGroup", {900, 980});
    LocalizedLabel(email->gameObject(), "Offer", TextKey("RateUsEmailOffer"), 46, {800, 360}, {0, 200});
    LocalizedButton(email->gameObject(), "EmailButton", TextKey("RateUsEmailButton"), Moss,
                    [modal] { modal->OnEmailButtonPressed(); }, {620, 120}, {0, -110});
    modal->emailUsGroup = &email->gameObject();

    // Over both panels; the back key leaves the popup the same way.
    auto* exit = LocalizedButton(card, "ExitButton", TextKey("RateUsClose"), Ink,
                                 [modal] { modal->OnExitButtonPressed(); }, {420, 110}, {0, -410});
    exit->gameObject().AddComponent<BackKey::BackKeyLinkToUIButton>();
    root->SetActive(true);
    return root;
}

} // namespace

void RegisterRateUsModal()
{
    engine::Prefabs::Register(RateUsModal::Address, &BuildRateUs);
}

} // namespace Cretavale
