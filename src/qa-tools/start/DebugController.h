#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Cretavale
{

// One debug switch of the game: its name, and how to read and set it where the game reads it.
struct DebugSwitch
{
    std::string name;
    std::string effect;
    std::function<bool()> get;
    std::function<void(bool)> set;
};

// The game's debug switches, all off until QA turns them on in the panel ("Debug Switches"). Each lives beside
// the code that reads it (fossil quality, the visit's bones, amber and collection-item placement, the dig
// screen's get-all button, the lab's analysis time, rewarded ads); this gathers them.
class DebugController
{
public:
    static const std::vector<DebugSwitch>& Switches();
    // False (with a log line) for an unknown name.
    static bool Set(const std::string& name, bool on);
    static bool Get(const std::string& name);
    static bool Toggle(const std::string& name);
};

} // namespace Cretavale
