#include "engine/core/Prefabs.h"

#include "engine/core/GameObject.h"

#include <mutex>

namespace engine
{
namespace
{
std::mutex mutex;
std::map<std::string, Prefabs::Builder>& Registry()
{
    static std::map<std::string, Prefabs::Builder> registry;
    return registry;
}
} // namespace

void Prefabs::Register(const std::string& name, Builder builder)
{
    std::lock_guard lock(mutex);
    Registry()[name] = std::move(builder);
}

void Prefabs::Unregister(const std::string& name)
{
    std::lock_guard lock(mutex);
    Registry().erase(name);
}

bool Prefabs::Has(const std::string& name)
{
    std::lock_guard lock(mutex);
    return Registry().count(name) > 0;
}

GameObject* Prefabs::Instantiate(const std::string& name, GameObject* parent)
{
    Builder builder;
    {
        std::lock_guard lock(mutex);
        auto it = Registry().find(name);
        if (it == Registry().end())
            return nullptr;
        builder = it->second;
    }
    GameObject* root = builder(parent);
    if (root)
        root->prefabName_ = name;
    return root;
}

std::shared_ptr<GameObject> Prefabs::BuildTemplate(const std::string& name)
{
    if (!Has(name))
        return nullptr;
    auto holder = GameObject::Make("Templates");
    GameObject* root = Instantiate(name, holder.get());
    if (!root)
        return nullptr;
    auto owned = root->DetachFromOwner();
    if (!owned)
        owned = root->shared_from_this();
    owned->MarkScene(nullptr);
    owned->UpdateLive(false);
    return owned;
}

std::vector<std::string> Prefabs::Names()
{
    std::lock_guard lock(mutex);
    std::vector<std::string> names;
    for (auto& [name, builder] : Registry())
        names.push_back(name);
    return names;
}

} // namespace engine
