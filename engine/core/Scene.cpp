/*
 * Answers look-ups over a scene's own roots, passing over objects that are destroyed but still in
 * the list.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine
{

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (auto& root : roots_)
        if (!root->IsDestroyed())
            roots.push_back(root.get());
    return roots;
}

GameObject* Scene::FindRoot(const std::string& name) const
{
    // Children are not searched; among equal names the first root in list order wins.
    for (auto& root : roots_)
        if (root->name() == name && !root->IsDestroyed())
            return root.get();
    return nullptr;
}

} // namespace engine
