#pragma once

#include "engine/ui/core/Graphic.h"
#include "engine/ui/core/IRenderer.h"
#include "engine/ui/core/TextAnchor.h"

#include <string>
#include <vector>

namespace engine::ui
{

// A label. With rich text on, colour tags colour parts of it and the other known tags are dropped (see
// RichText). Words wrap at the rectangle's width; the font is the window's (DejaVu Sans).
class Text : public Graphic
{
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool value) { supportRichText_ = value; }

    // What a player reads: the text without markup (with rich text off, the text as it is).
    std::string PlainText() const;
    // The pieces of text in their colours (the label's colour outside colour tags).
    std::vector<TextRun> Runs() const;

    void Draw(const GraphicDraw& draw) const override;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool supportRichText_ = true;
};

} // namespace engine::ui
