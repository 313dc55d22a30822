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
    F1,
    F12
};

} // namespace engine
