#pragma once

namespace engine
{

// Keys the game reads. Escape is also the phone's back button.
enum class KeyCode
{
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,   // either shift key
    LeftControl, // either control key
    F1,
    F12,
    W, // the letters of the desktop's walk keys
    A,
    S,
    D
};

} // namespace engine
