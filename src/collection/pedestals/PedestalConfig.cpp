/*
 * Turns the "Pedestal" record's JSON into per-dinosaur level lists and converts pedestal types to
 * and from their names. The look stays a plain string while parsing, so an unknown name does not
 * fail the record; it becomes WOOD only when ParsePedestalType is called on it.
 */
#include "collection/pedestals/PedestalConfig.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <nlohmann/json.hpp>

namespace Cretavale::Pedestals
{

namespace
{
// ParsePedestalType searches only this list, so a new enum member has to be added here and in
// ToString to be recognised.
constexpr PedestalType AllTypes[] = {PedestalType::WOOD,   PedestalType::STONE,  PedestalType::MARBLE,
                                     PedestalType::COPPER, PedestalType::SILVER, PedestalType::GOLD};

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Equal lengths let one index serve both views. The casts matter because std::tolower is
    // undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

const char* ToString(PedestalType type)
{
    switch (type)
    {
    case PedestalType::WOOD:
        return "WOOD";
    case PedestalType::STONE:
        return "STONE";
    case PedestalType::MARBLE:
        return "MARBLE";
    case PedestalType::COPPER:
        return "COPPER";
    case PedestalType::SILVER:
        return "SILVER";
    case PedestalType::GOLD:
        return "GOLD";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "WOOD";
}

PedestalType ParsePedestalType(std::string_view name)
{
    for (PedestalType type : AllTypes)
        if (SameIgnoringCase(name, ToString(type)))
            return type;
    return PedestalType::WOOD;
}

void from_json(const nlohmann::json& json, PedestalUpgradeConfig& config)
{
    config.scMultiplier = json.value("scMultiplier", 1.0f);
    config.pedestalType = json.value("pedestalType", std::string());
}

void from_json(const nlohmann::json& json, PedestalConfig& config)
{
    // Clearing first means a missing or null "dinoConfigs" leaves an empty map, not the entries
    // the target held before.
    config.dinoConfigs.clear();
    auto dict = json.find("dinoConfigs");
    if (dict == json.end() || dict->is_null())
        return;
    if (!dict->is_object())
        throw std::runtime_error("dinoConfigs is an object keyed by dinosaur ids");
    for (const auto& [key, value] : dict->items())
    {
        int32_t id = 0;
        auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
        // from_chars stops at the first character that does not fit, so the end check is what
        // rejects "12a". A number too large for int32_t sets the error and throws as well.
        if (key.empty() || error != std::errc() || end != key.data() + key.size())
            throw std::runtime_error("the dinosaur key \"" + key + "\" is not a whole number");
        config.dinoConfigs[id] = value.get<std::vector<PedestalUpgradeConfig>>();
    }
}

} // namespace Cretavale::Pedestals
