#include "engine/platform/DeviceInfo.h"

#include <fstream>
#include <sys/utsname.h>

namespace engine
{

namespace
{

std::string FirstLine(const char* path)
{
    std::ifstream in(path);
    std::string line;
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

} // namespace engine
