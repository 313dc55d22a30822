#pragma once

#include "engine/meshes/SkeletonModel.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cretavale::Catalogue
{

// One pose a dinosaur can stand in: the animation the pose controller plays, and the skeleton as that pose lays
// it out (the dinosaur's own skeleton with the bones the pose moves replaced). Ids are "<dinosaur>-<part key>":
// the text after the first "-" names the pose's parts in "DinoCosmetics".
struct PoseConfig
{
    std::string poseId;
    int32_t dinoId = 0;
    std::string animationName;
    std::string poseNameString; // locale key
    std::string poseSprite;     // resource path of the card picture
    bool isDefault = false;
    engine::SkeletonLayout skeleton;
};

// One skin: the bone materials it puts on the skeleton, one per rarity (poor, average, superb), in that order.
struct SkinConfig
{
    std::string skinId;
    int32_t dinoId = 0;
    std::vector<std::shared_ptr<engine::Material>> skinMaterials;
    std::string skinName;   // locale key
    std::string skinSprite; // resource path of the card picture
    bool isDefault = false;
};

// A bone material as the assets write it: {"name", "color": [r, g, b] or [r, g, b, a]}; throws when malformed.
std::shared_ptr<engine::Material> ReadMaterial(const nlohmann::json& description);

// The part key of a cosmetic id: the text between the first and the second "-"; nothing when the id has no "-".
std::optional<std::string> CosmeticPartKey(std::string_view cosmeticId);

// {"poseId", "animationName", "poseNameString", "poseSprite", "isDefault", "boneOverrides": [bone layouts]}; the
// overrides are laid over `base`, each replacing the bone of its name (an unknown name throws). Takes the tree
// apart: its strings and bones are moved out.
PoseConfig ReadPoseConfig(nlohmann::json&& json, const engine::SkeletonLayout& base);
// {"skinId", "skinName", "skinSprite", "isDefault", "skinMaterials": [{"name", "color": [r, g, b, a]}]}. The
// rvalue one moves the strings out.
void from_json(const nlohmann::json& json, SkinConfig& config);
void from_json(nlohmann::json&& json, SkinConfig& config);

} // namespace Cretavale::Catalogue
