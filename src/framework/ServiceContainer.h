#pragma once

#include "engine/async/Life.h"

#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ServiceLocator
{

// Everything one run of the game owns above the engine: the services the start registers, and the per-run
// state behind the static facades (the start's progress, the scene loader, the static holder of the start's
// objects). The application makes it after the engine and destroys it before the engine.
//
// Teardown goes in the reverse order of registration and creation, one entry at a time: while an entry is
// destroyed, the entries made before it are still there. Its life ends first, so tasks bound to it stop. An
// entry whose type has a Shutdown() gets that call before its reference is released, so its files close and its
// threads end even when a pending task still holds it.
// The newest container is the current one; GameServices and the facades reach it. Main thread only.
class ServiceContainer
{
public:
    ServiceContainer();
    ~ServiceContainer();
    ServiceContainer(const ServiceContainer&) = delete;
    ServiceContainer& operator=(const ServiceContainer&) = delete;

    // The current container, or null.
    static ServiceContainer* Current();
    // The current container; throws std::logic_error naming `user` when there is none.
    static ServiceContainer& Require(const char* user);

    // Replaces any entry under T (the new one counts as registered now). Null is stored as given.
    template <class T> void Register(std::shared_ptr<T> service)
    {
        Put(Kind::Service, std::type_index(typeid(T)), std::static_pointer_cast<void>(std::move(service)),
            ShutdownOf<T>());
    }

    // The entry under T exactly, or null.
    template <class T> std::shared_ptr<T> Get() const
    {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end())
            return nullptr;
        return std::static_pointer_cast<T>(it->second);
    }

    template <class T> void Deregister() { Drop(Kind::Service, std::type_index(typeid(T))); }

    // Removes every service entry (the per-run state stays).
    void ClearServices();
    size_t ServiceCount() const { return services_.size(); }

    // The run's state of type T, made on first use and torn down in creation order with the services.
    template <class T> T& State()
    {
        auto key = std::type_index(typeid(T));
        auto it = states_.find(key);
        if (it != states_.end())
            return *static_cast<T*>(it->second.get());
        auto state = std::make_shared<T>();
        T& ref = *state;
        Put(Kind::State, key, std::static_pointer_cast<void>(std::move(state)), ShutdownOf<T>());
        return ref;
    }
    template <class T> T* FindState() const
    {
        auto it = states_.find(std::type_index(typeid(T)));
        return it == states_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // For a static facade (Localization::Instance(), AudioManager::GetInstance()): the current container's state
    // of type T, made on first use. With no container, the state of code that runs without one, which is dropped
    // whenever a container is made or the last one goes, so that stretch starts afresh too.
    template <class T> static T& StateOfRun() { return ForThisRun().State<T>(); }
    // The same, without making it: null when this run has none yet.
    template <class T> static T* FindStateOfRun() { return ForThisRun().FindState<T>(); }

    // For a facade whose run state its callers name as static variables (SaveManager's records): every container
    // makes a T first thing, so it goes after every other entry of the run, and T's destructor ends the run's
    // state (writes it out, puts the variables back). Registered once, at static initialisation of the facade's
    // own file:
    //   [[maybe_unused]] const bool registered = ServiceContainer::MadeWithEachRun<Facade::RunState>();
    // Without a container StateOfRun<T> makes one on first use that stays until the process ends, so what code
    // without a run does is neither ended by a container's coming nor by its going.
    template <class T> static bool MadeWithEachRun()
    {
        return AddMadeWithEachRun(std::type_index(typeid(T)), [](ServiceContainer& services) { services.State<T>(); });
    }

    // Ends when the container starts to go.
    const engine::LifePtr& Life() const { return life_.Life(); }
    bool TearingDown() const { return !life_.Alive(); }

private:
    struct DetachedTag
    {
    };
    // The container of code that runs without one: never current.
    explicit ServiceContainer(DetachedTag);
    static ServiceContainer& ForThisRun();
    static ServiceContainer& ForThisRunWithout();
    // Every entry, newest first, as the container goes; `keepMadeWithEachRun` spares those (MadeWithEachRun).
    void TearDownEntries(bool keepMadeWithEachRun = false);
    static bool AddMadeWithEachRun(std::type_index type, void (*make)(ServiceContainer&));

    enum class Kind
    {
        Service,
        State
    };
    using ShutdownFunction = void (*)(void*);
    struct Entry
    {
        Kind kind;
        std::type_index key;
        std::shared_ptr<void> object;
        ShutdownFunction shutdown;
    };

    template <class T> static ShutdownFunction ShutdownOf()
    {
        if constexpr (requires(T & object) { object.Shutdown(); })
            return [](void* object) { static_cast<T*>(object)->Shutdown(); };
        else
            return nullptr;
    }

    void Put(Kind kind, std::type_index key, std::shared_ptr<void> object, ShutdownFunction shutdown);
    void Drop(Kind kind, std::type_index key);
    std::unordered_map<std::type_index, std::shared_ptr<void>>& MapOf(Kind kind)
    {
        return kind == Kind::Service ? services_ : states_;
    }

    std::vector<Entry> order_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
    ServiceContainer* previous_ = nullptr;
    bool detached_ = false;
    engine::LifeOwner life_;
};

} // namespace ServiceLocator
