/*
 * Fills the onboarding records from remote JSON through the from_json overloads that
 * nlohmann::json finds by argument type. Every member is read by one helper, so all records treat
 * absent and mistyped members alike.
 */
#include "progression/tutorial/OnboardingConfigs.h"

#include <charconv>
#include <stdexcept>
#include <nlohmann/json.hpp>

namespace Cretavale::Tutorial
{

namespace
{
// An absent or null member leaves the field at the value it had; a member of the wrong type makes
// get_to throw.
template <class T> void Field(const nlohmann::json& json, const char* name, T& field)
{
    if (!json.is_object())
        throw std::invalid_argument(std::string("an onboarding record is not an object (reading ") + name + ")");
    auto it = json.find(name);
    if (it != json.end() && !it->is_null())
        it->get_to(field);
}
} // namespace

void from_json(const nlohmann::json& json, OnboardingDigsiteConfig& record)
{
    Field(json, "NameOfFossilsToSpawn", record.NameOfFossilsToSpawn);
    Field(json, "EmptySpaceAmount", record.EmptySpaceAmount);
}

void from_json(const nlohmann::json& json, OnboardingDigsiteConfigs& record)
{
    Field(json, "EnergyOverride", record.EnergyOverride);
    nlohmann::json parts = nlohmann::json::object();
    Field(json, "DigsiteConfigForEachPartDict", parts);
    if (!parts.is_object())
        throw std::invalid_argument("DigsiteConfigForEachPartDict is not an object");
    for (const auto& [key, value] : parts.items())
    {
        int32_t part = 0;
        // The whole key must be consumed: "2" gives part 2, while "2a" stops at the a and is
        // refused. A number too large for int32_t is refused through the error code.
        auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), part);
        if (error != std::errc() || end != key.data() + key.size())
            throw std::invalid_argument("the tutorial part \"" + key + "\" is not a whole number");
        record.DigsiteConfigForEachPartDict[part] = value.get<OnboardingDigsiteConfig>();
    }
}

void from_json(const nlohmann::json& json, OnboardingLabConfig& record)
{
    Field(json, "SecondsToOpenBox", record.SecondsToOpenBox);
}

} // namespace Cretavale::Tutorial
