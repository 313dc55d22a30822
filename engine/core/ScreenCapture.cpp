/*
 * Forwards each capture to the one provider installed at that moment and returns nothing when
 * there is none.
 */
#include "engine/core/ScreenCapture.h"

namespace engine
{
namespace
{
ScreenCapture::Provider& Current()
{
    // Starts empty, so Available is false until a provider is set.
    static ScreenCapture::Provider provider;
    return provider;
}
} // namespace

void ScreenCapture::SetProvider(Provider provider) { Current() = std::move(provider); }

bool ScreenCapture::Available() { return static_cast<bool>(Current()); }

std::optional<ScreenImage> ScreenCapture::Capture()
{
    auto& provider = Current();
    if (!provider)
        return std::nullopt;
    return provider();
}

} // namespace engine
