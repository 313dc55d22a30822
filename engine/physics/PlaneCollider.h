#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

// A flat rectangle facing its object's up axis, `size` across its local x and z (10 x 10, the generated plane
// mesh's size), hit from either side. Floors and tile layers use it.
class PlaneCollider : public Collider
{
public:
    std::shared_ptr<Behaviour> Clone() const override { return CopyOf(*this); }

    Vector3 center;
    Vector2 size{10, 10};

protected:
    Bounds LocalBox() const override { return Bounds(center, {size.x, 0, size.y}); }
    std::optional<std::pair<float, Vector3>> LocalRaycast(Vector3 origin, Vector3 direction, float maxT) const override;
};

} // namespace engine
