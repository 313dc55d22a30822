#include "engine/log/Log.h"
#include "engine/platform/PlatformShell.h"
#include "sdk/webview/IWebView.h"

namespace sdk
{

namespace
{

class BrowserWebView final : public IWebView
{
public:
    explicit BrowserWebView(WebViewHandlers handlers) : handlers_(std::move(handlers)) {}

    void SetMargins(int, int, int, int) override {}
    void SetVisibility(bool) override {}
    void LoadURL(const std::string& url) override
    {
        if (destroyed_)
            return;
        // Copies: a handler may destroy the view.
        if (auto started = handlers_.onStarted)
            started(url);
        const bool opened = engine::PlatformShell::Current().OpenUrl(url);
        engine::Log::Info(opened ? "The page opened in the browser" : "The page could not be opened in the browser",
                          "webview");
        // Picked only now, so if the started handler destroyed the view, the handlers are already
        // empty and no second event follows.
        auto done = opened ? handlers_.onLoaded : handlers_.onError;
        if (done && !destroyed_)
            done(url);
    }
    void Destroy() override
    {
        destroyed_ = true;
        // Also releases whatever the callbacks captured.
        handlers_ = {};
    }

private:
    WebViewHandlers handlers_;
    bool destroyed_ = false;
};

} // namespace

std::shared_ptr<IWebView> BrowserWebViewFactory::Create(const WebViewOptions&, WebViewHandlers handlers)
{
    return std::make_shared<BrowserWebView>(std::move(handlers));
}

void FakeWebView::LoadURL(const std::string& url)
{
    if (destroyed_)
        return;
    loads_.push_back(url);
    if (auto started = handlers_.onStarted)
        started(url);
}

void FakeWebView::Destroy()
{
    destroyed_ = true;
    handlers_ = {};
}

void FakeWebView::RaiseLoaded()
{
    // The handler and the address are both copied, because the handler may call Destroy or add
    // another load while it runs. After loads A and B, B is reported; before any load nothing is
    // raised.
    if (auto loaded = handlers_.onLoaded; loaded && !loads_.empty())
        loaded(std::string(loads_.back()));
}

void FakeWebView::RaiseError()
{
    if (auto error = handlers_.onError; error && !loads_.empty())
        error(std::string(loads_.back()));
}

std::shared_ptr<IWebView> FakeWebViewFactory::Create(const WebViewOptions& viewOptions, WebViewHandlers handlers)
{
    // Grows in step with views_, so options[i] belongs to Views()[i].
    options.push_back(viewOptions);
    auto view = std::make_shared<FakeWebView>(std::move(handlers));
    views_.push_back(view);
    return view;
}

} // namespace sdk
