/*
 * Fits a pedestal's pieces to its proportions and switches its alert and pose effect.
 * SetPedestalProportions scales the centre pieces first and then has each look lay itself out,
 * since a look reads its sizes from its centre. Both layouts run again every frame, so positions
 * and scales set elsewhere on these pieces are overwritten. The effects controller stands apart
 * and changes only when called.
 */
#include "museum/grid/PedestalLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Cretavale::Museum
{

using engine::Vector3;

void PedestalProportions::Start()
{
    // A height scale of 0 would flatten the rock, so 0 is taken as unset.
    if (yRockScale == 0)
        yRockScale = 1;
}

void PedestalProportions::Layout()
{
    if (!center_t)
        return;
    const float cx = center_t->localScale.x, cz = center_t->localScale.z;
    // With a centre of 2 by 4, side 0 sits at z = 2 with length 2, and side 1 at x = 1 with length
    // 4.
    const Vector3 sidePositions[4] = {{0, 0, 0.5f * cz}, {0.5f * cx, 0, 0}, {0, 0, -0.5f * cz}, {-0.5f * cx, 0, 0}};
    const Vector3 sideScales[4] = {{cx, 1, 1}, {cz, 1, 1}, {cx, 1, 1}, {cz, 1, 1}};
    for (size_t i = 0; i < sides_t.size() && i < 4; ++i)
        if (sides_t[i])
        {
            sides_t[i]->localPosition = sidePositions[i];
            sides_t[i]->localScale = sideScales[i];
        }
    const Vector3 cornerPositions[4] = {{0.5f * cx, 0.5f, 0.5f * cz},
                                        {0.5f * cx, 0.5f, -0.5f * cz},
                                        {-0.5f * cx, 0.5f, -0.5f * cz},
                                        {-0.5f * cx, 0.5f, 0.5f * cz}};
    for (size_t i = 0; i < corners_t.size() && i < 4; ++i)
        if (corners_t[i])
            corners_t[i]->localPosition = cornerPositions[i];
    // Moves a pair only when both pieces are present; otherwise they stay where they are.
    for (const auto* pair : {&woodenPlaque_t, &techTouchScreen_t})
        if (pair->size() == 2 && (*pair)[0] && (*pair)[1])
        {
            (*pair)[0]->localPosition = {0.5f * cx, 0, 0};
            (*pair)[1]->localPosition = {-0.5f * cx, 0, 0};
        }
    if (rock_t)
        rock_t->localScale = {0.9f * cx, yRockScale, 0.9f * cz};
}

void SetPedestalProportions::Start()
{
    if (yRockScale == 0)
        yRockScale = 1;
    Layout();
}

void SetPedestalProportions::Layout()
{
    const float x = proportions.x, z = proportions.z;
    for (engine::Transform* centre : center_t)
        if (centre)
            centre->localScale = {x, 1, z};
    for (PedestalProportions* look : pedestalProportions)
        if (look)
        {
            // The root's rock height replaces the look's own on every layout.
            look->yRockScale = yRockScale;
            look->Layout();
        }
    if (glow_t)
        glow_t->localScale = {x, 1, z};
    navigationModifier.size = {x + 1.1f, 4, z + 1.1f};
    // Half of the height 4, so the volume reaches from 0 to 4 above the pedestal's origin.
    navigationModifier.center = {0, 2, 0};
}

void PedestalEffectsController::UpdateAlertVisibility(bool visible)
{
    isAlertVisible = visible;
    // Hiding acts at once, but allowing the alert again does not show it: that takes another
    // SetAlert(true).
    if (!visible && alertObject)
        alertObject->SetActive(false);
}

void PedestalEffectsController::SetAlert(bool state)
{
    if (alertObject)
        alertObject->SetActive(isAlertVisible && state);
}

void PedestalEffectsController::ShowPoseEffect()
{
    if (!setPoseEffectObject)
        return;
    // Switching off first restarts an effect that is already active.
    setPoseEffectObject->SetActive(false);
    setPoseEffectObject->SetActive(true);
}

} // namespace Cretavale::Museum
