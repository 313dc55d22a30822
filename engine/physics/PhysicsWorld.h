#pragma once

#include "engine/core/ComponentList.h"

namespace engine
{

class Collider;

// The colliders of the running engine that are active and enabled in a loaded scene.
class PhysicsWorld
{
public:
    static PhysicsWorld& Current();
    ComponentList<Collider> colliders;
};

} // namespace engine
