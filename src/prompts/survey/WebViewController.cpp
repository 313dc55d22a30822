/*
 * Opens the scheduled survey page and decides whether the survey counts as answered. OnEnable
 * subscribes to the wrapper's events, and Start hands the wrapper the address. The load event sets
 * pageLoaded_, which the close event reads before the panel is hidden and this object destroyed.
 */
#include "prompts/survey/WebViewController.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "prompts/survey/SurveyService.h"
#include "prompts/survey/WebViewWrapper.h"

namespace Cretavale
{

void WebViewController::Start()
{
    auto service = ServiceLocator::GameServices::GetService<SurveyService>();
    auto* wrapper = webViewWrapper.Get();
    if (!service || !wrapper)
        return;
    auto url = service->PopScheduledSurveyUrl();
    // A missing address and a refused one end here alike, so LoadUrl is reached only with an
    // address that passed the check.
    if (!url || !SurveyService::IsAllowedSurveyUrl(*url))
    {
        engine::Log::Warning("The survey link is not an https address on an allowed host; it is not opened", "survey");
        return;
    }
    wrapper->LoadUrl(*url);
}

void WebViewController::OnEnable()
{
    auto* wrapper = webViewWrapper.Get();
    if (!wrapper)
        return;
    closedSubscription_ = wrapper->OnWebViewClosed.Subscribe([this] { OnWebViewClosed(); });
    loadedSubscription_ = wrapper->OnUrlLoaded.Subscribe([this](const std::string&) { pageLoaded_ = true; });
}

// Both callbacks capture this, so the subscriptions must not outlast the enabled controller.
void WebViewController::OnDisable()
{
    closedSubscription_.Reset();
    loadedSubscription_.Reset();
}

void WebViewController::OnWebViewClosed()
{
    if (pageLoaded_)
    {
        if (auto service = ServiceLocator::GameServices::GetService<SurveyService>())
            service->SetLastAnsweredSurveyVersion(service->GetCurrentSurveyVersion());
    }
    else
        engine::Log::Info("The survey page closed before it loaded; the survey stays open", "survey");
    if (panel)
        panel->SetActive(false);
    engine::GameObject::Destroy(&gameObject());
}

} // namespace Cretavale
