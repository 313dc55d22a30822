#pragma once

#include "engine/core/Behaviour.h"

namespace BackKey
{

// On the home screen: the back key asks whether to leave the game; yes loads the scene "QuitGame". It asks
// through the confirmation popup, so it sits with the popups, above the back key's own components.
class BackKeyHomeExit : public engine::Behaviour
{
public:
    void ExecuteButtonAction();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace BackKey
