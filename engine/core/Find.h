#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace engine
{

// Every component of type T in the loaded scenes (active ones only unless asked), in hierarchy order, the
// scene that survives loads last.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false)
{
    std::vector<T*> found;
    for (Scene* scene : Engine::Current().Scenes().AllScenes())
    {
        for (GameObject* root : scene->GetRootGameObjects())
        {
            auto mine = root->GetComponentsInChildren<T>(includeInactive);
            for (T* component : mine)
                if (includeInactive || component->gameObject().IsLive())
                    found.push_back(component);
        }
    }
    return found;
}

template <class T> T* FindObjectOfType(bool includeInactive = false)
{
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

// A type's full name the way messages and resource names spell it: "Cretavale.MuseumGrid.MuseumGrid".
std::string DottedTypeName(const std::type_info& type);
template <class T> std::string FullTypeName() { return DottedTypeName(typeid(T)); }

} // namespace engine
