/*
 * Turns the JSON logger configuration into tag switches through from_json overloads that
 * nlohmann::json finds by argument type. Reading a LoggerConfig converts its two lists, whose
 * elements go through the overloads for single tags, and both of those finish in ReadSwitches. An
 * exception from one entry ends the whole read.
 */
#include "framework/logging/LoggerConfig.h"

#include <stdexcept>
#include <nlohmann/json.hpp>

namespace QuillGames
{
namespace
{
void ReadSwitches(const nlohmann::json& json, ILoggerActiveTag& value)
{
    value.IsLogActive = json.value("IsLogActive", true);
    value.IsWarningLogActive = json.value("IsWarningLogActive", true);
    value.IsErrorLogActive = json.value("IsErrorLogActive", true);
    value.IsExceptionLogActive = json.value("IsExceptionLogActive", true);
}
} // namespace

void from_json(const nlohmann::json& json, PackagesActiveTag& value)
{
    const auto& tag = json.at("Tag");
    // A number is cast without a lookup, so 6 is kept although no member has it, while an unknown
    // name throws.
    if (tag.is_number_integer())
        value.Tag = static_cast<PackageLogTags>(tag.get<int32_t>());
    else if (auto parsed = ParsePackageLogTag(tag.get<std::string>()))
        value.Tag = *parsed;
    else
        throw std::invalid_argument("Unknown package log tag: " + tag.get<std::string>());
    ReadSwitches(json, value);
}

void from_json(const nlohmann::json& json, GameActiveTag& value)
{
    value.Tag = json.at("Tag").get<std::string>();
    ReadSwitches(json, value);
}

void from_json(const nlohmann::json& json, LoggerConfig& value)
{
    // A missing list reads as empty.
    value.PackagesActiveTags = json.value("PackagesActiveTags", std::vector<PackagesActiveTag>{});
    value.GameActiveTags = json.value("GameActiveTags", std::vector<GameActiveTag>{});
}

} // namespace QuillGames
