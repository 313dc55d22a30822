#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine
{

const std::shared_ptr<Mesh>& MeshRenderer::RenderMesh() const
{
    static const std::shared_ptr<Mesh> none;
    // The filter is looked up again only when the object's components change.
    const GameObject& owner = gameObject();
    if (filterVersion_ != owner.ComponentsVersion())
    {
        filter_ = owner.GetComponent<MeshFilter>();
        filterVersion_ = owner.ComponentsVersion();
    }
    return filter_ ? filter_->sharedMesh : none;
}

} // namespace engine
