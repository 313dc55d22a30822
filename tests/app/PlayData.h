#pragma once

// What the play-through's scripts leave in a data folder: the milestones they mark and the records they are
// checked against.
#include "AppRun.h"
#include "legacy-save/LegacyFormat.h"
#include "legacy-save/LegacyRecords.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace apptest
{

// The script's line numbers marked "# milestone NAME".
inline std::map<int, std::string> Milestones(const fs::path& script)
{
    std::map<int, std::string> marks;
    std::ifstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
        if (size_t at = line.find("# milestone "); at != std::string::npos)
            marks[number] = line.substr(at + 12);
    return marks;
}

inline Cretavale::ExperienceSaveData Experience(const fs::path& data)
{
    return Cretavale::LegacyFormat::Decode<Cretavale::ExperienceSaveData>(ReadFile(data / Cretavale::ExperienceSaveData::FileName));
}

// A value of the key-value store in the database ("" when it has none).
inline std::string Stored(const fs::path& data, const std::string& key)
{
    auto rows = Query(data / "GamePersistence.db",
                      ("SELECT Serialization FROM PersistentDataDAO WHERE Id = '" + key + "'").c_str());
    return rows.empty() ? "" : rows[0];
}

// The ids of the decorations on the museum grid's record.
inline std::vector<std::string> PlacedDecorations(const fs::path& data)
{
    std::vector<std::string> ids;
    if (!fs::exists(data / Cretavale::MuseumGridSaveData::FileName))
        return ids;
    const auto grid = Cretavale::LegacyFormat::Decode<Cretavale::MuseumGridSaveData>(ReadFile(data / Cretavale::MuseumGridSaveData::FileName));
    if (grid.museumObjectsList)
        for (const auto& object : *grid.museumObjectsList)
            if (object.isDecoration && object.objectId)
                ids.push_back(*object.objectId);
    return ids;
}

// The dinosaurs on the museum grid's record (empty without the record).
inline std::set<std::string> PlacedDinosaurs(const fs::path& data)
{
    std::set<std::string> ids;
    if (!fs::exists(data / Cretavale::MuseumGridSaveData::FileName))
        return ids;
    const auto grid = Cretavale::LegacyFormat::Decode<Cretavale::MuseumGridSaveData>(
        ReadFile(data / Cretavale::MuseumGridSaveData::FileName));
    if (grid.museumObjectsList)
        for (const auto& object : *grid.museumObjectsList)
            if (!object.isDecoration && object.objectId)
                ids.insert(*object.objectId);
    return ids;
}

// What a milestone leaves in the data folder.
inline bool Holds(const std::string& milestone, const fs::path& data)
{
    if (milestone == "first-dig")
        return Fossils(data) > 0;
    if (milestone == "first-reveal" || milestone == "placed")
        return Count(data, "SELECT COUNT(*) FROM UnlockedDinosaursDao") >= 1;
    if (milestone == "second-dig")
        return Fossils(data) > 3;
    // The completed skeleton's rewards wait on its museum object until its balloon pays them.
    if (milestone == "complete")
        return Count(data, "SELECT COUNT(*) FROM MuseumObjectRewardDAO") > 0 || Credit(data, "HARD") > 0;
    // The tutorial's skeleton's balloon paid: nothing waits on it any more (a later skeleton's may).
    if (milestone == "rewards")
        return Count(data, "SELECT COUNT(*) FROM MuseumObjectRewardDAO WHERE ObjectId = (SELECT Dinosaur FROM "
                           "CollectedFossilsDao ORDER BY UniqueCollectableId LIMIT 1)") == 0 &&
               Credit(data, "HARD") > 0;
    if (milestone == "level-up")
        return Experience(data).currentLevelIndex >= 1;
    if (milestone == "third-dig")
        return Count(data, "SELECT COUNT(DISTINCT Dinosaur) FROM CollectedFossilsDao") > 1;
    if (milestone == "safe")
        return Stored(data, "museum-safe-onboarding-seen") == "true";
    if (milestone == "quest")
        return Stored(data, "DailyQuestQuestsCollected").find("true") != std::string::npos;
    if (milestone == "decoration")
        return !PlacedDecorations(data).empty() &&
               Count(data, "SELECT COUNT(*) FROM DecorationConstructionDao") == 1;
    if (milestone == "inaugurated")
        return Count(data, "SELECT COUNT(*) FROM DecorationConstructionDao WHERE IsConstructionInaugurated = 1") == 1;
    ADD_FAILURE() << "no check for the milestone " << milestone;
    return false;
}

inline const nlohmann::json& Dinosaur(const nlohmann::json& dinosaurs, const std::string& name)
{
    for (const auto& dinosaur : dinosaurs.at("dinossaurs"))
        if (dinosaur.at("name") == name)
            return dinosaur;
    throw std::runtime_error("no dinosaur " + name);
}

} // namespace apptest
