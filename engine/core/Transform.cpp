#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine
{

const Transform* Transform::ParentTransform() const
{
    auto* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

Vector3 Transform::position() const
{
    const Transform* parent = ParentTransform();
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world)
{
    const Transform* parent = ParentTransform();
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const
{
    const Transform* parent = ParentTransform();
    return parent ? parent->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world)
{
    const Transform* parent = ParentTransform();
    localRotation = parent ? parent->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const
{
    const Transform* parent = ParentTransform();
    return parent ? Vector3::Scale(parent->lossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const
{
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const
{
    Vector3 scale = lossyScale();
    Vector3 unrotated = rotation().Inverse() * (world - position());
    auto safe = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safe(unrotated.x, scale.x), safe(unrotated.y, scale.y), safe(unrotated.z, scale.z)};
}

} // namespace engine
