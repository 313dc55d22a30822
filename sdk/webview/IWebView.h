#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk
{

// The page events of a web view, each with the page's address.
struct WebViewHandlers
{
    std::function<void(const std::string& url)> onError;
    std::function<void(const std::string& url)> onStarted;
    std::function<void(const std::string& url)> onLoaded;
};

struct WebViewOptions
{
    bool transparent = false;
    // Empty: the platform's own.
    std::string userAgent;
};

// A web page shown over the game. Main thread.
class IWebView
{
public:
    virtual ~IWebView() = default;
    virtual void SetMargins(int left, int top, int right, int bottom) = 0;
    virtual void SetVisibility(bool visible) = 0;
    virtual void LoadURL(const std::string& url) = 0;
    // No event is raised afterwards.
    virtual void Destroy() = 0;
};

class IWebViewFactory
{
public:
    virtual ~IWebViewFactory() = default;
    virtual std::shared_ptr<IWebView> Create(const WebViewOptions& options, WebViewHandlers handlers) = 0;
};

// The desktop has no page view inside the game: a page opens in the system's browser. The load has started
// when the browser is asked; it counts as loaded once the browser started, as an error when it could not be.
class BrowserWebViewFactory final : public IWebViewFactory
{
public:
    std::shared_ptr<IWebView> Create(const WebViewOptions& options, WebViewHandlers handlers) override;
};

// Tests: records what the game asks and raises the page events on request.
class FakeWebView final : public IWebView
{
public:
    explicit FakeWebView(WebViewHandlers handlers) : handlers_(std::move(handlers)) {}

    void SetMargins(int left, int top, int right, int bottom) override { margins_ = {left, top, right, bottom}; }
    void SetVisibility(bool visible) override { visible_ = visible; }
    void LoadURL(const std::string& url) override;
    void Destroy() override;

    void RaiseLoaded();
    void RaiseError();

    const std::vector<std::string>& Loads() const { return loads_; }
    const std::vector<int>& Margins() const { return margins_; }
    bool Visible() const { return visible_; }
    bool Destroyed() const { return destroyed_; }

private:
    WebViewHandlers handlers_;
    std::vector<std::string> loads_;
    std::vector<int> margins_;
    bool visible_ = false;
    bool destroyed_ = false;
};

class FakeWebViewFactory final : public IWebViewFactory
{
public:
    std::shared_ptr<IWebView> Create(const WebViewOptions& options, WebViewHandlers handlers) override;
    // The views made so far, last one last.
    const std::vector<std::shared_ptr<FakeWebView>>& Views() const { return views_; }
    std::vector<WebViewOptions> options;

private:
    std::vector<std::shared_ptr<FakeWebView>> views_;
};

} // namespace sdk
