/*
 * Finds a graphic's root canvas and asks the raycast filters on it and above whether a touch
 * counts, both by walking up the parents, and holds small colour and scale helpers for drawing.
 */
#include "engine/ui/core/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/ICanvasRaycastFilter.h"
#include "engine/ui/core/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

// The determinant is the area scale, so its root is a length scale: axis scales 2 and 8 give 4.
// The absolute value keeps a mirrored rectangle from giving NaN.
float GraphicDraw::PixelsPerUnit() const { return std::sqrt(std::abs(geometry.toScreen.Determinant())); }

Color WithAlpha(Color color, float alphaFactor) { return {color.r, color.g, color.b, color.a * alphaFactor}; }
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Graphic::SetCanvasAlpha(float alpha) { canvasAlpha_ = std::clamp(alpha, 0.0f, 1.0f); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const
{
    for (const GameObject* at = &gameObject(); at; at = at->parent())
        if (auto* found = at->GetComponent<Canvas>(); found && found->enabled())
            return found->rootCanvas();
    return nullptr;
}

void Graphic::CollectParts(UiNodeParts& parts)
{
    if (!parts.graphic)
        parts.graphic = this;
}

bool Graphic::IsRaycastLocationValid(Vector2 screenPoint) const
{
    for (const GameObject* at = &gameObject(); at; at = at->parent())
    {
        for (auto& component : at->Components())
        {
            auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(component.get());
            if (filter && component->enabled() && !filter->IsRaycastLocationValid(screenPoint))
                return false;
        }
        // The walk ends at the nearest object with a canvas, enabled or not, after that object's
        // own filters have been asked.
        if (at->GetComponent<Canvas>())
            break;
    }
    return true;
}

} // namespace engine::ui
