#pragma once

#include "digsite/DigContent.h"

#include <memory>
#include <string>

namespace Cretavale::Digsite
{

// The dig content as object templates (engine::Prefabs), drawn with generated meshes and materials:
// "Digsite/Blocks/<id>" (a DiggingBlock with its stage meshes and a box collider), "Digsite/Covers/<id>",
// "Digsite/Props/<id>", "Digsite/Shapes/<id>" (a buried shape: its config, cell markers, pivot and effect
// point), "Digsite/Crate", "Digsite/Collectable" (the host of a find), "Digsite/DiscoverParticles" and
// "Digsite/RadarMarker". The host plays the sounds "Audio/RevealFossil" and "Audio/CollectFossil". Registering again
// with other content replaces them. Also names the layer "RadarEffect".
void RegisterDigContentTemplates(std::shared_ptr<const DigContent> content);

namespace DigTemplates
{
inline std::string Block(const std::string& id)
{
    return "Digsite/Blocks/" + id;
}
inline std::string Cover(const std::string& id)
{
    return "Digsite/Covers/" + id;
}
inline std::string Prop(const std::string& id)
{
    return "Digsite/Props/" + id;
}
inline std::string Shape(const std::string& id)
{
    return "Digsite/Shapes/" + id;
}
inline constexpr const char* Crate = "Digsite/Crate";
inline constexpr const char* Collectable = "Digsite/Collectable";
inline constexpr const char* DiscoverParticles = "Digsite/DiscoverParticles";
inline constexpr const char* RadarMarker = "Digsite/RadarMarker";
inline constexpr const char* PowerUpRadarVfx = "PowerUpRadarVFX";
inline constexpr const char* HitFx = "Digsite/HitFx";
inline constexpr const char* DestroyFx = "Digsite/DestroyFx";
inline constexpr const char* GrassFx = "Digsite/GrassFx";
inline constexpr const char* RadarLayer = "RadarEffect";
inline constexpr int RadarLayerNumber = 14;
} // namespace DigTemplates

} // namespace Cretavale::Digsite
