#pragma once

#include "sdk/remote-config/IRemoteConfigPlatform.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sdk
{

// The platform's two layers of values: the activated remote set over the in-app defaults.
inline ConfigValue LookUpValue(const std::map<std::string, std::string>& active,
                               const std::map<std::string, std::string>& defaults, const std::string& key)
{
    if (auto it = active.find(key); it != active.end())
        return {it->second, ValueSource::RemoteValue};
    if (auto it = defaults.find(key); it != defaults.end())
        return {it->second, ValueSource::DefaultValue};
    return {};
}

// Every key of either layer, once, in order.
inline std::vector<std::string> KeysOf(const std::map<std::string, std::string>& active,
                                       const std::map<std::string, std::string>& defaults)
{
    std::set<std::string> keys;
    for (auto& entry : active)
        keys.insert(entry.first);
    for (auto& entry : defaults)
        keys.insert(entry.first);
    return {keys.begin(), keys.end()};
}

// The active layer over the defaults, as one map.
inline std::map<std::string, std::string> MergedView(const std::map<std::string, std::string>& active,
                                                     const std::map<std::string, std::string>& defaults)
{
    std::map<std::string, std::string> view = defaults;
    for (const auto& [key, text] : active)
        view[key] = text;
    return view;
}

} // namespace sdk
