#include "engine/assets/Addressables.h"

#include "engine/async/Awaitables.h"
#include "engine/core/EngineParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace engine
{
namespace
{
struct Loaded
{
    std::shared_ptr<void> object;
    int count = 0;
};

// An instance InstantiateAsync made, with the operation that owns it.
struct TrackedInstance
{
    Handle<GameObject> instance;
    std::shared_ptr<detail::OperationBase> operation;
};

// The engine's loaded assets, with their reference counts, and the test switches.
struct Registry
{
    std::map<std::pair<std::string, std::type_index>, Loaded> loaded;
    std::unordered_map<const void*, std::pair<std::string, std::type_index>> byObject;
    std::vector<std::string> failing;
    std::map<std::string, int> delays;
    std::vector<TrackedInstance> instances;
};

Registry& TheRegistry() { return Part<Registry>(); }

constexpr const char* Channel = "assets";

bool Fails(std::string_view key)
{
    auto& failing = TheRegistry().failing;
    return std::find(failing.begin(), failing.end(), key) != failing.end();
}

int DelayOf(std::string_view key)
{
    auto& delays = TheRegistry().delays;
    auto it = delays.find(std::string(key));
    return it == delays.end() ? 0 : it->second;
}

void Unref(const std::string& address, std::type_index type);

// Instances destroyed by a scene unload or Destroy give their template back; released ones are forgotten.
void SweepInstances()
{
    auto& instances = TheRegistry().instances;
    for (size_t i = 0; i < instances.size();)
    {
        auto operation = instances[i].operation;
        if (operation->released)
        {
            instances.erase(instances.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!instances[i].instance)
        {
            instances.erase(instances.begin() + static_cast<std::ptrdiff_t>(i));
            detail::ReleaseOperation(*operation);
            continue;
        }
        ++i;
    }
}

void Unref(const std::string& address, std::type_index type)
{
    auto& registry = TheRegistry();
    auto it = registry.loaded.find({address, type});
    if (it == registry.loaded.end())
        return;
    if (--it->second.count <= 0)
    {
        registry.byObject.erase(it->second.object.get());
        registry.loaded.erase(it);
    }
}

// Loads (or reuses) an entry as a type and counts one reference for the operation.
std::shared_ptr<void> Acquire(const CatalogEntry& entry, const detail::AssetTypeOps& ops, detail::OperationBase& op)
{
    auto& registry = TheRegistry();
    auto key = std::make_pair(entry.address, ops.type);
    auto it = registry.loaded.find(key);
    if (it == registry.loaded.end())
    {
        std::shared_ptr<void> object;
        try
        {
            object = ops.build(entry.ReadJson(AssetPaths::Root()));
        }
        catch (const std::exception& error)
        {
            throw std::runtime_error("Asset \"" + entry.address + "\" could not be loaded as " +
                                     std::string(ops.fullName) + ": " + error.what());
        }
        it = registry.loaded.emplace(key, Loaded{object, 0}).first;
        registry.byObject.emplace(object.get(), key);
    }
    ++it->second.count;
    op.held.push_back({entry.address, ops.type});
    return it->second.object;
}

std::vector<const CatalogEntry*> Merge(const std::vector<std::string>& keys, MergeMode mode)
{
    const auto& catalog = AssetCatalog::Current();
    std::vector<const CatalogEntry*> result;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        auto found = catalog.Resolve(keys[i]);
        if (i == 0)
        {
            result = std::move(found);
            if (mode == MergeMode::None)
                break;
            continue;
        }
        if (mode == MergeMode::Union)
        {
            for (auto* entry : found)
            {
                if (std::find(result.begin(), result.end(), entry) == result.end())
                    result.push_back(entry);
            }
        }
        else
        {
            std::erase_if(result, [&](const CatalogEntry* entry)
                          { return std::find(found.begin(), found.end(), entry) == found.end(); });
        }
    }
    return result;
}

std::string KeysText(const std::vector<std::string>& keys)
{
    std::string text;
    for (const auto& key : keys)
        text += (text.empty() ? "" : ", ") + key;
    return text;
}

void Fail(detail::OperationBase& op, bool releaseAll, const std::string& message)
{
    Log::Error(message, Channel);
    if (releaseAll)
    {
        for (auto& held : op.held)
            Unref(held.address, held.type);
        op.held.clear();
        op.ClearResult();
    }
    op.Finish(AsyncOperationStatus::Failed, message);
}

void RunLoad(detail::OperationBase& op, const std::vector<std::string>& keys, MergeMode mode, bool single,
             bool releaseDependenciesOnFailure, const detail::AssetTypeOps& ops, const detail::AssetSink& deliver,
             const detail::AssetSink& perAsset)
{
    if (op.released)
    {
        op.Finish(AsyncOperationStatus::None);
        return;
    }
    for (const auto& key : keys)
    {
        if (Fails(key))
            return Fail(op, true, "Failed to load \"" + key + "\": the key was made to fail");
    }
    std::vector<const CatalogEntry*> entries;
    if (single)
    {
        if (auto* entry = keys.empty() ? nullptr : AssetCatalog::Current().Find(keys[0]))
            entries.push_back(entry);
    }
    else
    {
        entries = Merge(keys, mode);
        std::erase_if(entries, [&](const CatalogEntry* entry) { return !ops.accepts(entry->type); });
    }
    if (entries.empty())
        return Fail(op, true,
                    "InvalidKeyException: No Location found for Key=" + KeysText(keys) + " of type " +
                        std::string(ops.fullName));

    bool failed = false;
    std::string firstError;
    for (const auto* entry : entries)
    {
        try
        {
            if (!ops.accepts(entry->type))
                throw std::runtime_error("Asset \"" + entry->address + "\" is a " + entry->type + ", not a " +
                                         std::string(ops.fullName));
            if (Fails(entry->address))
                throw std::runtime_error("Failed to load \"" + entry->address + "\": the key was made to fail");
            auto asset = Acquire(*entry, ops, op);
            deliver(asset);
            if (perAsset)
            {
                try
                {
                    perAsset(asset);
                }
                catch (const std::exception& error)
                {
                    Log::Exception("Asset callback for \"" + entry->address + "\" failed: " + error.what(), Channel);
                }
            }
        }
        catch (const std::exception& error)
        {
            if (single || releaseDependenciesOnFailure)
                return Fail(op, true, error.what());
            Log::Error(error.what(), Channel);
            if (!failed)
                firstError = error.what();
            failed = true;
        }
    }
    if (failed)
        op.Finish(AsyncOperationStatus::Failed, firstError);
    else
        op.Finish(AsyncOperationStatus::Succeeded);
}

// Runs `work` after some frames. When the engine goes first (the wait is abandoned), `ifAbandoned` runs instead, as
// the frame is freed.
Task<void> AfterFrames(int frames, std::function<void()> work, std::function<void()> ifAbandoned)
{
    struct OnAbandon
    {
        std::function<void()> action;
        ~OnAbandon()
        {
            if (action)
                action();
        }
    } onAbandon{std::move(ifAbandoned)};
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    onAbandon.action = nullptr;
    work();
}
} // namespace

namespace detail
{
void OperationBase::Finish(AsyncOperationStatus result, std::string message)
{
    if (done)
        return;
    done = true;
    if (released)
    {
        // Given back before it arrived: nothing is delivered and nothing stays counted.
        for (auto& item : held)
            Unref(item.address, item.type);
        held.clear();
        ClearResult();
        completed.clear();
        return;
    }
    status = result;
    error = std::move(message);
    auto handlers = std::move(completed);
    completed.clear();
    for (auto& handler : handlers)
    {
        try
        {
            handler();
        }
        catch (const std::exception& e)
        {
            Log::Exception(std::string("Operation completion handler failed: ") + e.what(), Channel);
        }
    }
    completion.TrySetResult();
}

void StartLoad(std::shared_ptr<OperationBase> op, std::vector<std::string> keys, MergeMode mode, bool single,
               bool releaseDependenciesOnFailure, const AssetTypeOps& ops, AssetSink deliver, AssetSink perAsset)
{
    int frames = 1;
    bool immediate = false;
    auto consider = [&](int delay)
    {
        immediate |= delay < 0;
        frames = std::max(frames, 1 + delay);
    };
    for (const auto& key : keys)
        consider(DelayOf(key));
    if (single && !keys.empty())
    {
        if (auto* entry = AssetCatalog::Current().Find(keys[0]))
            consider(DelayOf(entry->address));
    }
    auto work = [op, keys = std::move(keys), mode, single, releaseDependenciesOnFailure, &ops,
                 deliver = std::move(deliver), perAsset = std::move(perAsset)]
    { RunLoad(*op, keys, mode, single, releaseDependenciesOnFailure, ops, deliver, perAsset); };
    // Without a running engine there is no later frame: the load completes at once.
    if (!Scheduler::TryCurrent() || immediate)
    {
        work();
        return;
    }
    // A load the engine does not live to finish ends its waiters as cancelled instead of holding them, and drops
    // the handlers that would have run at its end: they may hold the operations that hold this one.
    AfterFrames(frames, std::move(work),
                [op]
                {
                    op->completed.clear();
                    op->completion.TrySetCanceled();
                })
        .Forget();
}

void ReleaseOperation(OperationBase& op)
{
    if (op.released)
        return;
    op.released = true;
    for (auto& item : op.held)
        Unref(item.address, item.type);
    op.held.clear();
    op.ClearResult();
    op.completed.clear();
    if (op.onRelease)
    {
        auto onRelease = std::move(op.onRelease);
        op.onRelease = nullptr;
        onRelease();
    }
    if (!op.done)
        op.completion.TrySetCanceled();
}

void ReleaseObject(const void* object)
{
    auto& registry = TheRegistry();
    auto it = registry.byObject.find(object);
    if (object == nullptr || it == registry.byObject.end())
    {
        Log::Warning("Addressables.Release was called on an object that Addressables was not previously aware of.",
                     Channel);
        return;
    }
    auto key = it->second;
    Unref(key.first, key.second);
}
} // namespace detail

std::shared_ptr<GameObject> AssetType<GameObject>::FromJson(const nlohmann::json& json)
{
    std::string name = json.is_string() ? json.get<std::string>() : json.value("prefab", std::string());
    if (name.empty())
        throw std::runtime_error("An object template names no prefab (\"prefab\": \"<template name>\")");
    auto built = Prefabs::BuildTemplate(name);
    if (!built)
        throw std::runtime_error("No object template named \"" + name + "\" is registered");
    return built;
}

struct Addressables::Placement
{
    bool posed = false;
    Vector3 position;
    Quaternion rotation;
    bool instantiateInWorldSpace = false;
    bool hasParent = false;
    engine::Handle<GameObject> parent;

    static Placement Under(GameObject* parent, bool worldSpace)
    {
        Placement placement;
        placement.instantiateInWorldSpace = worldSpace;
        placement.hasParent = parent != nullptr;
        placement.parent = engine::Handle<GameObject>(parent);
        return placement;
    }
    static Placement At(Vector3 position, Quaternion rotation, GameObject* parent)
    {
        Placement placement = Under(parent, false);
        placement.posed = true;
        placement.position = position;
        placement.rotation = rotation;
        return placement;
    }
};

Addressables::Handle<GameObject> Addressables::Instantiate(std::string key, const Placement& placement)
{
    SweepInstances();
    using State = Handle<GameObject>::State;
    auto operation = std::make_shared<State>();
    auto templateHandle = LoadAssetAsync<GameObject>(std::move(key));
    auto made = std::make_shared<engine::Handle<GameObject>>();
    operation->onRelease = [templateHandle, made]
    {
        if (GameObject* instance = made->Get())
            GameObject::Destroy(instance);
        if (templateHandle.IsValid())
            Release(templateHandle);
    };
    // Held until the template arrives or the operation is released, whichever comes first.
    templateHandle.OnCompleted(
        [operation, placement, made](Handle<GameObject> done)
        {
            if (operation->released)
                return;
            if (done.Status() != AsyncOperationStatus::Succeeded || !done.Result())
            {
                operation->Finish(AsyncOperationStatus::Failed, done.Error());
                return;
            }
            GameObject* parent = placement.parent.Get();
            if (placement.hasParent && !parent)
            {
                std::string message = "Cannot instantiate \"" + done.Result()->name() + "\": its parent was destroyed";
                Log::Error(message, Channel);
                operation->Finish(AsyncOperationStatus::Failed, message);
                return;
            }
            const GameObject& original = *done.Result();
            GameObject* instance =
                placement.posed ? GameObject::Instantiate(original, placement.position, placement.rotation, parent)
                                : GameObject::Instantiate(original, parent, placement.instantiateInWorldSpace);
            if (!instance)
            {
                operation->Finish(AsyncOperationStatus::Failed, "Instantiate failed");
                return;
            }
            *made = engine::Handle<GameObject>(instance);
            operation->result = instance->shared_from_this();
            TheRegistry().instances.push_back({*made, operation});
            operation->Finish(AsyncOperationStatus::Succeeded);
        });
    return Handle<GameObject>(std::move(operation));
}

Addressables::Handle<GameObject> Addressables::Instantiate(AssetReference& reference, const Placement& placement)
{
    if (reference.IsValid())
    {
        LogOutstandingReference(reference);
        return Handle<GameObject>();
    }
    auto handle = Instantiate(reference.RuntimeKey(), placement);
    reference.Operation() = handle.StatePtr();
    return handle;
}

Addressables::Handle<GameObject> Addressables::InstantiateAsync(std::string key, GameObject* parent,
                                                                bool instantiateInWorldSpace)
{
    return Instantiate(std::move(key), Placement::Under(parent, instantiateInWorldSpace));
}

Addressables::Handle<GameObject> Addressables::InstantiateAsync(std::string key, Vector3 position, Quaternion rotation,
                                                                GameObject* parent)
{
    return Instantiate(std::move(key), Placement::At(position, rotation, parent));
}

Addressables::Handle<GameObject> Addressables::InstantiateAsync(AssetReference& reference, GameObject* parent,
                                                                bool instantiateInWorldSpace)
{
    return Instantiate(reference, Placement::Under(parent, instantiateInWorldSpace));
}

Addressables::Handle<GameObject> Addressables::InstantiateAsync(AssetReference& reference, Vector3 position,
                                                                Quaternion rotation, GameObject* parent)
{
    return Instantiate(reference, Placement::At(position, rotation, parent));
}

bool Addressables::ReleaseInstance(GameObject* instance)
{
    SweepInstances();
    auto& instances = TheRegistry().instances;
    auto found =
        std::find_if(instances.begin(), instances.end(),
                     [instance](const TrackedInstance& tracked) { return instance && tracked.instance == instance; });
    if (found == instances.end())
    {
        Log::Warning("ReleaseInstance was called on an object that Addressables did not instantiate: " +
                         (instance ? instance->name() : std::string("null")),
                     Channel);
        return false;
    }
    auto operation = found->operation;
    instances.erase(found);
    detail::ReleaseOperation(*operation);
    return true;
}

size_t Addressables::InstanceCount()
{
    SweepInstances();
    return TheRegistry().instances.size();
}

bool AssetReference::IsValid() const
{
    return Operation() && !Operation()->released;
}

void from_json(const nlohmann::json& json, AssetReference& value)
{
    if (json.is_string())
    {
        value = AssetReference(json.get<std::string>());
        return;
    }
    value = AssetReference(json.value("m_AssetGUID", std::string()), json.value("m_SubObjectName", std::string()));
}

void to_json(nlohmann::json& json, const AssetReference& value)
{
    json = nlohmann::json{{"m_AssetGUID", value.AssetGUID()}, {"m_SubObjectName", value.SubObjectName()}};
}

void Addressables::ReleaseAsset(AssetReference& reference)
{
    if (!reference.IsValid())
    {
        Log::Warning("Cannot release a null or unloaded asset reference: " + reference.RuntimeKey(), Channel);
        return;
    }
    detail::ReleaseOperation(*reference.Operation());
    reference.Operation().reset();
}

int Addressables::ReferenceCount(std::string_view address)
{
    SweepInstances();
    int count = 0;
    for (const auto& [key, loaded] : TheRegistry().loaded)
    {
        if (key.first == address)
            count += loaded.count;
    }
    return count;
}

size_t Addressables::LoadedAssetCount()
{
    SweepInstances();
    return TheRegistry().loaded.size();
}

void Addressables::Reset()
{
    auto& registry = TheRegistry();
    registry.instances.clear();
    registry.loaded.clear();
    registry.byObject.clear();
    registry.failing.clear();
    registry.delays.clear();
}

#ifdef CRETAVALE_DEV_BUILD
void Addressables::FailKey(std::string key)
{
    TheRegistry().failing.push_back(std::move(key));
}
void Addressables::DelayKey(std::string key, int frames)
{
    TheRegistry().delays[std::move(key)] = frames;
}
void Addressables::ClearFaults()
{
    TheRegistry().failing.clear();
    TheRegistry().delays.clear();
}
#endif

void Addressables::LogOutstandingReference(const AssetReference& reference)
{
    Log::Error("Attempting to load AssetReference that has already been loaded: " + reference.RuntimeKey() +
                   ". Release it first, or load through a clone.",
               Channel);
}

void Addressables::LogInvalidRelease()
{
    Log::Error("Attempting to release an invalid operation handle", Channel);
}

} // namespace engine
