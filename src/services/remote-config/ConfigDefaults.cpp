#include "services/remote-config/ConfigDefaults.h"

#include "engine/assets/JsonText.h"
#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"
#include "services/remote-config/TextResources.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>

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
        // Top-level members in document order; a key met before (in this file or an earlier one) keeps its first
        // value. The parser keeps the members of each value in their order too.
        std::set<std::string> seen;
        auto firstOnly = [&](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json& parsed)
        {
            if (depth != 1 || event != nlohmann::ordered_json::parse_event_t::key)
                return true;
            const auto& key = parsed.get_ref<const std::string&>();
            if (values.contains(key) || !seen.insert(key).second)
            {
                engine::Log::Info("[RemoteConfig] Remote config: key [" + key + "] is duplicated in default values!");
                return false;
            }
            return true;
        };
        // The fast reader gives up on a key repeated within the file; nlohmann's parser then drops the repeats.
        nlohmann::ordered_json document;
        bool read = engine::TryParseJson(resource.text, document, true);
        if (!read)
            document = nlohmann::ordered_json::parse(resource.text, firstOnly);
        if (!document.is_object())
            throw nlohmann::json::type_error::create(
                302, "the remote config defaults resource " + resource.name + " is not a JSON object", nullptr);
        for (auto& [key, value] : document.items())
        {
            // Read fast, a key an earlier file gave is met here: it keeps its first value, as above.
            if (read && values.contains(key))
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
