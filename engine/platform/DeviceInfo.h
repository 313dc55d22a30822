#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine
{

// What the device says about itself, for support mails. On the desktop: the machine's product name from
// the firmware tables (else "Desktop PC") and the operating system's name and kernel.
struct DeviceInfo
{
    static std::string DeviceModel();
    static std::string OperatingSystem();
    // The processor's model name ("Unknown processor" when the system does not say) and its logical cores.
    static std::string ProcessorType();
    static int ProcessorCount();
    // The machine's memory in MB (0 when unknown).
    static int64_t SystemMemorySizeMB();

    // What draws the game; the window fills it in when it opens, headless runs leave the defaults.
    struct Graphics
    {
        std::string deviceName = "None";
        std::string api = "None";
        int64_t memoryMB = 0;
        std::string shaderLevel = "None";
    };
    static Graphics GraphicsDevice();
    static void SetGraphicsDevice(std::optional<Graphics> graphics);
};

} // namespace engine
