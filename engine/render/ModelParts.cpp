/*
 * Finds renderers in a hierarchy by the name of the mesh they draw, so one without a mesh never
 * matches. FindPart takes the front of FindParts' list, or null.
 */
#include "engine/render/ModelParts.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine
{

std::vector<Renderer*> FindParts(const GameObject& root, std::string_view name)
{
    std::vector<Renderer*> found;
    for (Renderer* renderer : root.GetComponentsInChildren<Renderer>(true))
        if (const auto& mesh = renderer->RenderMesh(); mesh && mesh->name == name)
            found.push_back(renderer);
    return found;
}

Renderer* FindPart(const GameObject& root, std::string_view name)
{
    auto parts = FindParts(root, name);
    return parts.empty() ? nullptr : parts.front();
}

} // namespace engine
