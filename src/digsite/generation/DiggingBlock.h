#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace Cretavale::Digsite
{

class DigEffectPool;
class EnergyManager;

// The shake of a tapped block: a punch of its position.
struct PunchPositionParameters
{
    engine::Vector3 punch{0.04f, 0.03f, 0.04f};
    float duration = 0.12f;
    int vibrato = 8;
    float elasticity = 0.6f;
    bool snapping = false;
};

// A block of the dig grid: its kind, one mesh per damage stage (stage 0 untouched; the block breaks when its last
// stage takes a hit), and the cover and prop it shows on the surface (instantiated as its children when it
// starts). A tap (a touch that did not turn into a drag) shakes it; when the shake ends the tap spends 1 energy
// and damages it. Breaking it raises onBlockDestroyed and hides it.
class DiggingBlock final : public engine::Behaviour,
                           public engine::ui::IPointerDownHandler,
                           public engine::ui::IDragHandler,
                           public engine::ui::IPointerClickHandler
{
public:
    std::string kindId;
    int32_t hardness = 1; // taps per damage stage
    std::vector<std::shared_ptr<engine::Mesh>> stageMeshes; // stage 0 untouched
    std::string cover;                                      // template names, empty for none
    std::string prop;
    std::string hitFX, destroyFX, grassDestroyFX; // effect templates, empty for none
    std::vector<std::shared_ptr<const engine::audio::AudioClip>> hitSfx, destroySfx;
    PunchPositionParameters tweenParameters;
    EnergyManager* energyManager = nullptr;
    DigEffectPool* effects = nullptr;
    engine::Event<DiggingBlock*> onBlockDestroyed;

    // Touch began on the block / the touch moved into a drag / the touch ended (a tap when it is still one).
    void OnStartAction();
    void OnDrag();
    void OnBlockToched();
    void SetBlockInteractable(bool interactable) { isInteractable_ = interactable; }
    bool IsInteractable() const { return isInteractable_; }
    // Stages left before the block breaks.
    int32_t GetHardness() const;
    void SetProps(std::string coverTemplate, std::string propTemplate);

    // One completed tap: spends 1 energy and takes a step of damage. False, with nothing changed, when there is
    // no energy left or the block is already broken.
    bool Damage();
    bool IsShaking() const { return shaking_; }
    bool IsDestroyed() const { return destroyed_; }

    // Shows the mesh of a damage stage (clamped to the stages there are).
    void ShowStage(int32_t stage);
    int32_t Stage() const { return stage_; }
    engine::GameObject* CoverObject() const { return coverObject_; }
    engine::GameObject* PropObject() const { return propObject_; }
    // Instantiates the cover and prop now rather than at the first frame (a scene that is drawn at once).
    void ShowSurface();

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void DestroyBlock();
    void PlayRandom(const std::vector<std::shared_ptr<const engine::audio::AudioClip>>& clips);

    int32_t stage_ = 0;
    int32_t hardnessCount_ = 1;
    bool inTapAction_ = false;
    bool isInteractable_ = true;
    bool shaking_ = false;
    bool destroyed_ = false;
    bool surfaceShown_ = false;
    engine::Vector3 restPosition_;
    engine::GameObject* coverObject_ = nullptr;
    engine::GameObject* propObject_ = nullptr;
};

// Reused effect objects by template name, under one parent: an effect that has finished playing is played again
// at the next spot instead of a new one being made.
class DigEffectPool final : public engine::Behaviour
{
public:
    // Plays the effect at a world position; nothing for an empty or unknown name.
    engine::GameObject* Spawn(const std::string& templateName, engine::Vector3 position);
    size_t Count() const { return pooled_.size(); }

private:
    struct Entry
    {
        std::string name;
        engine::GameObject* object;
    };
    std::vector<Entry> pooled_;
};

} // namespace Cretavale::Digsite
