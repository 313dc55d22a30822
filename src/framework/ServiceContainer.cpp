#include "framework/ServiceContainer.h"

#include <algorithm>
#include <string>

namespace ServiceLocator
{
namespace
{
ServiceContainer* current = nullptr;

// Never destroyed: registered during static initialisation, read when containers go.
std::vector<void (*)()>& RunResets()
{
    static auto* resets = new std::vector<void (*)()>;
    return *resets;
}
} // namespace

bool ServiceContainer::ResetWithEachRun(void (*reset)())
{
    RunResets().push_back(reset);
    return true;
}

ServiceContainer::ServiceContainer() : previous_(current)
{
    current = this;
}

ServiceContainer::~ServiceContainer()
{
    life_.End();
    // One at a time, newest first: a destructor may still look up what was made before it, or register one more
    // entry, which then goes next.
    while (!order_.empty())
    {
        Entry entry = std::move(order_.back());
        order_.pop_back();
        auto& map = MapOf(entry.kind);
        if (auto it = map.find(entry.key); it != map.end() && it->second == entry.object)
            map.erase(it);
        if (entry.shutdown && entry.object)
            entry.shutdown(entry.object.get());
        entry.object.reset();
    }
    services_.clear();
    states_.clear();
    for (auto it = RunResets().rbegin(); it != RunResets().rend(); ++it)
        (*it)();
    if (current == this)
        current = previous_;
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
