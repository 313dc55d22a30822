#pragma once

#include "engine/assets/Addressables.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <memory>

namespace Cretavale::Utility::AddressableLoadHelper
{

// Loads `meshRef` into `meshRenderer` when it starts and owns the mesh until it is destroyed. A mesh that
// arrives after the component or its renderer went is given back at once.
class LoadMeshAsync : public engine::Behaviour
{
public:
    LoadMeshAsync() = default;
    // A copy loads through a reference of its own; a renderer on the original's own object becomes the copy's
    // own renderer (found when it starts).
    LoadMeshAsync(const LoadMeshAsync& other);

    // Empty: the renderer on this component's object.
    engine::Handle<engine::SkinnedMeshRenderer> meshRenderer;
    engine::AssetReference meshRef;
    engine::Addressables::Handle<engine::Mesh> opHandle;

    std::shared_ptr<engine::Behaviour> Clone() const override { return CopyOf(*this); }

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace Cretavale::Utility::AddressableLoadHelper
