#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/core/Matrix4x4.h"

#include <cstdint>
#include <vector>

namespace engine
{

template <class T> class ComponentList;

// A camera looking down its object's forward (z) axis, perspective or orthographic. Screen points are pixels
// with the origin at the lower left, as the UI's hit-test uses them; viewport points are 0..1 over the
// camera's rectangle. Several cameras may be on at once: they draw in depth order (lower first), each into
// its rectangle, clearing as its clearFlags say, showing only the layers of its cullingMask.
class Camera : public Behaviour
{
public:
    enum class ClearFlags
    {
        Skybox,     // drawn as the background colour (there is no sky box)
        SolidColor, // colour and depth
        Depth,      // depth only: draws over the cameras below it
        Nothing,
    };

    std::shared_ptr<Behaviour> Clone() const override;

    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height in world units
    float depth = 0;
    int32_t cullingMask = -1; // every layer
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Rect rect{0, 0, 1, 1}; // viewport rectangle, 0..1 of the screen

    // The camera's rectangle on the screen in pixels, and its width over height.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // OpenGL conventions: the view looks down -z, clip z is -1 at the near plane.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // x, y in pixels; z is the distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // From the near plane through the screen point (z is ignored).
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ScreenPointToRay(Vector3 screen) const { return ScreenPointToRay(Vector2{screen.x, screen.y}); }
    Ray ViewportPointToRay(Vector2 viewport) const;

    // Is a world-space box at least partly inside the view (frustum test, conservative)?
    bool CanSee(const Bounds& bounds) const;

    // The view's six planes (left, right, bottom, top, near, far), normals pointing inwards, from a
    // projection-times-view matrix; and the box test against them (conservative: true for a box that only
    // straddles a corner).
    struct Frustum
    {
        Vector4 planes[6];
        bool Overlaps(const Bounds& bounds) const;
    };
    static Frustum FrustumOf(const Matrix4x4& viewProjection);

    // The enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Every enabled camera, in depth order.
    static std::vector<Camera*> allCameras();
    static size_t allCamerasCount();

    // When it was last enabled, for the order of equal depths.
    uint64_t EnableOrder() const { return enableOrder_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ComponentList<Camera>;
    Vector3 ToViewport(Vector3 world) const;
    size_t listIndex_ = static_cast<size_t>(-1);
    uint64_t enableOrder_ = 0;
};

} // namespace engine
