/*
 * Gathers an object's UI parts by letting its UiBehaviour components, in component order, fill one
 * shared UiNodeParts.
 */
#include "engine/ui/UiBehaviour.h"

#include "engine/core/GameObject.h"

namespace engine::ui
{

UiNodeParts CollectParts(const GameObject& object)
{
    UiNodeParts parts;
    for (auto& component : object.Components())
        if (auto* ui = dynamic_cast<UiBehaviour*>(component.get()))
            ui->CollectParts(parts);
    return parts;
}

} // namespace engine::ui
