#pragma once

#include "engine/ui/core/IRenderer.h"

#include <SDL_ttf.h>
#include <string>
#include <vector>

namespace engine::window
{

// A word (with its trailing space) of a text, placed in output pixels from the top-left of the game's area.
struct PlacedWord
{
    std::string text;
    Color color;
    float x = 0;
    float y = 0;
};

// Lays a text out the way both window renderers draw it: words wrap at the rectangle's width, lines follow
// the alignment (a line's trailing space does not count), all at the output's real pixel size (`scale`
// output pixels per logical pixel). Sets the font to that size (tracked in `fontSize`) and gives it back in
// `pixelSize`.
std::vector<PlacedWord> LayOutText(TTF_Font* font, const ui::TextDraw& text, float scale, int& fontSize,
                                   int& pixelSize);

} // namespace engine::window
