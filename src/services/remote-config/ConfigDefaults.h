#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace QuillGames
{

// The local defaults of every remote-configuration key, read once per run from the "RemoteConfig" resources
// and kept by the current services container. A string value is kept as the string itself, any other value as
// its JSON text.
class ConfigDefaults
{
public:
    struct Values
    {
        std::map<std::string, std::string> texts;
        // The tree of each non-string value, as parsing its text gives it: read once with the resource, so a
        // typed read of a default does not parse its text again.
        std::map<std::string, nlohmann::json> documents;
    };

    // Loads on the first call; throws the parser's error when a resource is not a JSON object.
    static const std::map<std::string, std::string>& GetDefaultValues() { return Load()->texts; }
    static std::shared_ptr<const Values> Load();
};

} // namespace QuillGames
