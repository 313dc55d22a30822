#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace ServiceLocator
{

// The process-wide service locator. Entries are keyed by the registration type exactly: a service
// registered under an interface is not found under its class, and the other way round. Main thread only.
class GameServices
{
public:
    // Replaces any entry under T. A null service is stored as given; lookups under T then yield null.
    template <class T> static void RegisterService(std::shared_ptr<T> service)
    {
        Map()[std::type_index(typeid(T))] = std::static_pointer_cast<void>(std::move(service));
    }

    // The entry under T, or null.
    template <class T> static std::shared_ptr<T> GetService()
    {
        auto& map = Map();
        auto it = map.find(std::type_index(typeid(T)));
        if (it == map.end())
            return nullptr;
        // The key is T's own type, so the stored object was registered as a T.
        return std::static_pointer_cast<T>(it->second);
    }

    template <class T> static void DeregisterService() { Map().erase(std::type_index(typeid(T))); }

    static void Clear() { Map().clear(); }

private:
    static std::unordered_map<std::type_index, std::shared_ptr<void>>& Map();
};

} // namespace ServiceLocator
