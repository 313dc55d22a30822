#pragma once

#include <string>

namespace engine
{

// What the device says about itself, for support mails. On the desktop: the machine's product name from
// the firmware tables (else "Desktop PC") and the operating system's name and kernel.
struct DeviceInfo
{
    static std::string DeviceModel();
    static std::string OperatingSystem();
};

} // namespace engine
