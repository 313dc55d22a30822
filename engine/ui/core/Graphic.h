#pragma once

#include "engine/core/Math.h"
#include "engine/ui/core/GraphicDraw.h"
#include "engine/ui/core/UiBehaviour.h"

namespace engine::ui
{

class Canvas;
class RectTransform;

// Something drawn in a rectangle: images and texts. A graphic that is a raycast target takes touches over its
// rectangle (whatever its colour's alpha), and stops them from reaching what lies under it.
class Graphic : public UiBehaviour
{
public:
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }
    // A drawing-only alpha of this graphic (cross-fades), apart from its colour.
    float canvasAlpha() const { return canvasAlpha_; }
    void SetCanvasAlpha(float alpha);

    RectTransform* rectTransform() const;
    // The root canvas above it, or null.
    Canvas* canvas() const;

    virtual void Draw(const GraphicDraw& draw) const = 0;
    // False when a raycast filter on this object or above refuses the point.
    bool IsRaycastLocationValid(Vector2 screenPoint) const;

    void CollectParts(UiNodeParts& parts) override;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    float canvasAlpha_ = 1;
};

Color WithAlpha(Color color, float alphaFactor);
Color Multiply(Color a, Color b);

} // namespace engine::ui
