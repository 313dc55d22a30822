/*
 * Registers lights with the current RenderWorld while they are enabled, and reads and writes the
 * ambient light kept there.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderWorld.h"

namespace engine
{
namespace
{
// Counts enablings of lights only; 0 stays the mark of a light never enabled.
uint64_t lastEnable = 0;
}

std::shared_ptr<Behaviour> Light::Clone() const
{
    // The copy must not carry over the original's list position.
    auto copy = std::make_shared<Light>(*this);
    copy->listIndex_ = static_cast<size_t>(-1);
    copy->enableOrder_ = 0;
    return copy;
}

void Light::OnEnable()
{
    enableOrder_ = ++lastEnable;
    RenderWorld::Current().lights.Add(this);
}

void Light::OnDisable()
{
    RenderWorld::Current().lights.Remove(this);
}

Color RenderSettings::ambientLight()
{
    return RenderWorld::Current().ambientLight;
}
void RenderSettings::SetAmbientLight(Color color)
{
    RenderWorld::Current().ambientLight = color;
}

} // namespace engine
