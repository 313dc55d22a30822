/*
 * Takes a buried find from hidden to collected. The controller keeps the state and the lock, the
 * view plays the effects and sets the find in a crate, and the crate lifts it for a fixed time.
 * The crate's end event then returns through the view to OnEndCollectAnimation, which tells the
 * listeners and opens the lock. Without a view or a usable crate that last call comes at once.
 * SetConfig has to run before SetPosition, which reads the pivot it binds.
 */
#include "digsite/collectables/DiggingCollectableController.h"

#include "audio/AudioManager.h"
#include "digsite/collectables/DiggingCollectableConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"

namespace Cretavale::Digsite::Collectables
{

namespace
{
constexpr const char* Channel = "digsite";
}

void CrateController::Start()
{
    // Keeps the resting heights in the order Update uses, so each frame sets a height from the
    // base and no error builds up.
    engine::GameObject* parts[3] = {height0, height1, height2};
    for (int i = 0; i < 3; ++i)
        bases_[i] = parts[i] ? parts[i]->transform().localPosition.y : 0.0f;
}

void CrateController::Update()
{
    if (ended_)
        return;
    elapsed_ += static_cast<float>(engine::Time::deltaTime());
    // Halfway through the default 1.2 seconds t is 0.5 and an active part stands 0.3 above its
    // base. The cap keeps a long last frame from lifting it beyond riseHeight.
    const float t = std::min(elapsed_ / animationSeconds, 1.0f);
    engine::GameObject* parts[3] = {height0, height1, height2};
    for (int i = 0; i < 3; ++i)
        if (parts[i] && parts[i]->activeSelf())
            parts[i]->transform().localPosition.y = bases_[i] + riseHeight * t;
    if (elapsed_ >= animationSeconds)
        OnEndAnimation();
}

void CrateController::OnEndAnimation()
{
    if (ended_)
        return;
    // Set before the event is raised, so a listener that calls back into this method cannot raise
    // it twice.
    ended_ = true;
    onEndAnimation.Invoke(&gameObject());
}

void DiggingCollectableController::Awake()
{
    // A view linked beforehand is kept when the object has no such component. The view looks for
    // its controller in the same way, so neither depends on which wakes first.
    if (auto* view = GetComponent<DiggingCollectableView>())
        diggingCollectableView = view;
}

void DiggingCollectableController::SetConfig(engine::GameObject* shapeInstance)
{
    collectableInstance_ = shapeInstance;
    shapeInstance->SetParent(&gameObject());
    collectableConfig_ = shapeInstance->GetComponent<DiggingCollectableConfig>();
    pivotTransform_ = collectableConfig_ ? collectableConfig_->pivotTransform : nullptr;
    // Passes the effect point on only if the view is already linked. A null point makes the view
    // use its own object.
    if (diggingCollectableView && collectableConfig_)
        diggingCollectableView->SetFxPivot(collectableConfig_->fxTransform);
    // Comes after the shape is attached, because SetColliders searches the host's children.
    SetColliders(false);
}

void DiggingCollectableController::SetPosition(engine::Vector3 position, int height)
{
    const engine::Vector3 pivot = pivotTransform_ ? pivotTransform_->transform().localPosition : engine::Vector3{};
    // The host moves back by the pivot's offset: a cell at x 2 and a pivot at x 0.5 put the host
    // at 1.5. Without a pivot the host itself goes to the cell.
    engine::Vector3 placed = position - pivot;
    if (diggingCollectableView)
        diggingCollectableView->SetHeight(height);
    placed.y -= 0.25f;
    gameObject().transform().SetPosition(placed);
}

void DiggingCollectableController::UncoverCollectable()
{
    // A repeated call does nothing, so the effects and the crate cannot start twice.
    if (!isHidden_)
        return;
    isHidden_ = false;
    // Locked before the view is called, because a missing crate makes it finish within that call.
    // Locking afterwards would leave the find locked for good.
    animationLock_ = true;
    if (diggingCollectableView)
        diggingCollectableView->DiscoveredCollectable();
    else
        OnEndCollectAnimation();
}

void DiggingCollectableController::OnEndCollectAnimation()
{
    // Listeners run while the lock is still held, so GetAnimationLock still tells them true.
    OnCollectFinish.Invoke();
    SetColliders(false);
    animationLock_ = false;
}

void DiggingCollectableController::SetColliders(bool state)
{
    for (engine::BoxCollider* collider : gameObject().GetComponentsInChildren<engine::BoxCollider>())
        collider->SetEnabled(state);
}

void DiggingCollectableController::ShowRadarVfx(const engine::GameObject* markerTemplate,
                                                const std::string& layerToSetMeshes)
{
    if (diggingCollectableView)
        diggingCollectableView->ShowRadarVfx(markerTemplate, layerToSetMeshes, collectableInstance_);
}

void DiggingCollectableView::Awake()
{
    if (auto* controller = GetComponent<DiggingCollectableController>())
        diggingCollectableController = controller;
}

void DiggingCollectableView::DiscoveredCollectable()
{
    // The marker hangs under the find or its effect point and would otherwise ride into the crate
    // with it.
    DestroyRadarVfx();
    ShowCollectAnimation();
}

void DiggingCollectableView::ShowCollectAnimation()
{
    engine::GameObject* point = fxPivot ? fxPivot : &gameObject();
    if (engine::GameObject* particles = engine::Prefabs::Instantiate(discoverParticlePrefab, point))
        particles->transform().localPosition = {};
    if (revealFossilClip)
        AudioManager::PlaySFX(revealFossilClip, 1);

    // The crate stands in the world beside the grid, not under anything that moves.
    engine::GameObject* top = gameObject().parent();
    while (top && top->parent())
        top = top->parent();
    crate_ = engine::Prefabs::Instantiate(collectBoxPrefab, top);
    auto* crate = crate_ ? crate_->GetComponent<CrateController>() : nullptr;
    // A template that loads but has no CrateController counts as missing as well, which is why an
    // instance may need destroying below.
    if (!crate)
    {
        // Without its crate the find ends its uncovering at once rather than waiting for an animation.
        engine::Log::Error("[DiggingCollectableView] The crate template \"" + collectBoxPrefab +
                               "\" is missing; the find is collected without it",
                           Channel);
        if (crate_)
            engine::GameObject::Destroy(crate_);
        crate_ = nullptr;
        if (collectFossilClip)
            AudioManager::PlaySFX(collectFossilClip, 1);
        // Hides the find, as switching off the crate does on the normal path.
        gameObject().SetActive(false);
        if (diggingCollectableController)
            diggingCollectableController->OnEndCollectAnimation();
        return;
    }
    const engine::Vector3 at = point->transform().position();
    crate_->transform().SetPosition({at.x, 0, at.z});
    crate_->transform().SetRotation({});
    // The anchor's layer picks the part that carries the find. Any height outside 0 to 2 picks
    // none: the find stays where it is, but the crate still plays and ends the uncovering.
    engine::GameObject* part = height == 2   ? crate->height2
                               : height == 1 ? crate->height1
                               : height == 0 ? crate->height0
                                             : nullptr;
    if (part)
    {
        part->SetActive(true);
        gameObject().SetParent(part);
    }
    crateSubscription_ = crate->onEndAnimation.Subscribe([this](engine::GameObject* ended) { OnEndAnimation(ended); });
    if (collectFossilClip)
        AudioManager::PlaySFX(collectFossilClip, 1);
}

void DiggingCollectableView::ShowRadarVfx(const engine::GameObject* markerTemplate, const std::string& layerName,
                                          engine::GameObject* shapeInstance)
{
    // The layer change does not depend on the marker: it happens without a template too, and
    // DestroyRadarVfx does not undo it.
    if (!layerName.empty() && shapeInstance)
    {
        const int layer = engine::LayerMask::NameToLayer(layerName);
        if (layer < 0)
            engine::Log::Error("[DiggingCollectableView] There is no layer \"" + layerName + "\"", Channel);
        else
            for (engine::Renderer* renderer : shapeInstance->GetComponentsInChildren<engine::Renderer>())
                renderer->gameObject().SetLayer(layer);
    }
    // Returning before the old marker is destroyed means that a call without a template leaves it
    // in place.
    if (!markerTemplate)
        return;
    DestroyRadarVfx();
    radarVfx = engine::GameObject::Instantiate(*markerTemplate, fxPivot ? fxPivot : &gameObject());
}

void DiggingCollectableView::DestroyRadarVfx()
{
    if (radarVfx)
        engine::GameObject::Destroy(radarVfx);
    // Cleared so that a later call does not destroy the same marker again.
    radarVfx = nullptr;
}

void DiggingCollectableView::OnEndAnimation(engine::GameObject* crate)
{
    crateSubscription_ = {};
    // The find is a child of one of the crate's parts by now, so it disappears together with the
    // crate.
    if (crate)
        crate->SetActive(false);
    if (diggingCollectableController)
        diggingCollectableController->OnEndCollectAnimation();
}

} // namespace Cretavale::Digsite::Collectables
