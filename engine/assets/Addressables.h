#pragma once

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetType.h"
#include "engine/assets/AsyncOperationHandle.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine
{

class GameObject;

// How the asset sets of several keys combine. None uses the first key's set only.
enum class MergeMode
{
    None = 0,
    UseFirst = 0,
    Union = 1,
    Intersection = 2
};

namespace detail
{
struct AssetTypeOps
{
    std::type_index type;
    std::string_view name;
    std::string_view fullName;
    bool (*accepts)(std::string_view manifestType);
    std::shared_ptr<void> (*build)(nlohmann::json&& json); // the tree is the load's own
};

template <class T> const AssetTypeOps& OpsOf()
{
    static const AssetTypeOps ops{
        typeid(T), AssetType<T>::Name(), AssetType<T>::FullName(),
        [](std::string_view manifestType) { return AssetType<T>::Accepts(manifestType); },
        [](nlohmann::json&& json) -> std::shared_ptr<void> { return AssetType<T>::FromJson(std::move(json)); }};
    return ops;
}

using AssetSink = std::function<void(std::shared_ptr<void>)>;

// Starts one load: single (first key, exact) or by keys with a merge mode; `deliver` gets each asset.
void StartLoad(std::shared_ptr<OperationBase> op, std::vector<std::string> keys, MergeMode mode, bool single,
               bool releaseDependenciesOnFailure, const AssetTypeOps& ops, AssetSink deliver,
               AssetSink perAssetCallback);
void ReleaseOperation(OperationBase& op);
void ReleaseObject(const void* object);
} // namespace detail

// The addressable-asset system over the catalogue manifest (see AssetCatalog). Loads complete on a later
// frame, never within the call; each loaded asset is counted per handle and freed when its count returns to
// 0. Failures are logged on the "assets" channel and end the operation as Failed. Main thread only.
class Addressables
{
public:
    template <class T> using Handle = AsyncOperationHandle<std::shared_ptr<T>>;
    template <class T> using ListHandle = AsyncOperationHandle<std::vector<std::shared_ptr<T>>>;

    // By address (or guid).
    template <class T> static Handle<T> LoadAssetAsync(std::string key)
    {
        auto state = std::make_shared<typename Handle<T>::State>();
        auto* raw = state.get();
        detail::StartLoad(
            state, {std::move(key)}, MergeMode::None, true, true, detail::OpsOf<T>(),
            [raw](std::shared_ptr<void> asset) { raw->result = std::static_pointer_cast<T>(asset); }, nullptr);
        return Handle<T>(std::move(state));
    }

    // Through a reference, which then holds the load until ReleaseAsset. A second load through the same
    // reference while one is outstanding is refused with an error log and an invalid handle.
    template <class T> static Handle<T> LoadAssetAsync(AssetReference& reference)
    {
        if (reference.IsValid())
        {
            LogOutstandingReference(reference);
            return Handle<T>();
        }
        auto handle = LoadAssetAsync<T>(reference.RuntimeKey());
        reference.Operation() = handle.StatePtr();
        return handle;
    }

    // Every asset of type T the keys name (addresses or labels) under the merge mode. `callback` runs for each
    // asset as it arrives. With releaseDependenciesOnFailure, a failure gives back everything already loaded.
    template <class T>
    static ListHandle<T> LoadAssetsAsync(std::vector<std::string> keys, std::function<void(std::shared_ptr<T>)> callback,
                                         MergeMode mode, bool releaseDependenciesOnFailure = true)
    {
        auto state = std::make_shared<typename ListHandle<T>::State>();
        auto* raw = state.get();
        detail::AssetSink perAsset;
        if (callback)
            perAsset = [callback = std::move(callback)](std::shared_ptr<void> asset) {
                callback(std::static_pointer_cast<T>(asset));
            };
        detail::StartLoad(
            state, std::move(keys), mode, false, releaseDependenciesOnFailure, detail::OpsOf<T>(),
            [raw](std::shared_ptr<void> asset) { raw->result.push_back(std::static_pointer_cast<T>(asset)); },
            std::move(perAsset));
        return ListHandle<T>(std::move(state));
    }

    template <class T>
    static ListHandle<T> LoadAssetsAsync(std::string key, std::function<void(std::shared_ptr<T>)> callback,
                                         bool releaseDependenciesOnFailure = true)
    {
        return LoadAssetsAsync<T>(std::vector<std::string>{std::move(key)}, std::move(callback), MergeMode::None,
                                  releaseDependenciesOnFailure);
    }

    // Gives back every asset the operation holds (and destroys the instances it made). Releasing an invalid
    // handle logs an error.
    template <class R> static void Release(const AsyncOperationHandle<R>& handle)
    {
        if (!handle.IsValid())
        {
            LogInvalidRelease();
            return;
        }
        detail::ReleaseOperation(*handle.StatePtr());
    }

    // Gives back one count of a loaded asset. An object the system does not know is a warning.
    template <class T> static void Release(const std::shared_ptr<T>& asset) { detail::ReleaseObject(asset.get()); }

    static void ReleaseAsset(AssetReference& reference);

    // Loads an object template and, when it arrives, clones it under `parent` (GameObject::Instantiate; a root
    // of the active scene when null). The operation owns the instance: releasing it (Release(handle),
    // ReleaseInstance(instance), or ReleaseAsset of the reference) destroys the instance and gives the
    // template back. An instance destroyed otherwise gives its template back at the next call here. A parent
    // destroyed before the template arrives fails the operation.
    static Handle<GameObject> InstantiateAsync(std::string key, GameObject* parent = nullptr,
                                               bool instantiateInWorldSpace = false);
    static Handle<GameObject> InstantiateAsync(std::string key, Vector3 position, Quaternion rotation,
                                               GameObject* parent = nullptr);
    // Through a reference, which then holds the instance until ReleaseAsset (one at a time, as loads).
    static Handle<GameObject> InstantiateAsync(AssetReference& reference, GameObject* parent = nullptr,
                                               bool instantiateInWorldSpace = false);
    static Handle<GameObject> InstantiateAsync(AssetReference& reference, Vector3 position, Quaternion rotation,
                                               GameObject* parent = nullptr);
    // Destroys an instance InstantiateAsync made and gives its template back; false, with a warning, for any
    // other object.
    static bool ReleaseInstance(GameObject* instance);
    static size_t InstanceCount();

    // How many counts the assets loaded from this address hold, over all types.
    static int ReferenceCount(std::string_view address);
    static size_t LoadedAssetCount();
    // Forgets every loaded asset and fault; for tests and a fresh start.
    static void Reset();

#ifdef CRETAVALE_DEV_BUILD
    // Test hooks: loads naming this key (address or label) fail, or complete `frames` frames later; a negative
    // delay completes them within the call, as an asset the device already holds can.
    static void FailKey(std::string key);
    static void DelayKey(std::string key, int frames);
    static void ClearFaults();
#endif

private:
    struct Placement;
    static Handle<GameObject> Instantiate(std::string key, const Placement& placement);
    static Handle<GameObject> Instantiate(AssetReference& reference, const Placement& placement);
    static void LogOutstandingReference(const AssetReference& reference);
    static void LogInvalidRelease();
};

} // namespace engine
