#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine
{

// A perspective camera looking down its object's forward axis. Screen points are pixels with the origin at the
// lower left, as the UI's hit-test uses them.
class Camera : public Behaviour
{
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    // x, y in pixels; z is the distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // The enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
};

} // namespace engine
