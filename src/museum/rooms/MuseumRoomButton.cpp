/*
 * Switches a room sign between its three looks and reports taps on it; a tap is passed on in every
 * state, and the listener decides what it means.
 */
#include "museum/rooms/MuseumRoomButton.h"

#include "engine/core/GameObject.h"

namespace Cretavale::Museum
{

void MuseumRoomButton::SetState(State state, int cost)
{
    state_ = state;
    cost_ = state == State::Unlock ? cost : 0;
    if (selectRoomButton)
        selectRoomButton->SetActive(state == State::Select);
    if (unlockRoomButton)
        unlockRoomButton->SetActive(state == State::Unlock);
    if (lockedRoomButton)
        lockedRoomButton->SetActive(state == State::Locked);
}

void MuseumRoomButton::OnPointerClick(engine::ui::PointerEventData&)
{
    onButtonPressed.Invoke(roomConfig);
}

} // namespace Cretavale::Museum
