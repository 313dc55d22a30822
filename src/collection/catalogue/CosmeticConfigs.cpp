/*
 * Turns the JSON of poses, skins and bone materials into configs, and throws on a missing id or a
 * malformed colour. A pose starts as a copy of the dinosaur's skeleton in which the moved bones
 * are replaced, so each PoseConfig carries a complete skeleton of its own. The rvalue readers
 * empty the tree they are given, so it cannot be read twice. They do not set dinoId; the reader of
 * DinossaurConfig fills it in afterwards.
 */
#include "collection/catalogue/CosmeticConfigs.h"

#include "collection/catalogue/JsonTaking.h"

#include <algorithm>
#include <stdexcept>
#include <nlohmann/json.hpp>

namespace Cretavale::Catalogue
{

using namespace JsonTaking;

std::shared_ptr<engine::Material> ReadMaterial(const nlohmann::json& description)
{
    const auto& color = description.at("color");
    if (!color.is_array() || (color.size() != 3 && color.size() != 4))
        throw std::runtime_error("a colour is [r, g, b] or [r, g, b, a]");
    // Three components mean an opaque colour: [1, 0.5, 0] gets alpha 1.
    engine::Color value{color[0].get<float>(), color[1].get<float>(), color[2].get<float>(),
                        color.size() == 4 ? color[3].get<float>() : 1.0f};
    return engine::Material::Create(description.at("name").get<std::string>(), value);
}

// For "rex-roar-2" the dashes stand at 3 and 8, so four characters from index 4 are taken: "roar".
// "rex-" gives an empty key, which is not the same as no key.
std::optional<std::string> CosmeticPartKey(std::string_view cosmeticId)
{
    size_t first = cosmeticId.find('-');
    if (first == std::string_view::npos)
        return std::nullopt;
    size_t second = cosmeticId.find('-', first + 1);
    return std::string(
        cosmeticId.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

PoseConfig ReadPoseConfig(nlohmann::json&& json, const engine::SkeletonLayout& base)
{
    PoseConfig config;
    config.poseId = TakeRequiredString(json, "poseId");
    if (config.poseId.empty())
        throw std::runtime_error("a pose without an id");
    config.animationName = TakeString(json, "animationName");
    config.poseNameString = TakeString(json, "poseNameString");
    config.poseSprite = TakeString(json, "poseSprite");
    config.isDefault = json.value("isDefault", false);
    config.skeleton = base;
    config.skeleton.name = base.name + "_" + config.poseId;
    auto* boneOverrides = Member(json, "boneOverrides");
    if (!boneOverrides)
        return config;

    // The moved bones keep their parents: read them as a layout of their own, then put each in its place.
    nlohmann::json overrides = nlohmann::json::array();
    overrides.get_ref<nlohmann::json::array_t&>().reserve(boneOverrides->size());
    for (auto& bone : *boneOverrides)
    {
        if (bone.contains("parent"))
            throw std::runtime_error("the pose " + config.poseId + " gives a bone a parent; a pose keeps them");
        overrides.push_back(std::move(bone));
    }
    nlohmann::json layout = nlohmann::json::object();
    layout["name"] = config.skeleton.name;
    layout["bones"] = std::move(overrides);
    // The loop's reference to the bones keeps the temporary layout alive until the loop ends.
    // Bones are matched by name, so the overrides may come in a different order from the
    // skeleton's.
    for (auto& bone : layout.get<engine::SkeletonLayout>().bones)
    {
        auto place = std::find_if(config.skeleton.bones.begin(), config.skeleton.bones.end(),
                                  [&](const engine::BoneLayout& entry) { return entry.name == bone.name; });
        if (place == config.skeleton.bones.end())
            throw std::runtime_error("the pose " + config.poseId + " moves the bone " + bone.name +
                                     ", which the skeleton does not have");
        // Must come before the assignment, which overwrites the whole entry. The parent is the one
        // value kept from the base bone.
        bone.parent = place->parent;
        *place = std::move(bone);
    }
    return config;
}

void from_json(const nlohmann::json& json, SkinConfig& config)
{
    nlohmann::json copy = json;
    from_json(std::move(copy), config);
}

void from_json(nlohmann::json&& json, SkinConfig& config)
{
    config.skinId = TakeRequiredString(json, "skinId");
    if (config.skinId.empty())
        throw std::runtime_error("a skin without an id");
    config.skinName = TakeString(json, "skinName");
    config.skinSprite = TakeString(json, "skinSprite");
    config.isDefault = json.value("isDefault", false);
    // The config may have been filled before; without this the new materials would be appended to
    // the old ones.
    config.skinMaterials.clear();
    if (const auto* materials = Member(json, "skinMaterials"))
    {
        config.skinMaterials.reserve(materials->size());
        for (const auto& material : *materials)
            config.skinMaterials.push_back(ReadMaterial(material));
    }
}

} // namespace Cretavale::Catalogue
