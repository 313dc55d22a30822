/*
 * Turns coloured text runs into words with output-pixel positions. It sets the font size, cuts
 * each run into pieces after every space or at a newline, measures them and fills lines greedily,
 * then aligns the lines as a block vertically and one by one horizontally. Measuring depends on
 * the font size being set first.
 */
#include "engine/window/TextLayout.h"

#include "engine/window/SdlLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine::window
{
namespace
{
struct Piece
{
    std::string text;
    Color color;
    int width = 0;
};

struct Line
{
    std::vector<Piece> pieces;
    int width = 0;
};
} // namespace

std::vector<PlacedWord> LayOutText(TTF_Font* font, const ui::TextDraw& text, float scale, int& fontSize, int& pixelSize)
{
    std::vector<PlacedWord> placed;
    if (!font || text.runs.empty())
        return placed;
    pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
    if (pixelSize != fontSize)
    {
        TTF_SetFontSize(font, pixelSize);
        fontSize = pixelSize;
    }
    int available = static_cast<int>(text.rect.width * scale);

    // Words (with the space after them) in their colours, wrapped into lines.
    std::vector<Line> lines(1);
    auto measure = [&](const std::string& piece)
    {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, piece.c_str(), &w, &h);
        return w;
    };
    auto place = [&](std::string word, Color color)
    {
        if (word.empty())
            return;
        int width = measure(word);
        Line& line = lines.back();
        // An empty line takes any word, so one wider than the rectangle gets a line to itself with
        // no blank line before it. With 100 available, a line at 70 and a word of 35 wraps.
        if (!line.pieces.empty() && line.width + width > available)
            lines.emplace_back();
        // Asks for back() again, since emplace_back may have moved the lines and left the
        // reference dangling.
        lines.back().pieces.push_back({std::move(word), color, width});
        lines.back().width += width;
    };
    for (const auto& run : text.runs)
    {
        std::string word;
        for (char c : run.text)
        {
            if (c == '\n')
            {
                place(std::move(word), run.color);
                word.clear();
                // Two newlines in a row leave a line without pieces, which still takes up height.
                lines.emplace_back();
                continue;
            }
            word += c;
            if (c == ' ')
            {
                place(std::move(word), run.color);
                word.clear();
            }
        }
        place(std::move(word), run.color);
    }

    // A line's trailing space does not count when it is aligned.
    int spaceWidth = measure(" ");
    for (auto& line : lines)
        if (!line.pieces.empty() && !line.pieces.back().text.empty() && line.pieces.back().text.back() == ' ')
            line.width -= spaceWidth;

    int lineSkip = TTF_FontLineSkip(font);
    Vector2 anchor = ui::AnchorFraction(text.alignment);
    float alignX = anchor.x;
    float alignY = 1 - anchor.y; // 0 top
    // With a height of 100, two lines of 20 and alignY 0.5, the top lies 30 below the rectangle's.
    float top = text.rect.y * scale + (text.rect.height * scale - static_cast<float>(lineSkip * lines.size())) * alignY;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const Line& line = lines[i];
        float x = text.rect.x * scale + (text.rect.width * scale - static_cast<float>(line.width)) * alignX;
        float y = top + static_cast<float>(lineSkip * static_cast<int>(i));
        for (const auto& piece : line.pieces)
        {
            // Transparent words are left out, yet still move x on.
            if (piece.color.a > 0)
                placed.push_back({piece.text, piece.color, x, y});
            x += static_cast<float>(piece.width);
        }
    }
    return placed;
}

} // namespace engine::window
