/*
 * Draws a label by splitting it into coloured runs, fading them and converting rectangle and font
 * size to raster pixels.
 */
#include "engine/ui/drawing/Text.h"

#include "engine/ui/drawing/RichText.h"

namespace engine::ui
{

std::string Text::PlainText() const { return supportRichText_ ? RichText::Strip(text_) : text_; }

std::vector<TextRun> Text::Runs() const
{
    if (!supportRichText_)
        return {{text_, color()}};
    return RichText::Runs(text_, color());
}

void Text::Draw(const GraphicDraw& draw) const
{
    if (text_.empty())
        return;
    float alpha = draw.alpha * canvasAlpha();
    TextDraw text;
    text.runs = Runs();
    // Fades each run separately, since colour tags replace the label's own colour.
    for (auto& run : text.runs)
        run.color = WithAlpha(run.color, alpha);
    text.rect = draw.ToRaster(draw.geometry.ScreenRect());
    // A font size of 14 at 2 pixels per unit is drawn at 28.
    text.fontSize = static_cast<float>(fontSize_) * draw.PixelsPerUnit();
    text.alignment = alignment_;
    draw.renderer.DrawText(text);
}

} // namespace engine::ui
