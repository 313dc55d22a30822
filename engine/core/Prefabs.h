#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class GameObject;

// Object templates by name: a builder creates the object (under a parent, or as a root of the active scene
// when the parent is null) and returns its root. The running engine's: each run registers its own.
class Prefabs
{
public:
    using Builder = std::function<GameObject*(GameObject* parent)>;

    static void Register(const std::string& name, Builder builder);
    static void Unregister(const std::string& name);
    static bool Has(const std::string& name);
    // Null when no template has that name. The object remembers the template's name (GameObject::PrefabName),
    // so GameObject::Instantiate of it runs the builder again.
    static GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
    // The template as an object of its own outside every scene: it never wakes and is not found by scene
    // searches; it is there to be cloned (GameObject::Instantiate) and goes when the last owner lets go.
    // Null when no template has that name.
    static std::shared_ptr<GameObject> BuildTemplate(const std::string& name);
    static std::vector<std::string> Names();
};

} // namespace engine
