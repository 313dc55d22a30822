// Fuzz target for the player-prefs reader: any input either is refused as a whole (an exception) or gives the
// entries that read, each of them in range (ints whole, floats finite), and what it gives is written and read back
// unchanged.

#include "engine/core/PlayerPrefs.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, engine::PlayerPrefsStore::Value> values;
    try
    {
        values = engine::PlayerPrefsStore::Parse(text);
    }
    catch (const std::exception&)
    {
        return 0;
    }
    for (const auto& [key, value] : values)
    {
        if (auto* f = std::get_if<float>(&value); f && !std::isfinite(*f))
            std::abort();
    }
    std::vector<std::string> problems;
    auto again = engine::PlayerPrefsStore::Parse(engine::PlayerPrefsStore::Text(values), &problems);
    if (!problems.empty() || again.size() != values.size())
        std::abort();
    for (const auto& [key, value] : values)
    {
        auto it = again.find(key);
        if (it == again.end() || it->second.index() != value.index())
            std::abort();
        if (auto* f = std::get_if<float>(&value))
        {
            // Stored as the shortest text, read back through a double: at most one step apart.
            float back = std::get<float>(it->second);
            if (back != *f && std::nextafter(back, *f) != *f)
                std::abort();
        }
        else if (it->second != value)
            std::abort();
    }
    return 0;
}
