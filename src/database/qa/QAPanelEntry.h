#pragma once

#if CRETAVALE_DEV_BUILD

#include "engine/async/Task.h"

#include <functional>
#include <string>

namespace QuillGames::Database
{

// Red, green and blue from 0 to 1.
struct QAPanelColour
{
    float r = 1;
    float g = 1;
    float b = 1;
    bool operator==(const QAPanelColour&) const = default;
};

// One button or label of the QA panel, as the panel reads it: a button calls its action when pressed; a label
// shows the text its task gives (with rich-text colour tags), asked for again every `refreshSeconds`.
struct QAPanelEntry
{
    enum class Kind
    {
        Button,
        Label
    };

    Kind kind = Kind::Button;
    std::string category;
    std::string method; // the operation's name, for messages
    std::string text;   // the button's text (may hold a line break); empty for labels
    QAPanelColour colour;
    std::function<void()> action;                     // buttons
    std::function<engine::Task<std::string>()> label; // labels
    float refreshSeconds = 1;                         // labels
};

} // namespace QuillGames::Database

#endif
