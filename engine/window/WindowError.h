#pragma once

#include <stdexcept>

namespace engine::window
{

// The window cannot be opened (no display, no renderer).
class WindowError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine::window
