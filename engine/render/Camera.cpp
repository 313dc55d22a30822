#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/Screen.h"

#include <cmath>

namespace engine
{

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    const Transform& view = gameObject().transform();
    Vector3 local = view.rotation().Inverse() * (world - view.position());
    const float width = static_cast<float>(ui::Screen::width());
    const float height = static_cast<float>(ui::Screen::height());
    const float depth = local.z;
    if (std::abs(depth) < 1e-6f)
        return {width * 0.5f, height * 0.5f, depth};
    const float halfHeight = std::tan(fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    const float aspect = width / height;
    const float ndcX = local.x / (depth * halfHeight * aspect);
    const float ndcY = local.y / (depth * halfHeight);
    return {(ndcX + 1) * 0.5f * width, (ndcY + 1) * 0.5f * height, depth};
}

Camera* Camera::main()
{
    for (GameObject* object : GameObject::FindGameObjectsWithTag("MainCamera"))
        if (auto* camera = object->GetComponent<Camera>(); camera && camera->isActiveAndEnabled())
            return camera;
    return nullptr;
}

} // namespace engine
