/*
 * Wraps log texts in rich-text tags. The emphasis and colour helpers all end in Wrap, which joins
 * opening tag, text and closing tag; float colours first become six digits through ColorHex and
 * its shared cache.
 */
#include "framework/logging/PrettyPrint.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <mutex>
#include <tuple>

namespace QuillGames::Toolbox::PrettyPrint
{
namespace
{
// Clamping comes before scaling, so 1.7 gives 255 and -0.2 gives 0; 0.5 gives 127.5, which rounds
// to 128, written as 80.
int Channel(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

std::string Wrap(std::string_view open, std::string_view s, std::string_view close)
{
    std::string text;
    text.reserve(open.size() + s.size() + close.size());
    text += open;
    text += s;
    text += close;
    return text;
}
} // namespace

std::string PrettyPrint::Bold(std::string_view s) { return Wrap("<b>", s, "</b>"); }
std::string PrettyPrint::Italic(std::string_view s) { return Wrap("<i>", s, "</i>"); }

std::string PrettyPrint::Hex(std::string_view s, std::string_view digits)
{
    return Wrap(fmt::format("<color=#{}>", digits), s, "</color>");
}

std::string PrettyPrint::Paint(std::string_view s, std::string_view color)
{
    return Wrap(fmt::format("<color={}>", color), s, "</color>");
}

std::string PrettyPrint::Paint(std::string_view s, float r, float g, float b) { return Hex(s, ColorHex(r, g, b)); }

std::string PrettyPrint::ColorHex(float r, float g, float b)
{
    // Log lines come from worker threads too, so the cache is locked.
    static std::mutex mutex;
    static std::map<std::tuple<int, int, int>, std::string> cache;
    // The key holds the rounded channels, so floats that round to the same bytes share one entry
    // and the cache cannot exceed the number of 24-bit colours.
    auto key = std::make_tuple(Channel(r), Channel(g), Channel(b));
    std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, fmt::format("{:02X}{:02X}{:02X}", std::get<0>(key), std::get<1>(key), std::get<2>(key)))
                 .first;
    // The returned copy is made while the lock is still held.
    return it->second;
}

} // namespace QuillGames::Toolbox::PrettyPrint
