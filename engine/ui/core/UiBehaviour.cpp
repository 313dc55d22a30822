#include "engine/ui/core/UiBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneChanges.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/CanvasGroup.h"
#include "engine/ui/core/ContentSizeFitter.h"
#include "engine/ui/core/Graphic.h"
#include "engine/ui/core/LayoutElement.h"
#include "engine/ui/core/LayoutGroup.h"
#include "engine/ui/core/RectMask2D.h"

#include <memory>

namespace engine::ui
{
namespace
{
struct Entry
{
    uint64_t version = 0;
    bool filled = false;
    UiNodeParts parts;
    // The enabled ones as of a scene change count: enabling or disabling a component moves the count, so while it
    // stands the walks need not look at every component's flag again.
    uint64_t enabledAt = 0;
    UiNodeParts enabled;
};

template <class T> T* IfEnabled(T* component) { return component && component->enabled() ? component : nullptr; }
} // namespace

UiNodeParts PartsOf(const GameObject& object)
{
    auto* entry = static_cast<Entry*>(object.ComponentsCache());
    if (!entry)
    {
        auto made = std::make_shared<Entry>();
        entry = made.get();
        object.SetComponentsCache(std::move(made));
    }
    if (!entry->filled || entry->version != object.ComponentsVersion())
    {
        // Dynamic casts are the walk's main cost; do them once per change of the object's components.
        entry->parts = {};
        for (auto& component : object.Components())
            if (!component->IsPendingDestroy())
                if (auto* ui = dynamic_cast<UiBehaviour*>(component.get()))
                    ui->CollectParts(entry->parts);
        entry->version = object.ComponentsVersion();
        entry->filled = true;
        entry->enabledAt = 0;
    }
    uint64_t now = SceneChangeCount();
    if (entry->enabledAt != now)
    {
        const UiNodeParts& p = entry->parts;
        entry->enabled = UiNodeParts{p.rect,
                                     IfEnabled(p.canvas),
                                     IfEnabled(p.group),
                                     IfEnabled(p.graphic),
                                     IfEnabled(p.layout),
                                     IfEnabled(p.fitter),
                                     IfEnabled(p.mask),
                                     IfEnabled(p.element)};
        entry->enabledAt = now;
    }
    return entry->enabled;
}

} // namespace engine::ui
