/*
 * Hands out clones of template objects and takes them back for reuse, with one pool per template.
 * The static calls forward to the singleton; without one, spawning gives null and the other calls
 * do nothing. A spawn finds or creates the template's pool, takes a clone and records it in
 * instanceLookup, and a release uses that record to find the pool again. Both tables hold for one
 * scene only, as a scene load empties them.
 */
#include "framework/utility/PoolManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <fmt/format.h>
#include <stdexcept>

namespace Cretavale::Utility
{

void PoolManager::WarmPool(engine::GameObject* prefab, int size)
{
    if (auto* manager = Instance())
        manager->warmPool(prefab, size);
}

engine::GameObject* PoolManager::SpawnObject(engine::GameObject* prefab)
{
    return SpawnObject(prefab, engine::Vector3::Zero(), engine::Quaternion::Identity());
}

engine::GameObject* PoolManager::SpawnObject(engine::GameObject* prefab, engine::Vector3 position,
                                             engine::Quaternion rotation)
{
    auto* manager = Instance();
    return manager ? manager->spawnObject(prefab, position, rotation) : nullptr;
}

void PoolManager::ReleaseObject(engine::GameObject* clone)
{
    if (auto* manager = Instance())
        manager->releaseObject(clone);
}

void PoolManager::Awake()
{
    ForgetPools();
    // The callback captures this, so OnDestroy has to end the subscription before the manager
    // goes.
    sceneLoadedSubscription_ = engine::Engine::Current().Scenes().sceneLoaded.Subscribe(
        [this](engine::Scene&, engine::LoadSceneMode) { ForgetPools(); });
}

void PoolManager::Start()
{
    Singleton<PoolManager>::Start();
}

void PoolManager::OnDestroy()
{
    sceneLoadedSubscription_.Reset();
}

// While logStatus is off, dirty stays set, so turning it on later prints the state once even if
// nothing has changed since.
void PoolManager::Update()
{
    if (!logStatus || !dirty)
        return;
    for (const auto& entry : templateLookup)
    {
        if (!entry.pool)
            continue;
        const std::string& name = entry.prefab ? entry.prefab->name() : entry.name;
        engine::Log::Info(fmt::format("Object Pool for Prefab: {0} In Use: {1} Total {2}", name,
                                      entry.pool->InUseCount(), entry.pool->TotalCount()));
    }
    dirty = false;
}

PoolManager::TemplatePool* PoolManager::Find(const engine::GameObject* prefab)
{
    for (auto& entry : templateLookup)
    {
        // A pool whose template went is no pool for a new object at the same address.
        if (entry.key == prefab && entry.prefab.Get() == prefab)
            return &entry;
    }
    return nullptr;
}

// Gives an empty handle when the template is gone or the clone could not be made; spawnObject
// turns that into an error and a null result.
engine::Handle<engine::GameObject> PoolManager::MakeInstance(const engine::Handle<engine::GameObject>& prefab)
{
    engine::GameObject* original = prefab.Get();
    if (!original)
        return {};
    engine::GameObject* clone = engine::GameObject::Instantiate(*original, root.Get(), true);
    if (!clone)
        return {};
    // Waiting instances stay out of sight until they are taken.
    clone->SetActive(false);
    return engine::Handle<engine::GameObject>(clone);
}

// The returned reference points into templateLookup, so it holds only until that vector changes
// again. A spawn creates a pool too, so warming a template after its first spawn throws.
PoolManager::TemplatePool& PoolManager::CreatePool(engine::GameObject* prefab, int size)
{
    if (Find(prefab))
        throw std::logic_error("Pool for prefab " + prefab->name() + " has already been created");
    // Pools whose template went cannot be asked for again.
    for (auto& entry : templateLookup)
    {
        if (!entry.prefab)
            DropPool(entry);
    }
    // Entries are erased after the loop, not inside it, because erasing would upset the iteration;
    // DropPool has left their pool null as the mark.
    std::erase_if(templateLookup, [](const TemplatePool& entry) { return !entry.pool; });
    TemplatePool entry;
    entry.prefab = engine::Handle<engine::GameObject>(prefab);
    entry.key = prefab;
    entry.name = prefab->name();
    auto handle = entry.prefab;
    // The factory captures a handle to the template, not the entry, which is about to be moved
    // into the vector. A negative size counts as 0.
    entry.pool = std::make_unique<Pool>([this, handle] { return MakeInstance(handle); },
                                        static_cast<size_t>(size > 0 ? size : 0),
                                        [](const engine::Handle<engine::GameObject>& item) { return bool(item); });
    templateLookup.push_back(std::move(entry));
    dirty = true;
    return templateLookup.back();
}

void PoolManager::warmPool(engine::GameObject* prefab, int size)
{
    if (!prefab || prefab->IsDestroyed())
    {
        engine::Log::Error("PoolManager.WarmPool: the template is missing or destroyed");
        return;
    }
    CreatePool(prefab, size);
}

engine::GameObject* PoolManager::spawnObject(engine::GameObject* prefab, engine::Vector3 position,
                                             engine::Quaternion rotation)
{
    if (!prefab || prefab->IsDestroyed())
    {
        engine::Log::Error("PoolManager.SpawnObject: the template is missing or destroyed");
        return nullptr;
    }
    TemplatePool* entry = Find(prefab);
    if (!entry)
        entry = &CreatePool(prefab, 1);
    auto handle = entry->pool->Get();
    engine::GameObject* clone = handle.Get();
    if (!clone)
    {
        engine::Log::Error("PoolManager.SpawnObject: could not make an instance of " + entry->name);
        return nullptr;
    }
    // Placed before it is activated, so whatever runs on activation sees the final position and
    // rotation.
    clone->transform().SetPosition(position);
    clone->transform().SetRotation(rotation);
    clone->SetActive(true);
    // Assignment replaces a record left by a destroyed object that had the same address. The raw
    // pool pointer stays valid when templateLookup reallocates, since each pool has its own heap
    // allocation.
    instanceLookup[clone] = {handle, entry->pool.get()};
    dirty = true;
    return clone;
}

void PoolManager::releaseObject(engine::GameObject* clone)
{
    if (!clone)
    {
        engine::Log::Warning("No pool contains the object: null");
        return;
    }
    // Happens before the lookup, so an object that no pool knows is deactivated as well.
    clone->SetActive(false);
    auto found = instanceLookup.find(clone);
    // A record whose handle no longer leads to this object belongs to an earlier one at the same
    // address, and is dropped.
    if (found != instanceLookup.end() && found->second.instance.Get() != clone)
    {
        instanceLookup.erase(found);
        found = instanceLookup.end();
    }
    if (found == instanceLookup.end())
    {
        engine::Log::Warning("No pool contains the object: " + clone->name());
        return;
    }
    found->second.pool->Release(found->second.instance);
    // With the record gone, a second release of the same clone ends in the warning instead of
    // putting it into the pool twice.
    instanceLookup.erase(found);
    dirty = true;
}

void PoolManager::DropPool(TemplatePool& entry)
{
    // Waiting instances are reachable through their pool only: they go with it instead of piling up under a
    // root that outlives the scene. Instances in use stay with their callers, no longer recorded.
    for (const auto& waiting : entry.pool->FreeItems())
    {
        if (engine::GameObject* object = waiting.Get())
            engine::GameObject::Destroy(object);
    }
    Pool* pool = entry.pool.get();
    // Records are removed together with the pool, since they would otherwise keep a pointer to a
    // deleted one.
    std::erase_if(instanceLookup, [pool](const auto& record) { return record.second.pool == pool; });
    entry.pool.reset();
}

void PoolManager::ForgetPools()
{
    for (auto& entry : templateLookup)
        DropPool(entry);
    templateLookup.clear();
    instanceLookup.clear();
}

} // namespace Cretavale::Utility
