#pragma once

#include <cstddef>
#include <string_view>

namespace sdk
{

// Remote values deeper than this are refused before anything parses or walks them: the readers, writers and the
// schema validator recurse per level, and no configuration record comes near it.
constexpr size_t MaxJsonDepth = 100;

// How deeply arrays and objects nest in a JSON text, read without recursion (brackets inside strings do not
// count). Stops counting once `limit` is passed.
size_t JsonNestingDepth(std::string_view text, size_t limit = MaxJsonDepth);
inline bool JsonTooDeep(std::string_view text, size_t limit = MaxJsonDepth)
{
    return JsonNestingDepth(text, limit) > limit;
}

} // namespace sdk
