#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/core/UiNodeParts.h"

namespace engine
{
class GameObject;
}

namespace engine::ui
{

// Base of the UI components. Each one tells the tree walk what it is, so that a walk looks at an object's
// components once instead of asking for each kind.
class UiBehaviour : public Behaviour
{
public:
    virtual void CollectParts(UiNodeParts& parts) = 0;
};

// The UI components of an object, the first of each kind (disabled ones are left out, except the rectangle).
// Cached per object until its components change.
UiNodeParts PartsOf(const GameObject& object);

} // namespace engine::ui
