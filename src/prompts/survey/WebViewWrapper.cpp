/*
 * Owns one web view and relays its page callbacks as engine events. Awake creates the view, Start
 * places it below the header and shows it, and LoadUrl passes an address on. The close button and
 * OnDestroy both release the view, so the other methods test webView_ first.
 */
#include "prompts/survey/WebViewWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/widgets/Button.h"

#include <cmath>

namespace QuillGames
{

void WebViewWrapper::Awake()
{
    if (auto* button = closeButton.Get())
        button->onClick.AddListener(this, [this] { OnCloseButtonClicked(); });
    engine::GameObject::Create(WebViewObjectName, &gameObject());
    if (!Factory)
        Factory = std::make_shared<sdk::BrowserWebViewFactory>();
    // Events that arrive after the wrapper went are dropped.
    engine::Handle<WebViewWrapper> self(this);
    // Builds one callback per event from a pointer to member; the handle is resolved at each call,
    // not when the callback is made.
    auto raise = [self](engine::Event<const std::string&> WebViewWrapper::*event)
    {
        return [self, event](const std::string& url)
        {
            if (auto* wrapper = self.Get())
                (wrapper->*event).Invoke(url);
        };
    };
    webView_ = Factory->Create({.transparent = false, .userAgent = {}},
                               {raise(&WebViewWrapper::OnUrlError), raise(&WebViewWrapper::OnUrlStarted),
                                raise(&WebViewWrapper::OnUrlLoaded)});
}

void WebViewWrapper::Start()
{
    if (!webView_)
        return;
    int top = 0;
    // Without a header the page gets the full height; a header 120.6 high gives a margin of 121.
    if (auto* header = webViewHeader.Get())
        top = static_cast<int>(std::lround(header->GetScreenRect().height));
    webView_->SetMargins(0, top, 0, 0);
    webView_->SetVisibility(true);
}

void WebViewWrapper::LoadUrl(const std::string& url)
{
    if (webView_)
        webView_->LoadURL(url);
}

void WebViewWrapper::OnCloseButtonClicked()
{
    // Listeners hear of the close while the view still exists. The reset below keeps OnDestroy
    // from destroying it a second time.
    OnWebViewClosed.Invoke();
    if (webView_)
        webView_->Destroy();
    webView_.reset();
    engine::GameObject::Destroy(&gameObject());
}

void WebViewWrapper::OnDestroy()
{
    if (auto* button = closeButton.Get())
        button->onClick.RemoveListeners(this);
    OnUrlError.Clear();
    OnUrlStarted.Clear();
    OnUrlLoaded.Clear();
    if (webView_)
        webView_->Destroy();
    webView_.reset();
}

} // namespace QuillGames
