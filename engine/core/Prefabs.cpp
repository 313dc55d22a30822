/*
 * Keeps a name-to-builder table for the running engine and makes objects from it. The table is
 * read and written under its mutex, while builders run with the mutex released. BuildTemplate goes
 * through Instantiate too, then takes the result away from its temporary parent.
 */
#include "engine/core/Prefabs.h"

#include "engine/core/EngineParts.h"
#include "engine/core/GameObject.h"

#include <mutex>

namespace engine
{
namespace
{
// The engine's templates; any thread may register one.
struct Templates
{
    std::mutex mutex;
    std::map<std::string, Prefabs::Builder> builders;
};
} // namespace

void Prefabs::Register(const std::string& name, Builder builder)
{
    auto& templates = Part<Templates>();
    std::lock_guard lock(templates.mutex);
    // A second registration under the same name replaces the first.
    templates.builders[name] = std::move(builder);
}

void Prefabs::Unregister(const std::string& name)
{
    auto& templates = Part<Templates>();
    std::lock_guard lock(templates.mutex);
    templates.builders.erase(name);
}

bool Prefabs::Has(const std::string& name)
{
    auto& templates = Part<Templates>();
    std::lock_guard lock(templates.mutex);
    return templates.builders.count(name) > 0;
}

GameObject* Prefabs::Instantiate(const std::string& name, GameObject* parent)
{
    Builder builder;
    {
        auto& templates = Part<Templates>();
        std::lock_guard lock(templates.mutex);
        auto it = templates.builders.find(name);
        if (it == templates.builders.end())
            return nullptr;
        // Copied out so the call happens after the lock ends: the mutex is not recursive, and a
        // builder that itself uses Prefabs would block on it.
        builder = it->second;
    }
    GameObject* root = builder(parent);
    // Set after the builder returns, so the outer name wins: if A's builder returns
    // Instantiate("B"), the object is marked A.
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
    // Has and Instantiate lock separately, so the name may be gone by now; a builder may also
    // return null.
    if (!root)
        return nullptr;
    // The holder is released on return, so the root needs an owner of its own first.
    auto owned = root->DetachFromOwner();
    if (!owned)
        owned = root->shared_from_this();
    owned->MarkScene(nullptr);
    owned->UpdateLive(false);
    return owned;
}

std::vector<std::string> Prefabs::Names()
{
    auto& templates = Part<Templates>();
    std::lock_guard lock(templates.mutex);
    std::vector<std::string> names;
    for (auto& [name, builder] : templates.builders)
        names.push_back(name);
    return names;
}

} // namespace engine
