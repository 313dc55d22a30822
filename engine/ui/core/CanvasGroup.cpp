/*
 * Works out the alpha, interactability and raycast blocking that nested groups give an object.
 * EffectOn gathers groups up the parents, then folds them from the top down through Apply,
 * starting from a neutral Effect.
 */
#include "engine/ui/core/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <vector>

namespace engine::ui
{

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

void CanvasGroup::CollectParts(UiNodeParts& parts)
{
    if (!parts.group)
        parts.group = this;
}

CanvasGroup::Effect CanvasGroup::Apply(const Effect& above) const
{
    if (ignoreParentGroups_)
        return {alpha_, interactable_, blocksRaycasts_};
    return {above.alpha * alpha_, above.interactable && interactable_, above.blocksRaycasts && blocksRaycasts_};
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object)
{
    // Nearest groups first; applied from the top down.
    std::vector<const CanvasGroup*> chain;
    for (const GameObject* at = &object; at; at = at->parent())
    {
        for (auto* group : at->GetComponents<CanvasGroup>())
        {
            // A disabled group is passed over, so a later enabled one on the same object can count
            // instead.
            if (!group->enabled())
                continue;
            chain.push_back(group);
            break;
        }
        // Apply ignores what comes from above such a group, so climbing further could not change
        // the result.
        if (!chain.empty() && chain.back()->ignoreParentGroups_)
            break;
    }
    Effect effect;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        effect = (*it)->Apply(effect);
    return effect;
}

} // namespace engine::ui
