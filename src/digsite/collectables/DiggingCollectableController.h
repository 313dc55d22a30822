#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine
{
class GameObject;
}

namespace Cretavale::Digsite::Collectables
{

class DiggingCollectableConfig;
class DiggingCollectableView;

// The crate an uncovered find rises in: one part per grid layer of the find's anchor. Its animation ends by
// itself after animationSeconds (the parts rise meanwhile) and raises onEndAnimation with the crate's object.
class CrateController final : public engine::Behaviour
{
public:
    engine::GameObject* height2 = nullptr;
    engine::GameObject* height1 = nullptr;
    engine::GameObject* height0 = nullptr;
    engine::Event<engine::GameObject*> onEndAnimation;
    float animationSeconds = 1.2f;
    float riseHeight = 0.6f;

    // Raises onEndAnimation once; the animation calls it when it ends.
    void OnEndAnimation();
    bool Ended() const { return ended_; }

protected:
    void Start() override;
    void Update() override;

private:
    float bases_[3] = {0, 0, 0};
    float elapsed_ = 0;
    bool ended_ = false;
};

// The host of a buried find: hidden until uncovered, then locked while the uncover animation plays. Owns the
// shape once it is bound (the shape is its child and goes with it). States: hidden (maybe marked by the radar) →
// uncovered and animating → uncovered and done; never back.
class DiggingCollectableController final : public engine::Behaviour
{
public:
    DiggingCollectableView* diggingCollectableView = nullptr;
    engine::Event<> OnCollectFinish; // the uncover animation has ended

    // Binds the shape: it becomes this object's child (keeping its world position); its colliders go off.
    void SetConfig(engine::GameObject* shapeInstance);
    // Puts the shape's pivot on a cell's centre, 0.25 lower; height is the anchor's grid layer.
    void SetPosition(engine::Vector3 position, int height);
    // Hidden → animating: the radar marker goes and the uncover animation plays.
    void UncoverCollectable();
    void OnEndCollectAnimation();
    // Every active box collider of the host and its shape.
    void SetColliders(bool state);
    // Moves the shape's renderers to a named layer (when given) and shows the marker over the find.
    void ShowRadarVfx(const engine::GameObject* markerTemplate, const std::string& layerToSetMeshes);

    bool IsHidden() const { return isHidden_; }
    bool GetAnimationLock() const { return animationLock_; }
    void SetAnimationLock(bool locked) { animationLock_ = locked; }
    DiggingCollectableConfig* CollectableConfig() const { return collectableConfig_; }
    engine::GameObject* CollectableInstance() const { return collectableInstance_; }
    engine::GameObject* PivotTransform() const { return pivotTransform_; }

protected:
    void Awake() override;

private:
    DiggingCollectableConfig* collectableConfig_ = nullptr;
    engine::GameObject* pivotTransform_ = nullptr;
    engine::GameObject* collectableInstance_ = nullptr;
    bool isHidden_ = true; // a find is hidden from its creation, before its first frame
    bool animationLock_ = false;
};

// The look of a buried find: the uncover effect, sounds and crate, and the radar marker.
class DiggingCollectableView final : public engine::Behaviour
{
public:
    DiggingCollectableController* diggingCollectableController = nullptr;
    std::string discoverParticlePrefab = "Digsite/DiscoverParticles"; // templates by name
    std::string collectBoxPrefab = "Digsite/Crate";
    std::shared_ptr<const engine::audio::AudioClip> revealFossilClip;
    std::shared_ptr<const engine::audio::AudioClip> collectFossilClip;
    engine::GameObject* fxPivot = nullptr;
    engine::GameObject* radarVfx = nullptr;
    int height = 0;

    void ShowCollectAnimation();
    // The radar marker goes, then the uncover animation.
    void DiscoveredCollectable();
    void ShowRadarVfx(const engine::GameObject* markerTemplate, const std::string& layerName,
                      engine::GameObject* shapeInstance);
    void DestroyRadarVfx();
    void OnEndAnimation(engine::GameObject* crate);
    void SetFxPivot(engine::GameObject* point) { fxPivot = point; }
    void SetHeight(int value) { height = value; }
    engine::GameObject* Crate() const { return crate_; }

protected:
    void Awake() override;

private:
    engine::GameObject* crate_ = nullptr;
    engine::Subscription crateSubscription_;
};

} // namespace Cretavale::Digsite::Collectables
