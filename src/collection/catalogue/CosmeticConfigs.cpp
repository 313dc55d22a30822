#include "collection/catalogue/CosmeticConfigs.h"

#include <algorithm>
#include <stdexcept>
#include <nlohmann/json.hpp>

namespace Cretavale::Catalogue
{

std::shared_ptr<engine::Material> ReadMaterial(const nlohmann::json& description)
{
    const auto& color = description.at("color");
    if (!color.is_array() || (color.size() != 3 && color.size() != 4))
        throw std::runtime_error("a colour is [r, g, b] or [r, g, b, a]");
    engine::Color value{color[0].get<float>(), color[1].get<float>(), color[2].get<float>(),
                        color.size() == 4 ? color[3].get<float>() : 1.0f};
    return engine::Material::Create(description.at("name").get<std::string>(), value);
}

std::optional<std::string> CosmeticPartKey(std::string_view cosmeticId)
{
    size_t first = cosmeticId.find('-');
    if (first == std::string_view::npos)
        return std::nullopt;
    size_t second = cosmeticId.find('-', first + 1);
    return std::string(
        cosmeticId.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

PoseConfig ReadPoseConfig(const nlohmann::json& json, const engine::SkeletonLayout& base)
{
    PoseConfig config;
    config.poseId = json.at("poseId").get<std::string>();
    if (config.poseId.empty())
        throw std::runtime_error("a pose without an id");
    config.animationName = json.value("animationName", std::string());
    config.poseNameString = json.value("poseNameString", std::string());
    config.poseSprite = json.value("poseSprite", std::string());
    config.isDefault = json.value("isDefault", false);
    config.skeleton = base;
    config.skeleton.name = base.name + "_" + config.poseId;
    if (!json.contains("boneOverrides"))
        return config;

    // The moved bones keep their parents: read them as a layout of their own, then put each in its place.
    nlohmann::json overrides = nlohmann::json::array();
    for (const auto& bone : json.at("boneOverrides"))
    {
        if (bone.contains("parent"))
            throw std::runtime_error("the pose " + config.poseId + " gives a bone a parent; a pose keeps them");
        overrides.push_back(bone);
    }
    nlohmann::json layout = {{"name", config.skeleton.name}, {"bones", std::move(overrides)}};
    for (auto& bone : layout.get<engine::SkeletonLayout>().bones)
    {
        auto place = std::find_if(config.skeleton.bones.begin(), config.skeleton.bones.end(),
                                  [&](const engine::BoneLayout& entry) { return entry.name == bone.name; });
        if (place == config.skeleton.bones.end())
            throw std::runtime_error("the pose " + config.poseId + " moves the bone " + bone.name +
                                     ", which the skeleton does not have");
        bone.parent = place->parent;
        *place = std::move(bone);
    }
    return config;
}

void from_json(const nlohmann::json& json, SkinConfig& config)
{
    config.skinId = json.at("skinId").get<std::string>();
    if (config.skinId.empty())
        throw std::runtime_error("a skin without an id");
    config.skinName = json.value("skinName", std::string());
    config.skinSprite = json.value("skinSprite", std::string());
    config.isDefault = json.value("isDefault", false);
    config.skinMaterials.clear();
    for (const auto& material : json.value("skinMaterials", nlohmann::json::array()))
        config.skinMaterials.push_back(ReadMaterial(material));
}

} // namespace Cretavale::Catalogue
