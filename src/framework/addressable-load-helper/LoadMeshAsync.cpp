/*
 * Loads a mesh on start, puts it into a skinned renderer and releases it on destruction. Start
 * keeps the handle in opHandle so that OnDestroy can tell whether the load has already succeeded.
 */
#include "framework/addressable-load-helper/LoadMeshAsync.h"

#include "engine/core/GameObject.h"
#include "framework/addressable-load-helper/AddressableHelperBase.h"

namespace Cretavale::Utility::AddressableLoadHelper
{

// opHandle is left out on purpose of the copied members: the copy starts with a fresh handle and
// so can't release the original's mesh.
LoadMeshAsync::LoadMeshAsync(const LoadMeshAsync& other) : engine::Behaviour(other), meshRef(other.meshRef.Clone())
{
    engine::SkinnedMeshRenderer* renderer = other.meshRenderer.Get();
    bool onItsOwnObject = renderer && &renderer->gameObject() == &other.gameObject();
    if (!onItsOwnObject)
        meshRenderer = other.meshRenderer;
}

void LoadMeshAsync::Start()
{
    if (!meshRenderer)
        meshRenderer = engine::Handle<engine::SkinnedMeshRenderer>(GetComponent<engine::SkinnedMeshRenderer>());
    // Runs after the renderer lookup, because the callbacks below capture the renderer handle by
    // value.
    opHandle = engine::Addressables::LoadAssetAsync<engine::Mesh>(meshRef);
    if (!opHandle.IsValid())
        return;
    // Callbacks hold this handle rather than a raw this, so a late arrival can test whether the
    // component still exists.
    engine::Handle<LoadMeshAsync> self(this);
    auto renderer = meshRenderer;
    AddressableHelperBase::BindAsyncOperationHandle<engine::Mesh>(
        opHandle, [renderer](std::shared_ptr<engine::Mesh> mesh) { renderer->sharedMesh = std::move(mesh); },
        [self, renderer](const std::shared_ptr<engine::Mesh>&) { return !self || !renderer; });
}

void LoadMeshAsync::OnDestroy()
{
    // Before arrival the arrival gives it back (the predicate above); afterwards it is ours to give back.
    if (opHandle.IsValid() && opHandle.IsDone() && opHandle.Status() == engine::AsyncOperationStatus::Succeeded)
        engine::Addressables::Release(opHandle);
}

} // namespace Cretavale::Utility::AddressableLoadHelper
