#pragma once

#include "framework/ServiceContainer.h"

#include <memory>

namespace ServiceLocator
{

// The service locator over the current run's container (ServiceContainer): the application owns the
// services, this only points at them. Entries are keyed by the registration type exactly: a service
// registered under an interface is not found under its class, and the other way round. Main thread only.
class GameServices
{
public:
    // Replaces any entry under T. A null service is stored as given; lookups under T then yield null.
    // Registering with no container running is a logic error.
    template <class T> static void RegisterService(std::shared_ptr<T> service)
    {
        ServiceContainer::Require("GameServices::RegisterService").Register<T>(std::move(service));
    }

    // The entry under T, or null (also when no container is running).
    template <class T> static std::shared_ptr<T> GetService()
    {
        auto* container = ServiceContainer::Current();
        return container ? container->Get<T>() : nullptr;
    }

    template <class T> static void DeregisterService()
    {
        if (auto* container = ServiceContainer::Current())
            container->Deregister<T>();
    }

    static void Clear()
    {
        if (auto* container = ServiceContainer::Current())
            container->ClearServices();
    }
};

} // namespace ServiceLocator
