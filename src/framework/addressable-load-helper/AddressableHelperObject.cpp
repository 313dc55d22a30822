/*
 * Starts addressable loads of game object templates and of instances, chosen by asset reference or
 * by string key. The plain methods start the engine operation and return its handle. The task
 * methods start it in the same way, during the call itself, and then pass the handle and the
 * release predicate to AddressableHelperBase, whose task the caller awaits. Each route that takes
 * a reference goes through Used, which picks between the caller's reference and a clone of it. The
 * class keeps no state, so its methods can be called in any order.
 */
#include "framework/addressable-load-helper/AddressableHelperObject.h"

namespace Cretavale::Utility::AddressableLoadHelper
{
namespace
{
using engine::Addressables;
using engine::GameObject;

// A clone is a reference of its own; without cloneRef the configured one holds the operation.
engine::AssetReference Used(engine::AssetReference& assetRef, bool cloneRef)
{
    // Both branches yield an AssetReference by value, so callers work on a local object and never
    // reassign the reference passed in.
    return cloneRef ? AddressableHelperObject::CloneObjectRef(assetRef) : assetRef;
}
} // namespace

AddressableHelperObject::ObjectTask
AddressableHelperObject::LoadTemplateTask(engine::AssetReference assetRef,
                                          ReleasePredicate<GameObject> shouldReleaseAfterLoad, bool cloneRef)
{
    // The argument is evaluated before the base helper is entered, so the load is already under
    // way when the task is returned, awaited or not. The by-value assetRef also gives LoadTemplate
    // the lvalue it needs, and lets callers pass a temporary.
    return AddressableHelperBase::AwaitAsyncOperationHandleTask<GameObject>(LoadTemplate(assetRef, cloneRef),
                                                                            std::move(shouldReleaseAfterLoad));
}

AddressableHelperObject::ObjectTask
AddressableHelperObject::LoadTemplateTask(std::string assetKey, ReleasePredicate<GameObject> shouldReleaseAfterLoad)
{
    return AddressableHelperBase::AwaitAsyncOperationHandleTask<GameObject>(LoadTemplate(std::move(assetKey)),
                                                                            std::move(shouldReleaseAfterLoad));
}

AddressableHelperObject::ObjectHandle AddressableHelperObject::LoadTemplate(engine::AssetReference& assetRef,
                                                                            bool cloneRef)
{
    // With cloneRef the clone lives in this local and isn't handed out, so the returned handle is
    // all the caller has of the operation.
    engine::AssetReference used = Used(assetRef, cloneRef);
    return Addressables::LoadAssetAsync<GameObject>(used);
}

AddressableHelperObject::ObjectHandle AddressableHelperObject::LoadTemplate(std::string assetKey)
{
    return Addressables::LoadAssetAsync<GameObject>(std::move(assetKey));
}

AddressableHelperObject::ObjectTask
AddressableHelperObject::InstantiateTask(std::string assetKey, GameObject* parent, bool instantiateInWorldSpace,
                                         ReleasePredicate<GameObject> shouldReleaseAfterLoad)
{
    // Calls Addressables directly, because Instantiate has overloads for references but none for a
    // string key. A reference clone has no meaning here, hence no cloneRef parameter.
    return AddressableHelperBase::AwaitAsyncOperationHandleTask<GameObject>(
        Addressables::InstantiateAsync(std::move(assetKey), parent, instantiateInWorldSpace),
        std::move(shouldReleaseAfterLoad));
}

AddressableHelperObject::ObjectTask
AddressableHelperObject::InstantiateTask(engine::AssetReference assetRef, GameObject* parent,
                                         bool instantiateInWorldSpace,
                                         ReleasePredicate<GameObject> shouldReleaseAfterLoad, bool cloneRef)
{
    return AddressableHelperBase::AwaitAsyncOperationHandleTask<GameObject>(
        Instantiate(assetRef, parent, instantiateInWorldSpace, cloneRef), std::move(shouldReleaseAfterLoad));
}

AddressableHelperObject::ObjectTask
AddressableHelperObject::InstantiateTask(engine::AssetReference assetRef, engine::Vector3 position,
                                         engine::Quaternion rotation, GameObject* parent,
                                         ReleasePredicate<GameObject> shouldReleaseAfterLoad, bool cloneRef)
{
    // This overload has no world-space flag: the pose is given outright. Note that parent comes
    // after rotation here but directly after the asset in the other overloads.
    return AddressableHelperBase::AwaitAsyncOperationHandleTask<GameObject>(
        Instantiate(assetRef, position, rotation, parent, cloneRef), std::move(shouldReleaseAfterLoad));
}

AddressableHelperObject::ObjectHandle AddressableHelperObject::Instantiate(engine::AssetReference& assetRef,
                                                                           GameObject* parent,
                                                                           bool instantiateInWorldSpace, bool cloneRef)
{
    engine::AssetReference used = Used(assetRef, cloneRef);
    return Addressables::InstantiateAsync(used, parent, instantiateInWorldSpace);
}

AddressableHelperObject::ObjectHandle AddressableHelperObject::Instantiate(engine::AssetReference& assetRef,
                                                                           engine::Vector3 position,
                                                                           engine::Quaternion rotation,
                                                                           GameObject* parent, bool cloneRef)
{
    // The clone choice comes before the engine call, as it decides which reference the
    // instantiation is made through.
    engine::AssetReference used = Used(assetRef, cloneRef);
    return Addressables::InstantiateAsync(used, position, rotation, parent);
}

} // namespace Cretavale::Utility::AddressableLoadHelper
