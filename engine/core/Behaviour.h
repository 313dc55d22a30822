#pragma once

#include "engine/async/Life.h"
#include "engine/async/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine
{

class GameObject;
class Engine;

// A scene component. The engine calls its hooks in its fixed order: Awake and OnEnable when its object first
// becomes active, Start before its first Update, Update and LateUpdate every frame while active and enabled,
// OnDisable and OnDestroy when it goes. A hook that throws is logged and the frame goes on. The frame visits a
// behaviour in Update or LateUpdate only when its class overrides that hook, so one that overrides neither (a
// widget, a dig block) costs nothing a frame.
class Behaviour : public std::enable_shared_from_this<Behaviour>
{
public:
    Behaviour() = default;
    virtual ~Behaviour() = default;
    Behaviour& operator=(const Behaviour&) = delete;

    GameObject& gameObject() const { return *owner_; }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // True once the engine has removed it (end of the frame of Destroy, or its scene's unload).
    bool IsDestroyed() const { return !life_->alive; }
    const LifePtr& Life() const { return life_; }
    bool HasStarted() const { return started_; }
    // Destroy was called; it goes at the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // Hosts a routine: it ends when this behaviour is destroyed or its object is deactivated.
    Routine StartRoutine(Routine routine);
    void StopRoutine(const Routine& routine);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;

    // Type name for messages, e.g. "Cretavale::MuseumGrid".
    std::string TypeName() const;

    // The copy GameObject::Instantiate puts on a clone of this component's object. The default, null, leaves
    // the component off the clone with an error log; a component that copies as it is returns CopyOf(*this).
    // Objects built by a Prefabs template are rebuilt instead and need none of this.
    virtual std::shared_ptr<Behaviour> Clone() const { return nullptr; }

protected:
    // A copy keeps the settings; the engine's state (owner, life, routines, hooks already run) starts fresh.
    // Pointers into the original's object tree are copied as they are, and an AssetReference copy is the same
    // reference: a component holding either writes its own copy constructor.
    Behaviour(const Behaviour& other) : std::enable_shared_from_this<Behaviour>(), enabled_(other.enabled_) {}
    template <class T> static std::shared_ptr<Behaviour> CopyOf(const T& self)
    {
        auto copy = std::make_shared<T>(self);
        copy->frameHooks_ = FrameHooksOf<T>();
        return copy;
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;

    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunDestroy();
    void RunStart();
    void StopRoutinesOnly();

    // The per-frame hooks a class overrides. A hook T names only through Behaviour is the empty default; one it
    // cannot name from here (private in T, overloaded) counts as overridden.
    enum FrameHook : uint8_t
    {
        kUpdateHook = 1,
        kLateUpdateHook = 2,
        kAllFrameHooks = kUpdateHook | kLateUpdateHook,
    };
    template <class T> static constexpr uint8_t FrameHooksOf()
    {
        uint8_t hooks = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; })
            hooks |= kUpdateHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; })
            hooks |= kLateUpdateHook;
        return hooks;
    }

    GameObject* owner_ = nullptr;
    LifePtr life_ = std::make_shared<engine::Life>();
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    size_t registryIndex_ = static_cast<size_t>(-1);
    uint64_t registryOrder_ = 0;
    // A component made without its static type known (none today) takes part in both stages.
    uint8_t frameHooks_ = kAllFrameHooks;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableFired_ = false;
    bool destroyFired_ = false;
    bool pendingDestroy_ = false;
};

std::string Demangle(const char* mangled);

} // namespace engine
