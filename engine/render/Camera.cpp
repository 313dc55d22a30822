/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices and tests boxes against the view. Sizes derive from pixelRect, which reads the screen
 * afresh on each call, so a resize shows at once. Screen conversions go through the viewport ones,
 * and rays start from ViewportToWorldPoint. Enabling a camera numbers it and adds it to the
 * current RenderWorld's list; disabling takes it out.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/core/Screen.h"

#include <cmath>

namespace engine
{
namespace
{
// Shared by all cameras. The first enabling gets 1, so 0 means never enabled; enabling a camera
// again gives it a new, higher number.
uint64_t lastEnable = 0;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
} // namespace

std::shared_ptr<Behaviour> Camera::Clone() const
{
    // The copy constructor also copies the list position and enable number, which belong to the
    // original's registration. Both go back to their defaults, since the copy has not been added
    // to a list.
    auto copy = std::make_shared<Camera>(*this);
    copy->listIndex_ = static_cast<size_t>(-1);
    copy->enableOrder_ = 0;
    return copy;
}

void Camera::OnEnable()
{
    enableOrder_ = ++lastEnable;
    RenderWorld::Current().cameras.Add(this);
}

void Camera::OnDisable() { RenderWorld::Current().cameras.Remove(this); }

Rect Camera::pixelRect() const
{
    const float width = static_cast<float>(ui::Screen::width());
    const float height = static_cast<float>(ui::Screen::height());
    // On a 1920 x 1080 screen, a rect of {0.5, 0, 0.5, 1} gives {960, 0, 960, 1080}.
    return {rect.x * width, rect.y * height, rect.width * width, rect.height * height};
}

// Rounded, not cut off, so a float result just under 640 still gives 640.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const
{
    Rect r = pixelRect();
    // An empty rectangle gives 1, which avoids a division by zero here and in the callers that
    // divide by the aspect.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const
{
    const Transform& view = gameObject().transform();
    // The scale is fixed at one, so scaling the camera's object does not stretch the view.
    Matrix4x4 cameraToWorld = Matrix4x4::TRS(view.position(), view.rotation(), Vector3::One());
    // The object looks along +z but the view space along -z, hence the flip: a point 5 units ahead
    // gets z = -5.
    return Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.InverseAffine();
}

Matrix4x4 Camera::projectionMatrix() const
{
    if (orthographic)
    {
        // Size 5 at aspect 2 shows x from -10 to 10 and y from -5 to 5.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

// Viewport x, y (0..1 over the camera's rectangle) and the distance in front of the camera.
Vector3 Camera::ToViewport(Vector3 world) const
{
    const Transform& view = gameObject().transform();
    Vector3 local = view.rotation().Inverse() * (world - view.position());
    const float distance = local.z;
    float ndcX = 0, ndcY = 0;
    if (orthographic)
    {
        ndcX = local.x / (orthographicSize * aspect());
        ndcY = local.y / orthographicSize;
    }
    else
    {
        // A point in the camera's own plane has no projection; the centre is returned instead of
        // dividing by nearly zero.
        if (std::abs(distance) < 1e-6f)
            return {0.5f, 0.5f, distance};
        // At 60 degrees this is tan(30) = 0.577, so a point 10 ahead and 5.77 up has ndcY = 1, the
        // top edge. Behind the camera the negative distance mirrors x and y, so callers must look
        // at the sign of z.
        const float halfHeight = std::tan(fieldOfView * 0.5f * kDegToRad);
        ndcX = local.x / (distance * halfHeight * aspect());
        ndcY = local.y / (distance * halfHeight);
    }
    return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, distance};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const { return ToViewport(world); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    Vector3 v = ToViewport(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const
{
    const Transform& view = gameObject().transform();
    // Undoes the last step of ToViewport: viewport 0.75 becomes 0.5. In perspective the offsets
    // grow with z, so at z = 0 every viewport point lands on the camera's position.
    const float ndcX = viewport.x * 2 - 1, ndcY = viewport.y * 2 - 1;
    Vector3 local;
    if (orthographic)
        local = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, viewport.z};
    else
    {
        const float halfHeight = std::tan(fieldOfView * 0.5f * kDegToRad);
        local = {ndcX * halfHeight * aspect() * viewport.z, ndcY * halfHeight * viewport.z, viewport.z};
    }
    return view.position() + view.rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    Rect r = pixelRect();
    // A rectangle without width or height has no position to divide by, so its centre is used.
    const float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const
{
    const Transform& view = gameObject().transform();
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays are parallel; perspective ones fan out from the camera's position. The
    // latter need a nearClipPlane other than 0, or the start point is the camera itself and the
    // direction is zero.
    if (orthographic)
        return Ray(onNear, view.forward());
    return Ray(onNear, onNear - view.position());
}

Ray Camera::ScreenPointToRay(Vector2 screen) const
{
    Rect r = pixelRect();
    const float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
    return ViewportPointToRay({vx, vy});
}

Camera::Frustum Camera::FrustumOf(const Matrix4x4& m)
{
    // Rows of the matrix combined (the clip-space inequalities -w <= x, y, z <= w).
    auto row = [&](int r) { return Vector4{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Each plane is the last row plus or minus another: -w <= x becomes r3 + r0 >= 0. The planes
    // are not normalised, so only the sign of a result has meaning, not its size as a distance.
    auto add = [](Vector4 a, Vector4 b, float s) { return Vector4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
    Frustum f;
    f.planes[0] = add(r3, r0, 1);
    f.planes[1] = add(r3, r0, -1);
    f.planes[2] = add(r3, r1, 1);
    f.planes[3] = add(r3, r1, -1);
    f.planes[4] = add(r3, r2, 1);
    f.planes[5] = add(r3, r2, -1);
    return f;
}

bool Camera::Frustum::Overlaps(const Bounds& b) const
{
    for (const Vector4& p : planes)
    {
        // The box's corner farthest along the plane's normal is behind it: the whole box is.
        const float reach = std::abs(p.x) * b.extents.x + std::abs(p.y) * b.extents.y + std::abs(p.z) * b.extents.z;
        // With the plane x >= 0, a box centred at x = -3 with extent 2 gives -3 + 2 = -1 and is
        // outside; with extent 4 it gives 1 and may overlap.
        if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0)
            return false;
    }
    return true;
}

bool Camera::CanSee(const Bounds& bounds) const
{
    // Clip-space test of the box's corners: outside when all eight lie beyond one clip plane.
    const Matrix4x4 clip = projectionMatrix() * worldToCameraMatrix();
    Vector3 lo = bounds.min(), hi = bounds.max();
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
    {
        // The three bits of i choose low or high on each axis: i = 5 is hi.x, lo.y, hi.z.
        Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vector4 c = clip * Vector4{corner.x, corner.y, corner.z, 1};
        // Compared with w without dividing by it, so corners behind the camera, where w is
        // negative, are still counted correctly.
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    for (int count : outside)
        if (count == 8)
            return false;
    return true;
}

Camera* Camera::main()
{
    // Tagged objects without a usable camera are passed over; the first that has one wins.
    for (GameObject* object : GameObject::FindGameObjectsWithTag("MainCamera"))
        if (auto* camera = object->GetComponent<Camera>(); camera && camera->isActiveAndEnabled())
            return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() { return RenderWorld::Current().CamerasByDepth(); }
size_t Camera::allCamerasCount() { return RenderWorld::Current().cameras.items().size(); }

} // namespace engine
