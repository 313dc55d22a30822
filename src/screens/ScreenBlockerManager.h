#pragma once

#include "engine/core/Math.h"
#include "framework/Singleton.h"

#include <functional>

namespace Cretavale
{

class ModalBlocker;

// The one full-screen input blocker of the game, above every canvas, kept across scene loads. Tutorials open
// it with a hole over what the player must touch; the modal service while a popup loads.
class ScreenBlockerManager final : public QuillGames::Singleton<ScreenBlockerManager>
{
public:
    static constexpr int SortingOrder = 30000;

    ModalBlocker* modalBlocker = nullptr;

    void ActivateScreenBlocker(engine::GameObject* target, std::function<void()> callback);
    void ActivateScreenBlockerWorldPos(engine::Vector3 wPos, std::function<void()> callback);
    void DeactivateScreenBlocker();

protected:
    void Awake() override;
};

} // namespace Cretavale
