#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine
{
class GameObject;
}

namespace engine::ui
{

class Canvas;
class Graphic;

struct RaycastResult
{
    RaycastResult() = default;
    RaycastResult(GameObject* object, Graphic* hitGraphic, Canvas* hitCanvas)
        : gameObject(object), graphic(hitGraphic), canvas(hitCanvas)
    {
    }

    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    // A hit in the 3D scene below the UI (a collider): where, and how far along the camera's ray.
    bool world = false;
    Vector3 worldPosition;
    Vector3 worldNormal;
    float distance = 0;

    explicit operator bool() const { return gameObject != nullptr; }
};

// Which graphic a touch at a screen point (pixels, origin lower-left) lands on: over every active root canvas,
// highest sorting order first, and within a canvas the one drawn last (later siblings over earlier ones,
// children over their parent). A graphic counts when it is enabled, a raycast target, contains the point,
// lies inside the masks above it, no CanvasGroup above it turns off blocksRaycasts, and no raycast filter
// refuses the point.
class GraphicRaycaster
{
public:
    static RaycastResult Raycast(Vector2 screenPoint);
    // Every graphic under the point, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // Only within one canvas's tree.
    static RaycastResult Raycast(Canvas& canvas, Vector2 screenPoint);
};

} // namespace engine::ui
