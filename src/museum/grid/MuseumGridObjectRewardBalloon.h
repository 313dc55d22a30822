#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"

#include <string>

namespace engine
{
class GameObject;
}

namespace Cretavale::Museum
{

class MuseumGrid;

// The balloon over a dinosaur's pedestal while its museum object holds rewards: gold (the double balloon) when
// they include hard currency, blue for experience only. Hidden in edit mode and during the walk. A tap pays them
// (IMuseumObjectRewardPersistence::GiveObjectRewards) and the balloon goes; two pedestals of one dinosaur share
// the rewards, so paying from either clears both. It takes the press of a tap too (the grid object above it takes
// presses for edit mode, and a click goes only to the object that was pressed); its collider is on only while it
// shows, so a tap where a hidden balloon would be reaches the object.
class MuseumGridObjectRewardBalloonGroup final : public engine::Behaviour,
                                                 public engine::ui::IPointerDownHandler,
                                                 public engine::ui::IPointerClickHandler
{
public:
    engine::GameObject* singleRewardBalloon = nullptr;
    engine::GameObject* doubleRewardBalloon = nullptr;
    MuseumGrid* museumGrid = nullptr;
    std::string objectId;
    bool hasDoubleRewards = false;
    // Set by the scene while the player walks.
    static inline bool inFirstPerson = false;

    // Builds the group over an object `height` cells tall.
    static MuseumGridObjectRewardBalloonGroup* Create(engine::GameObject& object, const std::string& objectId,
                                                      int height, MuseumGrid* grid);
    void OnBalloonButtonPressed();
    void OnPointerDown(engine::ui::PointerEventData&) override {}
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    bool IsShown() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Refresh();

    engine::Subscription updated_;
    engine::Subscription deleted_;
    bool shown_ = false;
};

} // namespace Cretavale::Museum
