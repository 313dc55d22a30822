#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine
{

// A picture of the screen: ARGB8888 pixels, rows top to bottom.
struct ScreenImage
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// What reads the screen back: the window sets itself while it is open; headless runs have none.
class ScreenCapture
{
public:
    using Provider = std::function<std::optional<ScreenImage>()>;
    // Null takes the provider away.
    static void SetProvider(Provider provider);
    static bool Available();
    // The screen as it is drawn now; nothing when there is no screen to read or it cannot be read.
    static std::optional<ScreenImage> Capture();
};

} // namespace engine
