/*
 * Builds the blocker's canvas and objects in code and passes requests on to the single
 * ModalBlocker. As there is only one, a new activation takes over the one before it, including its
 * callback.
 */
#include "screens/ScreenBlockerManager.h"

#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "screens/ModalBlocker.h"

namespace Cretavale
{

void ScreenBlockerManager::Awake()
{
    // A blocker that is already assigned is kept, and no second canvas is built.
    if (modalBlocker)
        return;
    // Its own canvas on top of the others, under this object so it survives scene loads with it.
    auto* canvas = engine::ui::UiBuilder::CreateCanvas("ScreenBlockerCanvas", SortingOrder);
    auto* canvasObject = &canvas->gameObject();
    canvasObject->SetParent(&gameObject());
    auto* blockerImage =
        engine::ui::UiBuilder::CreatePanel(*canvasObject, "ModalBlocker", engine::Color{0, 0, 0, 0.35f});
    auto& blockerObject = blockerImage->gameObject();
    modalBlocker = blockerObject.AddComponent<ModalBlocker>();
    modalBlocker->interactionZone = engine::ui::UiBuilder::CreateRect(blockerObject, "InteractionZone", {0, 0});
    // Its 200 by 200 size becomes the size of the hole for world positions. It sits beside the
    // blocker object, not inside it.
    modalBlocker->auxInteractionZone =
        engine::ui::UiBuilder::CreateRect(*canvasObject, "AuxInteractionZone", {200, 200});
    modalBlocker->interactionZone->gameObject().SetActive(false);
    blockerObject.SetActive(false);
}

void ScreenBlockerManager::ActivateScreenBlocker(engine::GameObject* target, std::function<void()> callback)
{
    modalBlocker->Open(target, std::move(callback));
}

void ScreenBlockerManager::ActivateScreenBlockerWorldPos(engine::Vector3 wPos, std::function<void()> callback)
{
    modalBlocker->OpenAtWorldPos(wPos, std::move(callback));
}

void ScreenBlockerManager::DeactivateScreenBlocker()
{
    // Without an open blocker this does nothing, so deactivating twice runs the callback once.
    if (modalBlocker && modalBlocker->gameObject().activeSelf())
        modalBlocker->Close();
}

} // namespace Cretavale
