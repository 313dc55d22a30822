#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

namespace Cretavale::Museum
{

// One look of a pedestal: its pieces kept on the edges of the centre piece, whatever the centre's proportions.
// Sides 0..3 run along the far, right, near and left edges; corners 0..3 stand at far-right, near-right,
// near-left and far-left; the plaque and the touch screen (none or two each) face right and left; the rock
// covers nine tenths of the top.
class PedestalProportions final : public engine::Behaviour
{
public:
    engine::Transform* center_t = nullptr;
    engine::Transform* rock_t = nullptr;
    std::vector<engine::Transform*> corners_t; // four
    std::vector<engine::Transform*> sides_t;   // four
    std::vector<engine::Transform*> woodenPlaque_t;
    std::vector<engine::Transform*> techTouchScreen_t;
    float yRockScale = 1;

    // Puts the pieces on the centre's edges (each frame, after movement).
    void Layout();

protected:
    void Start() override;
    void LateUpdate() override { Layout(); }
};

// The space around a pedestal that the first-person walk keeps out of.
struct NavigationModifierVolume
{
    engine::Vector3 size;
    engine::Vector3 center;
};

// The pedestal's root: stretches the centre pieces and the glow to the wanted proportions (x and z of
// `proportions`) and sizes the space the walk keeps out of to (x + 1.1, 4, z + 1.1).
class SetPedestalProportions final : public engine::Behaviour
{
public:
    std::vector<engine::Transform*> center_t;
    engine::Transform* glow_t = nullptr;
    NavigationModifierVolume navigationModifier;
    engine::Vector3 proportions{1, 1, 1};
    std::vector<PedestalProportions*> pedestalProportions;
    float yRockScale = 1;

    void Layout();

protected:
    void Start() override;
    void Update() override { Layout(); }
};

// The pedestal's new-pose alert and its set-pose effect. The alert shows only while both the alert
// visibility (off in edit mode) and the dinosaur's news allow it.
class PedestalEffectsController final : public engine::Behaviour
{
public:
    engine::GameObject* alertObject = nullptr;
    engine::GameObject* setPoseEffectObject = nullptr;
    bool isAlertVisible = true;

    void UpdateAlertVisibility(bool visible);
    void SetAlert(bool state);
    // Plays the effect from its start.
    void ShowPoseEffect();
};

} // namespace Cretavale::Museum
