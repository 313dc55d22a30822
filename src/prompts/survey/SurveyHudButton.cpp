/*
 * Runs the survey entry on the HUD, from the button through the confirmation to the web page, and
 * builds the objects for it. A polling routine shows or hides the button by asking the survey
 * service. The click handlers switch between the confirmation and web-view panels, and confirming
 * hands the link to the service before the page content is built. AddSurveyHud wires the component
 * to its objects once, while the web content is built anew for each opening.
 */
#include "prompts/survey/SurveyHudButton.h"

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/LocalizationUtils.h"
#include "localization/LocalizedComponents.h"
#include "popups/PopupLook.h"
#include "prompts/survey/SurveyService.h"
#include "prompts/survey/WebViewController.h"
#include "prompts/survey/WebViewWrapper.h"
#include "screens/ScreenStateController.h"
#include "tutorial-gate/ITutorialService.h"

namespace Cretavale
{

using QuillGames::TolmarLocalization::TextKey;

namespace
{

std::shared_ptr<SurveyService> Service()
{
    return ServiceLocator::GameServices::GetService<SurveyService>();
}

void SetActive(engine::GameObject* object, bool active)
{
    if (object)
        object->SetActive(active);
}

} // namespace

void SurveyHudButton::Awake()
{
    SetActive(surveyPanel, false);
    SetActive(webviewPanel, false);
}

void SurveyHudButton::OnEnable()
{
    // The onboarding state is read once per enable, so a player who finishes it while this object
    // stays enabled gets the button after the next enable. Hiding the button here matters because
    // no routine runs to do it.
    if (HasFinishedInitialGuidedOnboarding())
        StartRoutine(CheckSurveyButton());
    else
        SetActive(surveyButton, false);
}

bool SurveyHudButton::ShouldShowButton() const
{
    auto service = Service();
    // Not while the survey itself is open.
    if (!service || (webviewPanel && webviewPanel->activeSelf()))
        return false;
    return service->IsInternetStatusOnline() && service->IsValidSurveyActive();
}

engine::Routine SurveyHudButton::CheckSurveyButton()
{
    while (true)
    {
        // The button follows a change with a delay of up to one interval: if the network drops one
        // second after a check, the button goes about two seconds later.
        SetActive(surveyButton, ShouldShowButton());
        co_await engine::Delay(CheckIntervalSeconds);
    }
}

void SurveyHudButton::OnSurveyButtonClicked()
{
    // The screen state changes along with the panels; cancelling sets it back to "Museum", while
    // confirming leaves it as it is.
    ScreenStateController::Instance()->ChangeScreen("SurveyConfirmPanel");
    SetActive(surveyPanel, true);
    SetActive(webviewPanel, false);
}

void SurveyHudButton::OnCancelSurveyClicked()
{
    ScreenStateController::Instance()->ChangeScreen("Museum");
    SetActive(surveyPanel, false);
}

void SurveyHudButton::OnConfirmSurveyClicked()
{
    SetActive(surveyPanel, false);
    ShowSurveyWebview();
}

void SurveyHudButton::ShowSurveyWebview()
{
    // The link is scheduled before the page is built and shown, so it is already waiting in the
    // service when the new content comes alive. With no entry for the language an empty optional
    // is scheduled, which also clears an older link.
    if (auto service = Service())
        service->ScheduleSurveyUrl(service->GetCurrentSurveyUrl());
    if (webviewPanel)
    {
        // Each opening gets fresh content: the wrapper goes when its page is closed.
        BuildSurveyWebView(*webviewPanel);
        webviewPanel->SetActive(true);
    }
    // Hidden at once instead of at the next check; from then on the active web-view panel makes
    // ShouldShowButton return false.
    SetActive(surveyButton, false);
}

namespace
{

using namespace PopupLook;

} // namespace

engine::GameObject* BuildSurveyWebView(engine::GameObject& panel)
{
    using engine::ui::UiBuilder;
    auto* content = engine::GameObject::Create("SurveyWebView", &panel);
    // Kept inactive while it is put together, so the wrapper and the controller wake only after
    // their handles and the panel pointer are set.
    content->SetActive(false);
    content->AddComponent<engine::ui::RectTransform>()->Stretch();
    UiBuilder::CreatePanel(*content, "Page", Paper);

    auto* wrapperObject = engine::GameObject::Create("WebViewWrapper", content);
    wrapperObject->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* header = UiBuilder::CreateImage(*wrapperObject, "Header", {1080, 160}, Amber, nullptr, {0, 880});
    LocalizedLabel(header->gameObject(), "Title", TextKey("SurveyWebViewTitle"), 56, {700, 120}, {-120, 0}, Paper);
    // No click handler is given here; the wrapper receives the button through its closeButton
    // handle below.
    auto* close = LocalizedButton(header->gameObject(), "CloseButton", TextKey("SurveyClose"), Clay, nullptr,
                                  {260, 110}, {380, 0});
    LocalizedLabel(*wrapperObject, "Note", TextKey("SurveyWebViewNote"), 44, {900, 600}, {0, 100});

    auto* wrapper = wrapperObject->AddComponent<QuillGames::WebViewWrapper>();
    wrapper->closeButton = engine::Handle<engine::ui::Button>(close);
    wrapper->webViewHeader =
        engine::Handle<engine::ui::RectTransform>(header->gameObject().GetComponent<engine::ui::RectTransform>());

    auto* controller = content->AddComponent<WebViewController>();
    controller->webViewWrapper = engine::Handle<QuillGames::WebViewWrapper>(wrapper);
    controller->panel = &panel;
    content->SetActive(true);
    return content;
}

void AddSurveyHud(engine::GameObject& canvas)
{
    using engine::ui::UiBuilder;
    auto* hud = engine::GameObject::Create("SurveyHud", &canvas);
    // Inactive until the three object fields are set. Awake hides the two panels through those
    // fields, and SetActive skips null ones, so waking earlier would leave both panels visible.
    hud->SetActive(false);
    hud->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* component = hud->AddComponent<SurveyHudButton>();

    auto* button = LocalizedButton(*hud, "SurveyButton", TextKey("SurveyButton"), Amber,
                                   [component] { component->OnSurveyButtonClicked(); }, {280, 110}, {360, 820});
    component->surveyButton = &button->gameObject();

    auto* confirm = UiBuilder::CreatePanel(*hud, "SurveyPanel", {0, 0, 0, 0.6f});
    auto& card = CreateCard(confirm->gameObject(), {880, 640});
    LocalizedLabel(card, "Text", TextKey("SurveyConfirmText"), 44, {800, 340}, {0, 110});
    LocalizedButton(card, "ConfirmButton", TextKey("SurveyConfirm"), Moss,
                    [component] { component->OnConfirmSurveyClicked(); }, {380, 120}, {-200, -200});
    LocalizedButton(card, "CancelButton", TextKey("SurveyCancel"), Clay,
                    [component] { component->OnCancelSurveyClicked(); }, {380, 120}, {200, -200});
    component->surveyPanel = &confirm->gameObject();

    // Starts as an empty, stretched holder; ShowSurveyWebview fills it when the player confirms.
    auto* webview = UiBuilder::CreateRect(*hud, "WebViewPanel", {1080, 1920});
    webview->Stretch();
    component->webviewPanel = &webview->gameObject();
    hud->SetActive(true);
}

} // namespace Cretavale
