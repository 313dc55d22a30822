#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

// A box in its object's local space.
class BoxCollider : public Collider
{
public:
    std::shared_ptr<Behaviour> Clone() const override { return CopyOf(*this); }

    Vector3 center;
    Vector3 size = Vector3::One();

protected:
    Bounds LocalBox() const override { return Bounds(center, size); }
    std::optional<std::pair<float, Vector3>> LocalRaycast(Vector3 origin, Vector3 direction, float maxT) const override;
};

// Entry into a local box (nothing when the origin is inside it), with the face's normal.
std::optional<std::pair<float, Vector3>> RaycastLocalBox(const Bounds& box, Vector3 origin, Vector3 direction,
                                                         float maxT);

} // namespace engine
