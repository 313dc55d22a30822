#include "services/remote-config/ConfigDefaults.h"

#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"
#include "services/remote-config/TextResources.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace QuillGames
{
namespace
{
struct ConfigDefaultsCache
{
    std::optional<std::map<std::string, std::string>> values;
};

std::optional<std::map<std::string, std::string>>& Cache()
{
    return ServiceLocator::ServiceContainer::Require("ConfigDefaults").State<ConfigDefaultsCache>().values;
}
} // namespace

const std::map<std::string, std::string>& ConfigDefaults::GetDefaultValues()
{
    auto& cache = Cache();
    if (cache)
        return *cache;
    cache.emplace();
    auto& values = *cache;
    for (const auto& resource : TextResources::LoadAll("RemoteConfig"))
    {
        auto document = nlohmann::json::parse(resource.text);
        if (!document.is_object())
            throw nlohmann::json::type_error::create(
                302, "the remote config defaults resource " + resource.name + " is not a JSON object", nullptr);
        for (auto& [key, value] : document.items())
        {
            if (values.contains(key))
            {
                engine::Log::Info("[RemoteConfig] Remote config: key [" + key + "] is duplicated in default values!");
                continue;
            }
            values.emplace(key, value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
    return values;
}

} // namespace QuillGames
