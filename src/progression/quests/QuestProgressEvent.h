#pragma once

#include "collection/research/ResearchSeams.h"
#include "engine/core/Event.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace QuillGames::Quests
{

// One kind of counted game action ("QuestsProgressEvents/CollectedAmberProgressEvent"). The game's raisers and the
// objectives share one instance per address. A listener that throws is logged; the later listeners still hear
// the event. Main thread only.
class QuestProgressEvent
{
public:
    explicit QuestProgressEvent(std::string address) : address_(std::move(address)) {}

    const std::string& Address() const { return address_; }
    void Raise() { listeners_.Invoke(); }
    engine::SubscriptionId RegisterListener(std::function<void()> listener);
    void UnregisterListener(engine::SubscriptionId id);
    size_t ListenerCount() const { return listeners_.Count(); }

private:
    std::string address_;
    engine::Event<> listeners_;
};

// Every progress event by address, made on first use: the game's features raise them by address (through the
// seam they know, Research::IQuestProgressEvents) and the objectives listen to them.
class QuestProgressEvents final : public Cretavale::Research::IQuestProgressEvents
{
public:
    std::shared_ptr<QuestProgressEvent> Get(std::string_view address);
    void Raise(std::string_view eventAddress) override;

private:
    std::map<std::string, std::shared_ptr<QuestProgressEvent>, std::less<>> events_;
};

} // namespace QuillGames::Quests
