#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine
{

template <class T> class ComponentList;

// A light. Lit surfaces take one directional light (RenderWorld::Sun, shining along its object's forward
// axis) plus the ambient light; point and spot lights are kept as state and not drawn.
class Light : public Behaviour
{
public:
    enum class Type
    {
        Directional,
        Point,
        Spot,
    };

    std::shared_ptr<Behaviour> Clone() const override;

    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;     // point and spot
    float spotAngle = 30; // spot
    int32_t cullingMask = -1;

    uint64_t EnableOrder() const { return enableOrder_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ComponentList<Light>;
    size_t listIndex_ = static_cast<size_t>(-1);
    uint64_t enableOrder_ = 0;
};

// The scene's lighting shared by every camera.
struct RenderSettings
{
    static Color ambientLight();
    static void SetAmbientLight(Color color);
};

} // namespace engine
