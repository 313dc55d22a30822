/*
 * Describes the machine from Linux sources: files under /sys, /proc and /etc, along with uname and
 * sysconf. These queries read their source anew on each call and fall back to a default when it
 * gives nothing. The graphics device is different: it is stored by SetGraphicsDevice and read back
 * under a mutex.
 */
#include "engine/platform/DeviceInfo.h"

#include <fstream>
#include <mutex>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace engine
{

namespace
{

std::string FirstLine(const char* path)
{
    std::ifstream in(path);
    std::string line;
    // A file that cannot be opened leaves line empty, which DeviceModel takes as unknown.
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// PRETTY_NAME of /etc/os-release, without its quotes.
std::string DistributionName()
{
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);)
    {
        if (line.rfind("PRETTY_NAME=", 0) != 0)
            continue;
        // 12 is the length of "PRETTY_NAME=".
        std::string value = line.substr(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

std::string DeviceInfo::DeviceModel()
{
    std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (product.empty())
        return "Desktop PC";
    return vendor.empty() ? product : vendor + " " + product;
}

std::string DeviceInfo::OperatingSystem()
{
    std::string name = DistributionName();
    utsname system{};
    if (uname(&system) == 0)
    {
        std::string kernel = std::string(system.sysname) + " " + system.release;
        return name.empty() ? kernel : name + " (" + kernel + ")";
    }
    return name.empty() ? "Linux" : name;
}

std::string DeviceInfo::ProcessorType()
{
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);)
    {
        // The file repeats this line for each logical processor; the first is enough.
        if (line.rfind("model name", 0) != 0)
            continue;
        auto colon = line.find(':');
        if (colon == std::string::npos)
            break;
        std::string name = line.substr(colon + 1);
        while (!name.empty() && name.front() == ' ')
            name.erase(0, 1);
        return name;
    }
    return "Unknown processor";
}

int DeviceInfo::ProcessorCount()
{
    const unsigned count = std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when the count is unknown.
    return count ? static_cast<int>(count) : 1;
}

int64_t DeviceInfo::SystemMemorySizeMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Widened before multiplying, so the byte count fits even where long has 32 bits: 4194304
    // pages of 4096 bytes give 16384.
    return static_cast<int64_t>(pages) * pageSize / (1024 * 1024);
}

namespace
{
std::mutex graphicsMutex;
std::optional<DeviceInfo::Graphics> graphics;
} // namespace

DeviceInfo::Graphics DeviceInfo::GraphicsDevice()
{
    std::lock_guard lock(graphicsMutex);
    // Returned by value, so the caller's copy is independent of later changes once the lock is
    // released; while no device is set it is a default Graphics.
    return graphics.value_or(Graphics{});
}

void DeviceInfo::SetGraphicsDevice(std::optional<Graphics> device)
{
    std::lock_guard lock(graphicsMutex);
    graphics = std::move(device);
}

} // namespace engine
