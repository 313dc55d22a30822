#pragma once

#include "engine/core/GameObject.h"

#include <string_view>

namespace engine::ui
{

// Finds widgets by path of object names, "Canvas/Panel/OkButton".
class UiQuery
{
public:
    // The path's first name is a root object of a loaded scene (the active scene first, then the others, the
    // surviving scene last); the rest are children. Null when nothing matches.
    static GameObject* Find(std::string_view path);
    // The path below `root` ("Panel/OkButton"); a path that starts with root's own name also works.
    static GameObject* Find(const GameObject& root, std::string_view path);

    template <class T> static T* FindWidget(std::string_view path)
    {
        GameObject* found = Find(path);
        return found ? found->GetComponent<T>() : nullptr;
    }
    template <class T> static T* FindWidget(const GameObject& root, std::string_view path)
    {
        GameObject* found = Find(root, path);
        return found ? found->GetComponent<T>() : nullptr;
    }
};

} // namespace engine::ui
