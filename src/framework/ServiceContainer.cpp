#include "framework/ServiceContainer.h"

#include <algorithm>
#include <string>

namespace ServiceLocator
{
namespace
{
ServiceContainer* current = nullptr;

struct MadeWithEachRun
{
    std::type_index type;
    void (*make)(ServiceContainer&);
};

// Registered during static initialisation, read when containers are made; a constant of the program.
std::vector<MadeWithEachRun>& EachRun()
{
    static std::vector<MadeWithEachRun> made;
    return made;
}

bool IsMadeWithEachRun(std::type_index type)
{
    for (const auto& each : EachRun())
        if (each.type == type)
            return true;
    return false;
}
} // namespace

bool ServiceContainer::AddMadeWithEachRun(std::type_index type, void (*make)(ServiceContainer&))
{
    EachRun().push_back({type, make});
    return true;
}

ServiceContainer::ServiceContainer() : previous_(current)
{
    current = this;
    // What ran without a container belongs to no run; the new one starts afresh.
    ForThisRunWithout().TearDownEntries(true);
    for (const auto& each : EachRun())
        each.make(*this);
}

ServiceContainer::ServiceContainer(DetachedTag) : detached_(true) {}

ServiceContainer::~ServiceContainer()
{
    life_.End();
    TearDownEntries();
    if (detached_)
        return;
    if (current == this)
        current = previous_;
    if (!current)
        ForThisRunWithout().TearDownEntries(true);
}

void ServiceContainer::TearDownEntries(bool keepMadeWithEachRun)
{
    std::vector<Entry> kept;
    // One at a time, newest first: a destructor may still look up what was made before it, or register one more
    // entry, which then goes next.
    while (!order_.empty())
    {
        Entry entry = std::move(order_.back());
        order_.pop_back();
        if (keepMadeWithEachRun && entry.kind == Kind::State && IsMadeWithEachRun(entry.key))
        {
            kept.insert(kept.begin(), std::move(entry));
            continue;
        }
        auto& map = MapOf(entry.kind);
        if (auto it = map.find(entry.key); it != map.end() && it->second == entry.object)
            map.erase(it);
        if (entry.shutdown && entry.object)
            entry.shutdown(entry.object.get());
        entry.object.reset();
    }
    services_.clear();
    states_.clear();
    for (auto& entry : kept)
    {
        states_[entry.key] = entry.object;
        order_.push_back(std::move(entry));
    }
}

ServiceContainer& ServiceContainer::ForThisRunWithout()
{
    static ServiceContainer without{DetachedTag{}};
    return without;
}

ServiceContainer& ServiceContainer::ForThisRun()
{
    return current ? *current : ForThisRunWithout();
}

ServiceContainer* ServiceContainer::Current()
{
    return current;
}

ServiceContainer& ServiceContainer::Require(const char* user)
{
    if (!current)
        throw std::logic_error(std::string(user) + " needs a services container, and none exists");
    return *current;
}

void ServiceContainer::Put(Kind kind, std::type_index key, std::shared_ptr<void> object, ShutdownFunction shutdown)
{
    // The replaced entry goes from the order too; its object is released after the new one is in place.
    std::shared_ptr<void> replaced;
    auto old = std::find_if(order_.begin(), order_.end(),
                            [&](const Entry& entry) { return entry.kind == kind && entry.key == key; });
    if (old != order_.end())
    {
        replaced = std::move(old->object);
        order_.erase(old);
    }
    MapOf(kind)[key] = object;
    order_.push_back(Entry{kind, key, std::move(object), shutdown});
}

void ServiceContainer::Drop(Kind kind, std::type_index key)
{
    std::shared_ptr<void> dropped;
    auto old = std::find_if(order_.begin(), order_.end(),
                            [&](const Entry& entry) { return entry.kind == kind && entry.key == key; });
    if (old != order_.end())
    {
        dropped = std::move(old->object);
        order_.erase(old);
    }
    MapOf(kind).erase(key);
}

void ServiceContainer::ClearServices()
{
    std::vector<std::shared_ptr<void>> dropped;
    for (auto it = order_.begin(); it != order_.end();)
    {
        if (it->kind == Kind::Service)
        {
            dropped.push_back(std::move(it->object));
            it = order_.erase(it);
        }
        else
            ++it;
    }
    services_.clear();
    // Newest first, as in teardown.
    while (!dropped.empty())
        dropped.pop_back();
}

} // namespace ServiceLocator
