#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine
{
class GameObject;
}
namespace QuillGames
{
class WebViewWrapper;
}

namespace Cretavale
{

// The survey's web-view panel: it opens the link the survey service holds for it and, when the player closes
// the page after it loaded, records the survey's version as answered. A page that never loaded (an error, or
// a close before it came) leaves the survey open for another try.
class WebViewController : public engine::Behaviour
{
public:
    engine::Handle<QuillGames::WebViewWrapper> webViewWrapper;
    // The panel to hide once the page is closed.
    engine::GameObject* panel = nullptr;

    bool PageLoaded() const { return pageLoaded_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnWebViewClosed();

    bool pageLoaded_ = false;
    engine::Subscription closedSubscription_;
    engine::Subscription loadedSubscription_;
};

} // namespace Cretavale
