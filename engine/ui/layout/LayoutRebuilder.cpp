/*
 * Updates the nearest enabled canvas at or above the rectangle, the whole canvas and not just this
 * rectangle's part.
 */
#include "engine/ui/layout/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/LayoutGroup.h"
#include "engine/ui/core/RectTransform.h"

namespace engine::ui
{

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect)
{
    for (const GameObject* at = &rect.gameObject(); at; at = at->parent())
    {
        if (auto* canvas = at->GetComponent<Canvas>(); canvas && canvas->enabled())
        {
            canvas->ForceUpdateCanvas();
            return;
        }
    }
    // Without an enabled canvas, only the rectangle's own group is laid out; groups further up are
    // not.
    if (auto* group = rect.GetComponent<LayoutGroup>())
        group->SetLayout(rect.rect());
}

} // namespace engine::ui
