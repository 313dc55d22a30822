#pragma once

namespace engine
{

// A part of the frame that a folder above the core plugs into the engine (the tweens of engine/anim): stepped
// once a frame after the resumptions and before LateUpdate, cleared at shutdown before the scenes unload. The
// engine owns it but does not know its type, so the core needs nothing from the folders built on it.
class FrameStage
{
public:
    virtual ~FrameStage() = default;
    virtual void Update(double scaledStep, double unscaledStep) = 0;
    // Drops every piece of work without running it.
    virtual void Clear() = 0;
};

} // namespace engine
