#include "services/remote-config/ConfigDefaults.h"

#include "engine/assets/JsonText.h"
#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"
#include "services/remote-config/TextResources.h"

#include <set>

namespace QuillGames
{
namespace
{
struct ConfigDefaultsCache
{
    std::shared_ptr<const ConfigDefaults::Values> values;
};

// The tree `nlohmann::json::parse(value.dump())` gives, taking the strings over from `value`.
nlohmann::json Unordered(nlohmann::ordered_json&& value)
{
    switch (value.type())
    {
    case nlohmann::json::value_t::object:
    {
        nlohmann::json object = nlohmann::json::object();
        auto& members = object.get_ref<nlohmann::json::object_t&>();
        for (auto& [key, member] : value.get_ref<nlohmann::ordered_json::object_t&>())
            members.emplace(key, Unordered(std::move(member)));
        return object;
    }
    case nlohmann::json::value_t::array:
    {
        nlohmann::json array = nlohmann::json::array();
        auto& items = array.get_ref<nlohmann::json::array_t&>();
        auto& from = value.get_ref<nlohmann::ordered_json::array_t&>();
        items.reserve(from.size());
        for (auto& item : from)
            items.push_back(Unordered(std::move(item)));
        return array;
    }
    case nlohmann::json::value_t::string:
        return std::move(value.get_ref<std::string&>());
    case nlohmann::json::value_t::number_integer:
        // Only "-0" reads as a signed integer that is not negative; its text "0" reads back unsigned.
        if (value.get<std::int64_t>() >= 0)
            return value.get<std::uint64_t>();
        return value.get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned:
        return value.get<std::uint64_t>();
    case nlohmann::json::value_t::number_float:
        return value.get<double>();
    case nlohmann::json::value_t::boolean:
        return value.get<bool>();
    default:
        return nullptr;
    }
}

std::shared_ptr<ConfigDefaults::Values> Read()
{
    auto loaded = std::make_shared<ConfigDefaults::Values>();
    auto& values = loaded->texts;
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
        for (auto& [key, value] : document.get_ref<nlohmann::ordered_json::object_t&>())
        {
            // Read fast, a key an earlier file gave is met here: it keeps its first value, as above.
            if (read && values.contains(key))
            {
                engine::Log::Info("[RemoteConfig] Remote config: key [" + key + "] is duplicated in default values!");
                continue;
            }
            if (value.is_string())
            {
                values.emplace(key, std::move(value.get_ref<std::string&>()));
                continue;
            }
            values.emplace(key, value.dump());
            loaded->documents.emplace(key, Unordered(std::move(value)));
        }
    }
    return loaded;
}
} // namespace

std::shared_ptr<const ConfigDefaults::Values> ConfigDefaults::Load()
{
    auto& cache = ServiceLocator::ServiceContainer::Require("ConfigDefaults").State<ConfigDefaultsCache>().values;
    if (!cache)
        cache = Read();
    return cache;
}

} // namespace QuillGames
