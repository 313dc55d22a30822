#pragma once

#include <memory>

namespace engine
{

// Shared "still there?" flag of a behaviour or a routine; main thread only.
struct Life
{
    bool alive = true;
};

using LifePtr = std::shared_ptr<Life>;

} // namespace engine
