/*
 * Turns the JSON of a museum object into a dinosaur or decoration configuration.
 * MuseumObjectConfigFromJson picks the type by "kind"; that type's from_json reads the common
 * fields through ReadMuseumObjectConfig and adds its own. Optional fields that are absent leave a
 * default, while bad values throw.
 */
#include "museum/catalogue/MuseumObjectConfig.h"

#include <stdexcept>
#include <nlohmann/json.hpp>

namespace Cretavale::Museum
{

void ReadMuseumObjectConfig(const nlohmann::json& json, MuseumObjectConfig& config)
{
    // Read first because the error messages below name the object by it. A missing id and an empty
    // one are treated alike.
    const std::string id = json.value("id", std::string());
    if (id.empty())
        throw std::runtime_error("a museum object has no id");
    config.SetId(id);
    config.SetObjectName(json.value("objectName", id));
    // Without this field the size stays 1 x 1 x 1.
    if (json.contains("dimensions"))
    {
        const auto& d = json.at("dimensions");
        if (!d.is_array() || d.size() != 3)
            throw std::runtime_error("the museum object " + id + " has dimensions that are not [x, y, z]");
        Vector3Int dimensions{d[0].get<int32_t>(), d[1].get<int32_t>(), d[2].get<int32_t>()};
        if (dimensions.x < 1 || dimensions.y < 1 || dimensions.z < 1)
            throw std::runtime_error("the museum object " + id + " has a dimension below 1");
        config.SetDimensions(dimensions);
    }
    config.SetInventoryImageSprite(json.value("inventoryImageSprite", std::string()));
    config.SetObjectPrefab(engine::AssetReference(json.value("objectPrefab", std::string())));
    if (json.contains("model"))
    {
        // Rethrown with the id in front, since the parser's own message does not say which object
        // is at fault.
        try
        {
            config.model = json.at("model").get<engine::SkeletonLayout>();
        }
        catch (const std::exception& error)
        {
            throw std::runtime_error("the museum object " + id + " has a bad model: " + error.what());
        }
    }
    if (json.contains("color"))
    {
        const auto& c = json.at("color");
        // Alpha is optional: [1, 0, 0] gives an opaque red. Fewer than three numbers make at()
        // throw.
        config.color = {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(),
                        c.size() > 3 ? c.at(3).get<float>() : 1.0f};
    }
}

void from_json(const nlohmann::json& json, MuseumDinoConfig& config)
{
    ReadMuseumObjectConfig(json, config);
}

void from_json(const nlohmann::json& json, MuseumDecorationConfig& config)
{
    ReadMuseumObjectConfig(json, config);
    // A decoration without "price" keeps the defaults, 0 of "SOFT"; the same defaults fill in for
    // either field missing inside it.
    if (json.contains("price"))
    {
        const auto& price = json.at("price");
        config.priceCredit = price.value("credit", std::string("SOFT"));
        config.priceAmount = price.value("amount", 0);
        if (config.priceAmount < 0)
            throw std::runtime_error("the decoration " + config.Id() + " has a negative price");
    }
}

std::shared_ptr<MuseumObjectConfig> MuseumObjectConfigFromJson(const nlohmann::json& json)
{
    const std::string kind = json.value("kind", std::string());
    if (kind == "dinosaur")
        return std::make_shared<MuseumDinoConfig>(json.get<MuseumDinoConfig>());
    if (kind == "decoration")
        return std::make_shared<MuseumDecorationConfig>(json.get<MuseumDecorationConfig>());
    // A missing "kind" ends here too, as the empty string.
    throw std::runtime_error("a museum object of the unknown kind \"" + kind + "\"");
}

} // namespace Cretavale::Museum
