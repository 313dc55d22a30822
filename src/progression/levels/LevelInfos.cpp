/*
 * Turns the level table's JSON into the LevelInfos structs. Reading starts at RewardsList and
 * descends through the from_json overloads, which nlohmann::json finds by argument type, and each
 * member goes through Field.
 */
#include "progression/levels/LevelInfos.h"

#include <stdexcept>
#include <nlohmann/json.hpp>

namespace Cretavale::ProgressionTrack
{

namespace
{
// A missing or null member keeps the field's value; any other value must read as the field's type.
template <class T> void Field(const nlohmann::json& json, const char* name, T& field)
{
    // Without this check an array or a number would pass as a record of zeros, because find on a
    // non-object returns end().
    if (!json.is_object())
        throw std::invalid_argument(std::string("a level table record is not an object (reading ") + name + ")");
    auto it = json.find(name);
    // A mismatched type makes get_to throw, which ends the reading of the whole table.
    if (it != json.end() && !it->is_null())
        it->get_to(field);
}
} // namespace

void from_json(const nlohmann::json& json, LevelMainRewards& record)
{
    Field(json, "Digsites", record.Digsites);
    Field(json, "MuseumRooms", record.MuseumRooms);
    Field(json, "Features", record.Features);
}

void from_json(const nlohmann::json& json, LevelSecondaryRewards& record)
{
    Field(json, "SC", record.SC);
    Field(json, "HC", record.HC);
    Field(json, "Scientists", record.Scientists);
    Field(json, "Decorations", record.Decorations);
}

void from_json(const nlohmann::json& json, LevelInfo& record)
{
    Field(json, "XpToNextLevel", record.XpToNextLevel);
    Field(json, "MainRewards", record.MainRewards);
    Field(json, "SecondaryRewards", record.SecondaryRewards);
}

void from_json(const nlohmann::json& json, LevelInfos& record)
{
    Field(json, "RewardsList", record.RewardsList);
}

} // namespace Cretavale::ProgressionTrack
