/*
 * Turns Escape presses into calls of the newest registered action. The trigger polls the key each
 * frame and calls ExecuteBackKey, which looks at the last entry and the list of blocks. A handled
 * press adds a block of its own, which a detached task removes after the entry's pause. Trigger
 * and task hold the service weakly, so neither keeps it alive.
 */
#include "back-key/BackKeyService.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace BackKey
{

BackKeyTrigger* BackKeyTrigger::CreateBackKeyTrigger(std::weak_ptr<IBackKeyService> service)
{
    auto* holder = engine::GameObject::Create(ObjectName);
    engine::GameObject::DontDestroyOnLoad(holder);
    auto* trigger = holder->AddComponent<BackKeyTrigger>();
    trigger->backKeyService = std::move(service);
    return trigger;
}

void BackKeyTrigger::DestroyBackKeyTrigger(BackKeyTrigger* trigger)
{
    if (trigger)
        engine::GameObject::Destroy(&trigger->gameObject());
}

void BackKeyTrigger::Update()
{
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape))
        return;
    if (auto service = backKeyService.lock())
        service->ExecuteBackKey();
}

std::shared_ptr<BackKeyService> BackKeyService::Create()
{
    std::shared_ptr<BackKeyService> service(new BackKeyService());
    // The shared pointer has to exist first, because the trigger takes a weak pointer made from
    // it.
    service->backKeyTrigger = engine::Handle<BackKeyTrigger>(BackKeyTrigger::CreateBackKeyTrigger(service));
    return service;
}

BackKeyService::~BackKeyService() = default;

void BackKeyService::RegisterEvent(BackKeyOwner owner, std::function<void()> action, bool ignoreBlocks,
                                   float backKeyPause, bool isHomeExitEvent)
{
    auto entry = std::make_shared<BackKeyEntry>(owner, std::move(action), ignoreBlocks, backKeyPause);
    if (isHomeExitEvent)
        homeExitEvent = entry;
    registeredActions.push_back(std::move(entry));
}

void BackKeyService::UnregisterEvent(BackKeyOwner owner)
{
    // Searches from the oldest entry: with owners 1, 2, 1 registered in that order, removing owner
    // 1 leaves 2, 1.
    auto it = std::find_if(registeredActions.begin(), registeredActions.end(),
                           [owner](const auto& entry) { return entry->Owner == owner; });
    if (it != registeredActions.end())
        registeredActions.erase(it);
}

void BackKeyService::AddBlock(const std::string& blockId) { blocks.push_back(blockId); }

void BackKeyService::RemoveBlock(const std::string& blockId)
{
    if (auto it = std::find(blocks.begin(), blocks.end(), blockId); it != blocks.end())
        blocks.erase(it);
}

void BackKeyService::SetHomeExitEventLockState(bool isLocked)
{
    if (auto entry = homeExitEvent.lock())
        entry->IsLocked = isLocked;
}

void BackKeyService::ExecuteBackKey()
{
    if (registeredActions.empty())
        return;
    // Held while it runs: the action may unregister itself.
    std::shared_ptr<BackKeyEntry> top = registeredActions.back();
    // Only the top entry is considered; a blocked press is dropped, not offered to the entries
    // below.
    if (!top->IgnoreBlocks && !blocks.empty())
        return;
    // With a delay of 0.2, a press 0.1 s later finds this block and is dropped. Entries that
    // ignore blocks can add it twice, and each task then removes one.
    AddBlock(TimeoutBlock);
    if (top->Delay > 0)
        EndPause(weak_from_this(), top->Delay).Forget();
    else
        RemoveBlock(TimeoutBlock);
    // Comes last, so the pause is already in place whatever the action does to the entries.
    top->InvokeBackKeyAction();
}

engine::Task<void> BackKeyService::EndPause(std::weak_ptr<BackKeyService> self, double seconds)
{
    // Real time: a paused game (time scale 0) still ends the pause.
    co_await engine::RealDelay(seconds);
    if (auto service = self.lock())
        service->RemoveBlock(TimeoutBlock);
}

void BackKeyService::DestroyBackKey()
{
    // Entries and blocks stay, so a direct call of ExecuteBackKey still works.
    BackKeyTrigger::DestroyBackKeyTrigger(backKeyTrigger.Get());
    backKeyTrigger = {};
}

} // namespace BackKey
