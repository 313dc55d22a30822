#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/events/IPointerClickHandler.h"

namespace engine
{
class GameObject;
}

namespace Cretavale::Museum
{

class MuseumRoomConfig;

// A sign standing in the museum for one room: the select look (the room is in the museum), the unlock look
// (it can be bought now, with its price) or the locked look. A tap raises onButtonPressed with the room.
class MuseumRoomButton final : public engine::Behaviour, public engine::ui::IPointerClickHandler
{
public:
    enum class State
    {
        Select,
        Unlock,
        Locked
    };

    engine::GameObject* selectRoomButton = nullptr;
    engine::GameObject* unlockRoomButton = nullptr;
    engine::GameObject* lockedRoomButton = nullptr;
    MuseumRoomConfig* roomConfig = nullptr;
    engine::Event<MuseumRoomConfig*> onButtonPressed;

    void SetState(State state, int cost = 0);
    State GetState() const { return state_; }
    int Cost() const { return cost_; }
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

private:
    State state_ = State::Locked;
    int cost_ = 0;
};

} // namespace Cretavale::Museum
