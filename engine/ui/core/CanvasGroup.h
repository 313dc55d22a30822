#pragma once

#include "engine/ui/core/LayoutValue.h"
#include "engine/ui/core/UiBehaviour.h"

namespace engine::ui
{

// Settings for a subtree: its alpha multiplies into every graphic below (and with the groups above), a group
// that is not interactable makes every Selectable below uninteractable, and one that does not block raycasts
// lets touches pass through its graphics. ignoreParentGroups starts afresh from this group.
class CanvasGroup : public UiBehaviour
{
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    struct Effect
    {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the enabled groups on the object and above it add up to.
    static Effect EffectOn(const GameObject& object);
    // Combines this group into what the groups above give.
    Effect Apply(const Effect& above) const;

    void CollectParts(UiNodeParts& parts) override;

private:
    // What the stored layout keeps for each object below (alpha for drawing, blocking for touches) marks a change.
    LayoutValue<float> alpha_ = 1.0f;
    bool interactable_ = true;
    LayoutValue<bool> blocksRaycasts_ = true;
    LayoutValue<bool> ignoreParentGroups_ = false;
};

} // namespace engine::ui
