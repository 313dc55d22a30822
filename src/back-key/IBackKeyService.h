#pragma once

#include <functional>
#include <string>

namespace BackKey
{

// Who registered an entry: unregistering removes the lowest entry of that owner, so each component removes
// exactly its own.
using BackKeyOwner = const void*;

// The phone's back button: a press runs the most recently registered entry unless a block is active.
class IBackKeyService
{
public:
    virtual ~IBackKeyService() = default;
    // `backKeyPause` seconds of real time after a press this entry handles, further presses are dropped
    // (unless the top entry ignores blocks). A home-exit entry is the one SetHomeExitEventLockState acts on.
    virtual void RegisterEvent(BackKeyOwner owner, std::function<void()> action, bool ignoreBlocks,
                               float backKeyPause, bool isHomeExitEvent) = 0;
    virtual void UnregisterEvent(BackKeyOwner owner) = 0;
    // The same id may be added several times; each removal takes one away.
    virtual void AddBlock(const std::string& blockId) = 0;
    virtual void RemoveBlock(const std::string& blockId) = 0;
    virtual void SetHomeExitEventLockState(bool isLocked) = 0;
    virtual void ExecuteBackKey() = 0;
    // Stops reading the key.
    virtual void DestroyBackKey() = 0;
};

} // namespace BackKey
