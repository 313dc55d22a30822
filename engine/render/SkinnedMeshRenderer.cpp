/*
 * Chooses where a part is drawn: at its root bone, or at its own object without one.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine
{

const Transform& SkinnedMeshRenderer::DrawTransform() const
{
    GameObject* bone = rootBone.Get();
    return bone ? bone->transform() : gameObject().transform();
}

} // namespace engine
