#pragma once

#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetType.h"
#include "engine/core/Math.h"
#include "engine/meshes/SkeletonModel.h"
#include "museum/catalogue/GridTypes.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Cretavale::Museum
{

// One kind of object that can stand in the museum: a dinosaur on its pedestal or a decoration. Its id is the
// `objectId` of every museum record (the grid's saved entries, the stash list, the per-object rewards).
//
// As a catalogue asset: {"kind": "dinosaur" | "decoration", "id", "objectName", "dimensions": [x, y, z],
// "inventoryImageSprite", "objectPrefab", "model"?, "color"?, "price"?}. A dinosaur's id is its balance name.
class MuseumObjectConfig
{
public:
    static constexpr std::string_view AssetTypeName = "MuseumObjectConfig";
    static constexpr std::string_view AssetTypeFullName = "Cretavale.Museum.MuseumObjectConfig";

    virtual ~MuseumObjectConfig() = default;

    const std::string& Id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }
    const std::string& ObjectName() const { return objectName_; }
    void SetObjectName(std::string name) { objectName_ = std::move(name); }
    // x cells along the grid's columns (world X), z along its rows (world Z); y is the height in cells.
    const Vector3Int& Dimensions() const { return dimensions_; }
    void SetDimensions(Vector3Int dimensions) { dimensions_ = dimensions; }
    // The picture of the stash card, a sprite address.
    const std::string& InventoryImageSprite() const { return inventoryImageSprite_; }
    void SetInventoryImageSprite(std::string address) { inventoryImageSprite_ = std::move(address); }
    // The visual template (carries the grid object's config and its footprint markers).
    const engine::AssetReference& ObjectPrefab() const { return objectPrefab_; }
    void SetObjectPrefab(engine::AssetReference prefab) { objectPrefab_ = std::move(prefab); }

    virtual bool IsDecorationItem() const { return false; }

    // The generated look: shapes placed on the object's pivot cell (decorations), and their colour.
    engine::SkeletonLayout model;
    engine::Color color{0.8f, 0.8f, 0.8f, 1};

    std::string ConfigKey() const { return id_; }

private:
    std::string id_;
    std::string objectName_;
    Vector3Int dimensions_{1, 1, 1};
    std::string inventoryImageSprite_;
    engine::AssetReference objectPrefab_;
};

// A dinosaur on its pedestal; its id is the dinosaur's balance name.
class MuseumDinoConfig final : public MuseumObjectConfig
{
public:
    static constexpr std::string_view AssetTypeName = "MuseumDinoConfig";
    static constexpr std::string_view AssetTypeFullName = "Cretavale.Museum.MuseumDinoConfig";

    bool IsDecorationItem() const override { return false; }
};

// A decoration. Its price is what the decoration shop asks for it.
class MuseumDecorationConfig final : public MuseumObjectConfig
{
public:
    static constexpr std::string_view AssetTypeName = "MuseumDecorationConfig";
    static constexpr std::string_view AssetTypeFullName = "Cretavale.Museum.MuseumDecorationConfig";

    bool IsDecorationItem() const override { return true; }

    std::string priceCredit = "SOFT";
    int32_t priceAmount = 0;
};

// Reads the common part of an asset; throws (std::runtime_error, with the reason) on one without an id, with a
// dimension below 1 or a bad model.
void ReadMuseumObjectConfig(const nlohmann::json& json, MuseumObjectConfig& config);
void from_json(const nlohmann::json& json, MuseumDinoConfig& config);
void from_json(const nlohmann::json& json, MuseumDecorationConfig& config);
// The asset as its kind says ("dinosaur" or "decoration"); throws on another kind.
std::shared_ptr<MuseumObjectConfig> MuseumObjectConfigFromJson(const nlohmann::json& json);

} // namespace Cretavale::Museum

namespace engine
{
// The object cache loads dinosaurs and decorations alike under the label "MuseumObjectConfig".
template <> struct AssetType<Cretavale::Museum::MuseumObjectConfig>
{
    static std::string_view Name() { return Cretavale::Museum::MuseumObjectConfig::AssetTypeName; }
    static std::string_view FullName() { return Cretavale::Museum::MuseumObjectConfig::AssetTypeFullName; }
    static bool Accepts(std::string_view type)
    {
        return type == Cretavale::Museum::MuseumDinoConfig::AssetTypeName ||
               type == Cretavale::Museum::MuseumDecorationConfig::AssetTypeName;
    }
    static std::shared_ptr<Cretavale::Museum::MuseumObjectConfig> FromJson(const nlohmann::json& json)
    {
        return Cretavale::Museum::MuseumObjectConfigFromJson(json);
    }
};
} // namespace engine
