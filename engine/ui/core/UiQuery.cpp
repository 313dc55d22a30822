/*
 * Resolves slash-separated object names to an object, across the loaded scenes or below a given
 * root, and gives null when no candidate matches.
 */
#include "engine/ui/core/UiQuery.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <vector>

namespace engine::ui
{

GameObject* UiQuery::Find(std::string_view path)
{
    auto* engine = Engine::TryCurrent();
    if (!engine || path.empty())
        return nullptr;
    size_t slash = path.find('/');
    // "Canvas/Panel/OkButton" splits into "Canvas" and "Panel/OkButton"; without a slash the whole
    // path is the root name and the rest is empty.
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto& scenes = engine->Scenes();
    for (Scene* scene : scenes.ScenesInSearchOrder())
    {
        for (GameObject* root : scene->GetRootGameObjects())
        {
            if (root->name() != rootName || root->IsDestroyed())
                continue;
            // A miss moves on to the next root, since several roots can share a name.
            if (GameObject* found = root->Find(rest))
                return found;
        }
    }
    return nullptr;
}

GameObject* UiQuery::Find(const GameObject& root, std::string_view path)
{
    if (GameObject* found = root.Find(path))
        return found;
    std::string_view own = root.name();
    // The name must end at the path's end or at a slash, so root "Panel" does not claim
    // "Panel2/Ok".
    if (path.substr(0, own.size()) == own && (path.size() == own.size() || path[own.size()] == '/'))
        return root.Find(path.size() == own.size() ? std::string_view{} : path.substr(own.size() + 1));
    return nullptr;
}

} // namespace engine::ui
