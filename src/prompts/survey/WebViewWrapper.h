#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "sdk/webview/IWebView.h"

#include <memory>
#include <string>

namespace engine::ui
{
class Button;
class RectTransform;
} // namespace engine::ui

namespace QuillGames
{

// Hosts a web view under a header bar with a close button. The page events are raised with the page's
// address; closing raises OnWebViewClosed, then the web view and the wrapper's own object go.
class WebViewWrapper : public engine::Behaviour
{
public:
    static constexpr const char* WebViewObjectName = "WebViewObject";
    // Makes the web views; the desktop's (pages in the system browser) unless a test sets another.
    static inline std::shared_ptr<sdk::IWebViewFactory> Factory;

    engine::Handle<engine::ui::Button> closeButton;
    engine::Handle<engine::ui::RectTransform> webViewHeader;

    engine::Event<const std::string&> OnUrlError;
    engine::Event<const std::string&> OnUrlStarted;
    engine::Event<const std::string&> OnUrlLoaded;
    engine::Event<> OnWebViewClosed;

    void LoadUrl(const std::string& url);
    void OnCloseButtonClicked();
    const std::shared_ptr<sdk::IWebView>& WebView() const { return webView_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<sdk::IWebView> webView_;
};

} // namespace QuillGames
