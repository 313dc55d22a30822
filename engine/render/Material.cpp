/*
 * Makes two shared materials on first use and returns the same object afterwards, so changing one
 * changes it for every holder.
 */
#include "engine/render/Material.h"

namespace engine
{

const std::shared_ptr<Material>& Material::Invisible()
{
    static const std::shared_ptr<Material> invisible = Create("Invisible", Color::Clear(), Shader::Invisible);
    return invisible;
}

const std::shared_ptr<Material>& Material::Default()
{
    static const std::shared_ptr<Material> material = Create("Default-Material", Color::White());
    return material;
}

} // namespace engine
