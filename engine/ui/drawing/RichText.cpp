/*
 * Turns label markup into plain text or coloured runs in one left-to-right scan. Scan cuts the
 * string at the tags ReadTag recognises, handing the text between them to one callback and the
 * tags to another. Strip joins the pieces, while Runs also keeps a stack of open colours. Tags
 * that aren't recognised or lack a '>' aren't cut out, so they come through as literal text.
 */
#include "engine/ui/drawing/RichText.h"

#include <cctype>
#include <utility>

namespace engine::ui
{
namespace
{
struct NamedColor
{
    std::string_view name;
    Color color;
};

constexpr NamedColor kNames[] = {
    {"aqua", {0, 1, 1, 1}},          {"black", {0, 0, 0, 1}},       {"blue", {0, 0, 1, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"cyan", {0, 1, 1, 1}}, {"darkblue", {0, 0, 0.627f, 1}},
    {"fuchsia", {1, 0, 1, 1}},       {"green", {0, 0.502f, 0, 1}},  {"grey", {0.502f, 0.502f, 0.502f, 1}},
    {"gray", {0.502f, 0.502f, 0.502f, 1}}, {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    {"lime", {0, 1, 0, 1}},          {"magenta", {1, 0, 1, 1}},     {"maroon", {0.502f, 0, 0, 1}},
    {"navy", {0, 0, 0.502f, 1}},     {"olive", {0.502f, 0.502f, 0, 1}}, {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.502f, 0, 0.502f, 1}}, {"red", {1, 0, 0, 1}},      {"silver", {0.753f, 0.753f, 0.753f, 1}},
    {"teal", {0, 0.502f, 0.502f, 1}}, {"white", {1, 1, 1, 1}},      {"yellow", {1, 1, 0, 1}},
};

// Returns -1 for a character that isn't a hex digit, which ParseColor turns into a rejected
// colour. The cast to unsigned char matters because tolower is undefined for negative char values.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

enum class TagKind
{
    None,
    ColorOpen,
    ColorClose,
    Style // b, i, size: shown as plain text here
};

struct Tag
{
    TagKind kind = TagKind::None;
    // Counts both angle brackets. It can be set while kind is None, so test kind before skipping
    // by it.
    size_t length = 0;
    Color color;
};

// Accepts digits and dots only: <size=20> is a tag, while <size=-5> and <size=> stay as text.
bool IsNumber(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.')
            return false;
    return true;
}

// `at` must be the index of a '<'. For "say <b>" and at = 4 the '>' is at 6, so inner is "b" and
// length is 3.
Tag ReadTag(std::string_view text, size_t at)
{
    size_t close = text.find('>', at);
    if (close == std::string_view::npos)
        return {};
    std::string_view inner = text.substr(at + 1, close - at - 1);
    Tag tag;
    tag.length = close - at + 1;
    if (inner == "b" || inner == "/b" || inner == "i" || inner == "/i" || inner == "/size")
        tag.kind = TagKind::Style;
    else if (inner.substr(0, 5) == "size=" && IsNumber(inner.substr(5)))
        tag.kind = TagKind::Style;
    else if (inner == "/color")
        tag.kind = TagKind::ColorClose;
    else if (inner.substr(0, 6) == "color=")
    {
        std::string_view value = inner.substr(6);
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        // Quotes must match in kind.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // A value that doesn't parse leaves kind at None, so the whole tag is shown as text.
        if (auto color = RichText::ParseColor(value))
        {
            tag.kind = TagKind::ColorOpen;
            tag.color = *color;
        }
    }
    return tag;
}

// "a<b>c" gives onText("a"), onTag(Style), onText("c"). onText is never called with an empty
// piece, so adjacent tags produce no empty runs.
template <class OnText, class OnTag> void Scan(std::string_view text, OnText onText, OnTag onTag)
{
    size_t start = 0;
    size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == '<')
        {
            Tag tag = ReadTag(text, i);
            if (tag.kind != TagKind::None)
            {
                if (i > start)
                    onText(text.substr(start, i - start));
                onTag(tag);
                i += tag.length;
                start = i;
                continue;
            }
        }
        // Moves on by one character, not past the '>', so that in "<<b>" the second '<' is still
        // tried as a tag.
        ++i;
    }
    if (start < text.size())
        onText(text.substr(start));
}
} // namespace

std::optional<Color> RichText::ParseColor(std::string_view value)
{
    if (!value.empty() && value.front() == '#')
    {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8 && hex.size() != 3 && hex.size() != 4)
            return std::nullopt;
        // Alpha keeps this 1 when the text has only three channels.
        float parts[4] = {1, 1, 1, 1};
        bool shortForm = hex.size() <= 4;
        size_t count = shortForm ? hex.size() : hex.size() / 2;
        for (size_t k = 0; k < count; ++k)
        {
            // The short form reads the same digit twice: "#f80" gives ff, 88 and 00, that is 255,
            // 136 and 0 before the division.
            int hi = HexDigit(hex[shortForm ? k : 2 * k]);
            int lo = HexDigit(hex[shortForm ? k : 2 * k + 1]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{parts[0], parts[1], parts[2], parts[3]};
    }
    // Names match exactly, so "Red" isn't found.
    for (auto& named : kNames)
        if (named.name == value)
            return named.color;
    return std::nullopt;
}

std::string RichText::Strip(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    Scan(text, [&](std::string_view piece) { plain += piece; }, [](const Tag&) {});
    return plain;
}

std::vector<TextRun> RichText::Runs(std::string_view text, Color base)
{
    std::vector<TextRun> runs;
    // The base colour sits at the bottom and is never popped, so stack.back() is valid throughout
    // and surplus </color> tags are ignored.
    std::vector<Color> stack{base};
    Scan(
        text,
        [&](std::string_view piece) {
            // Joins pieces of equal colour, so a style tag doesn't split a run: "a<b>b</b>"
            // becomes the single run "ab".
            if (!runs.empty() && runs.back().color == stack.back())
                runs.back().text += piece;
            else
                runs.push_back({std::string(piece), stack.back()});
        },
        [&](const Tag& tag) {
            if (tag.kind == TagKind::ColorOpen)
                stack.push_back(tag.color);
            else if (tag.kind == TagKind::ColorClose && stack.size() > 1)
                stack.pop_back();
        });
    return runs;
}

} // namespace engine::ui
