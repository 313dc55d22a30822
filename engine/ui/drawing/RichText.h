#pragma once

#include "engine/core/Math.h"
#include "engine/ui/core/IRenderer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui
{

// The markup a label understands: <color=#RRGGBB[AA]> or <color=name>, <b>, <i>, <size=N> and their closing
// tags. Anything else stays as text.
class RichText
{
public:
    // The text without the markup.
    static std::string Strip(std::string_view text);
    // Pieces of text and the colour each is shown in (`base` outside colour tags).
    static std::vector<TextRun> Runs(std::string_view text, Color base);
    static std::optional<Color> ParseColor(std::string_view value);
};

} // namespace engine::ui
