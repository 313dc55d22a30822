#pragma once

#include "framework/configs-cache/ConfigsCache.h"
#include "museum/catalogue/MuseumObjectConfig.h"

#include <memory>
#include <string>

namespace Cretavale::Museum
{

// Every museum object, dinosaurs and decorations alike (label "MuseumObjectConfig"), by id.
class MuseumObjectConfigCache final : public Utility::ConfigsCache<std::string, Museum::MuseumObjectConfig>
{
public:
    static engine::Task<std::shared_ptr<MuseumObjectConfigCache>> Create()
    {
        return CreateCache<MuseumObjectConfigCache>();
    }
    // A cache of the configurations given, for tools and tests (a later one with the same id replaces the
    // earlier, as in a load).
    static std::shared_ptr<MuseumObjectConfigCache>
    FromConfigs(const std::vector<std::shared_ptr<Museum::MuseumObjectConfig>>& configs)
    {
        auto made = std::make_shared<MuseumObjectConfigCache>();
        for (const auto& config : configs)
            if (config)
                made->cache[config->Id()] = config;
        return made;
    }
};

// The dinosaurs only (label "MuseumDinoConfig"), by id (the dinosaur's balance name).
class MuseumDinoConfigCache final : public Utility::ConfigsCache<std::string, Museum::MuseumDinoConfig>
{
public:
    static engine::Task<std::shared_ptr<MuseumDinoConfigCache>> Create() { return CreateCache<MuseumDinoConfigCache>(); }
};

// The decorations only, by id: the very objects of the object cache (FromObjects), so the balance record the
// decoration catalogue joins into a configuration is seen by the grid's objects, the shop and the construction
// alike. (A load of the label "MuseumDecorationConfig" would give copies of their own.)
class MuseumDecorationConfigCache final : public Utility::ConfigsCache<std::string, Museum::MuseumDecorationConfig>
{
public:
    static std::shared_ptr<MuseumDecorationConfigCache> FromObjects(const MuseumObjectConfigCache& objects)
    {
        std::vector<std::shared_ptr<Museum::MuseumDecorationConfig>> decorations;
        for (const std::string& id : objects.GetIdsEnumerable())
            decorations.push_back(std::dynamic_pointer_cast<Museum::MuseumDecorationConfig>(objects.GetConfig(id)));
        return FromConfigs(decorations);
    }
    static std::shared_ptr<MuseumDecorationConfigCache>
    FromConfigs(const std::vector<std::shared_ptr<Museum::MuseumDecorationConfig>>& configs)
    {
        auto made = std::make_shared<MuseumDecorationConfigCache>();
        for (const auto& config : configs)
            if (config)
                made->cache[config->Id()] = config;
        return made;
    }
};

} // namespace Cretavale::Museum
