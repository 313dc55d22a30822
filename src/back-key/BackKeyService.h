/*
 * Keeps back-key handlers in the order they were registered and decides which one a press runs.
 * The service shares ownership of its entries, so one can outlive its own removal while its action
 * runs. The trigger lives on an engine object and points back weakly, and the service holds just a
 * handle to it.
 */
#pragma once

#include "back-key/IBackKeyService.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace BackKey
{

class BackKeyEntry
{
public:
    BackKeyEntry(BackKeyOwner owner, std::function<void()> action, bool ignoreBlocks, float delay)
        : Owner(owner), BackKeyAction(std::move(action)), IgnoreBlocks(ignoreBlocks), Delay(delay)
    {
    }

    void InvokeBackKeyAction() const
    {
        // A locked entry still takes the press and starts its pause; only the action is skipped.
        if (!IsLocked && BackKeyAction)
            BackKeyAction();
    }

    // Compared by address only, to find the entry again.
    BackKeyOwner Owner;
    std::function<void()> BackKeyAction;
    bool IgnoreBlocks;
    // Pause in seconds; at 0 or less the next press is accepted at once.
    float Delay;
    bool IsLocked = false;
};

class BackKeyService;

// Watches the Escape key (the phone's back button) every frame and hands a press to the service.
class BackKeyTrigger : public engine::Behaviour
{
public:
    static constexpr const char* ObjectName = "Back Key Object";

    // A new object "Back Key Object", kept across scene loads, carrying a trigger bound to the service.
    static BackKeyTrigger* CreateBackKeyTrigger(std::weak_ptr<IBackKeyService> service);
    static void DestroyBackKeyTrigger(BackKeyTrigger* trigger);

    std::weak_ptr<IBackKeyService> backKeyService;

protected:
    void Update() override;
};

class BackKeyService final : public IBackKeyService, public std::enable_shared_from_this<BackKeyService>
{
public:
    static constexpr const char* TimeoutBlock = "Timeout";

    // Makes the service and its key watcher.
    static std::shared_ptr<BackKeyService> Create();
    ~BackKeyService() override;

    void RegisterEvent(BackKeyOwner owner, std::function<void()> action, bool ignoreBlocks, float backKeyPause,
                       bool isHomeExitEvent) override;
    void UnregisterEvent(BackKeyOwner owner) override;
    void AddBlock(const std::string& blockId) override;
    void RemoveBlock(const std::string& blockId) override;
    void SetHomeExitEventLockState(bool isLocked) override;
    void ExecuteBackKey() override;
    void DestroyBackKey() override;

    // Tests.
    size_t EntryCount() const { return registeredActions.size(); }
    const std::vector<std::string>& Blocks() const { return blocks; }
    const BackKeyEntry* Top() const { return registeredActions.empty() ? nullptr : registeredActions.back().get(); }
    BackKeyTrigger* Trigger() const { return backKeyTrigger.Get(); }

private:
    // Private, so objects come from Create, already owned by a shared pointer as weak_from_this in
    // ExecuteBackKey requires.
    BackKeyService() = default;
    static engine::Task<void> EndPause(std::weak_ptr<BackKeyService> self, double seconds);

    // The last element is the top entry, the one a press runs.
    std::vector<std::shared_ptr<BackKeyEntry>> registeredActions;
    // A single id in here is enough to block; duplicates count separately.
    std::vector<std::string> blocks;
    engine::Handle<BackKeyTrigger> backKeyTrigger;
    // The latest entry registered as home exit. It expires once that entry is gone, and locking
    // then does nothing.
    std::weak_ptr<BackKeyEntry> homeExitEvent;
};

} // namespace BackKey
