#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace engine
{

// How a surface looks: a colour, optionally times a texture, lit by the scene's light or not, or not drawn at
// all (the invisible material hides a part, such as a bone not found yet, while it stays in the model).
// A colour with alpha below 1 is blended over what is behind it.
struct Material
{
    enum class Shader
    {
        Lit,       // ambient plus one directional light
        Unlit,     // the colour as it is
        Invisible, // not drawn
    };

    std::string name;
    Color color = Color::White();
    std::shared_ptr<Texture2D> mainTexture;
    Shader shader = Shader::Lit;

    bool IsTransparent() const { return color.a < 1.0f; }

    static std::shared_ptr<Material> Create(std::string name, Color color, Shader shader = Shader::Lit)
    {
        auto material = std::make_shared<Material>();
        material->name = std::move(name);
        material->color = color;
        material->shader = shader;
        return material;
    }
    // One shared invisible material.
    static const std::shared_ptr<Material>& Invisible();
    // One shared plain white lit material, for renderers that have none.
    static const std::shared_ptr<Material>& Default();
};

} // namespace engine
