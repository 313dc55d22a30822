#pragma once

#include "engine/core/Math.h"

namespace engine
{

class GameObject;

// Position, rotation and scale relative to the parent object.
class Transform
{
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 lossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }

private:
    const Transform* ParentTransform() const;
    GameObject& owner_;
};

} // namespace engine
