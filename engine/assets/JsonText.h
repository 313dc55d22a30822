#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace engine
{

// Parses JSON text to the tree `nlohmann::json::parse(text, nullptr, false)` gives (the same values, the same
// number kinds, the last of a repeated key kept), in a fraction of its time: the shipped configurations are
// read at every start. Text it does not take on its fast path (not JSON, nested very deep, a number it cannot
// read exactly the same way) goes to nlohmann's parser, so errors read as before: a discarded value.
nlohmann::json ParseJson(std::string_view text);

// The fast path alone, for a caller that parses with nlohmann's own options when it gives up (false: `out` is
// then unspecified). An ordered tree keeps members in document order, a repeated key at its first place with its
// last value; `uniqueTopLevelKeys` gives up on a key repeated in the top-level object instead.
bool TryParseJson(std::string_view text, nlohmann::json& out);
bool TryParseJson(std::string_view text, nlohmann::ordered_json& out, bool uniqueTopLevelKeys = false);

} // namespace engine
