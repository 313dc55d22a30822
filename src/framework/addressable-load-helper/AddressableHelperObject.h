#pragma once

#include "engine/assets/Addressables.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "framework/addressable-load-helper/AddressableHelperBase.h"

#include <memory>
#include <string>

namespace Cretavale::Utility::AddressableLoadHelper
{

// Scene-object templates through the addressable system, with the shared loading policy (AddressableHelperBase).
// Instances are tracked by the engine: releasing one (Addressables::ReleaseInstance, or its handle) destroys it.
class AddressableHelperObject
{
public:
    using ObjectHandle = engine::Addressables::Handle<engine::GameObject>;
    using ObjectTask = engine::Task<std::shared_ptr<engine::GameObject>>;

    // The template itself (an object outside every scene), to clone or to pool.
    static ObjectTask LoadTemplateTask(engine::AssetReference assetRef,
                                       ReleasePredicate<engine::GameObject> shouldReleaseAfterLoad = nullptr,
                                       bool cloneRef = false);
    static ObjectTask LoadTemplateTask(std::string assetKey,
                                       ReleasePredicate<engine::GameObject> shouldReleaseAfterLoad = nullptr);
    static ObjectHandle LoadTemplate(engine::AssetReference& assetRef, bool cloneRef = false);
    static ObjectHandle LoadTemplate(std::string assetKey);

    // An instance under `parent`; a predicate that says yes at arrival destroys it again and yields null.
    static ObjectTask InstantiateTask(std::string assetKey, engine::GameObject* parent = nullptr,
                                      bool instantiateInWorldSpace = false,
                                      ReleasePredicate<engine::GameObject> shouldReleaseAfterLoad = nullptr);
    static ObjectTask InstantiateTask(engine::AssetReference assetRef, engine::GameObject* parent = nullptr,
                                      bool instantiateInWorldSpace = false,
                                      ReleasePredicate<engine::GameObject> shouldReleaseAfterLoad = nullptr,
                                      bool cloneRef = false);
    static ObjectTask InstantiateTask(engine::AssetReference assetRef, engine::Vector3 position,
                                      engine::Quaternion rotation, engine::GameObject* parent = nullptr,
                                      ReleasePredicate<engine::GameObject> shouldReleaseAfterLoad = nullptr,
                                      bool cloneRef = false);
    static ObjectHandle Instantiate(engine::AssetReference& assetRef, engine::GameObject* parent = nullptr,
                                    bool instantiateInWorldSpace = false, bool cloneRef = false);
    static ObjectHandle Instantiate(engine::AssetReference& assetRef, engine::Vector3 position,
                                    engine::Quaternion rotation, engine::GameObject* parent = nullptr,
                                    bool cloneRef = false);

    static engine::AssetReference CloneObjectRef(const engine::AssetReference& originalAssetRef)
    {
        return originalAssetRef.Clone();
    }
};

} // namespace Cretavale::Utility::AddressableLoadHelper
