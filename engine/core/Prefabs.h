#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine
{

class GameObject;

// Object templates by name: a builder creates the object (under a parent, or as a root of the active scene
// when the parent is null) and returns its root. Process-wide, like shipped assets.
class Prefabs
{
public:
    using Builder = std::function<GameObject*(GameObject* parent)>;

    static void Register(const std::string& name, Builder builder);
    static void Unregister(const std::string& name);
    static bool Has(const std::string& name);
    // Null when no template has that name.
    static GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
    static std::vector<std::string> Names();
};

} // namespace engine
