#pragma once

#include <map>
#include <string>

namespace QuillGames
{

// The local defaults of every remote-configuration key, read once per run from the "RemoteConfig" resources
// and kept by the current services container. A string value is kept as the string itself, any other value as
// its JSON text.
class ConfigDefaults
{
public:
    // Loads on the first call; throws the parser's error when a resource is not a JSON object.
    static const std::map<std::string, std::string>& GetDefaultValues();
};

} // namespace QuillGames
