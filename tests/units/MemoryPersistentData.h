/*
 * Keeps the pairs in an ordered map held by the object, so a test can hand it to a feature as
 * storage and then look at what was written.
 */
#pragma once

#include "persistent-data/IPersistentData.h"

#include <map>
#include <string>

namespace unittest
{

// The key-value store in memory, for tests of what features keep there.
class MemoryPersistentData final : public QuillGames::Persistence::IPersistentData
{
public:
    bool HasValue(const std::string& key) const override { return values.count(key) > 0; }
    void DeleteValue(const std::string& key) override { values.erase(key); }
    const std::string* FindText(const std::string& key) const override
    {
        auto it = values.find(key);
        // A missing key gives null, an empty text does not. The pointer aims into the map and dies
        // with its entry.
        return it == values.end() ? nullptr : &it->second;
    }
    void SetText(const std::string& key, std::string text) override { values[key] = std::move(text); }

    std::map<std::string, std::string> values;
};

} // namespace unittest
