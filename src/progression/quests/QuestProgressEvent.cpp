/*
 * Connects the places that raise a game action with the listeners that count it, through one
 * shared event per address.
 */
#include "progression/quests/QuestProgressEvent.h"

namespace QuillGames::Quests
{

engine::SubscriptionId QuestProgressEvent::RegisterListener(std::function<void()> listener)
{
    // The caller gets a bare id and has to end the subscription itself with UnregisterListener.
    return listeners_.Subscribe(std::move(listener)).Release();
}

void QuestProgressEvent::UnregisterListener(engine::SubscriptionId id)
{
    // An id of 0 stands for no listener and is ignored.
    if (id != 0)
        listeners_.Unsubscribe(id);
}

std::shared_ptr<QuestProgressEvent> QuestProgressEvents::Get(std::string_view address)
{
    auto it = events_.find(address);
    // The map keeps its own reference, so later calls with this address return the same instance
    // even after its users are gone.
    if (it == events_.end())
        it = events_.emplace(std::string(address), std::make_shared<QuestProgressEvent>(std::string(address))).first;
    return it->second;
}

void QuestProgressEvents::Raise(std::string_view eventAddress)
{
    // An address nobody listens to yet: nothing counts it.
    if (auto it = events_.find(eventAddress); it != events_.end())
        it->second->Raise();
}

} // namespace QuillGames::Quests
