/*
 * Carries a block from the first touch to its breaking. A press opens a possible tap, a drag
 * cancels it, and a click that is still a tap starts the shake; damage waits for the shake to
 * complete. Damage spends the energy, plays the hit and moves on to the next stage, or breaks the
 * block after its last one. The pool at the end serves the effects, replaying idle objects before
 * it makes new ones.
 */
#include "digsite/generation/DiggingBlock.h"

#include "audio/AudioManager.h"
#include "digsite/generation/EnergyManager.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cctype>

namespace Cretavale::Digsite
{

namespace
{
bool IsGrass(std::string name)
{
    // The cast to unsigned char matters, because std::tolower is undefined for negative values.
    // "TallGrass" and "grass_02" both match.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.find("grass") != std::string::npos;
}
} // namespace

void DiggingBlock::ShowStage(int32_t stage)
{
    if (stageMeshes.empty())
        return;
    // With three stages, 7 becomes 2 and -1 becomes 0. The check for an empty list has to come
    // first, since clamp needs an upper bound no lower than 0.
    stage_ = std::clamp(stage, 0, static_cast<int32_t>(stageMeshes.size()) - 1);
    if (auto* filter = GetComponent<engine::MeshFilter>())
        filter->SetSharedMesh(stageMeshes[static_cast<size_t>(stage_)]);
}

void DiggingBlock::Start()
{
    hardnessCount_ = std::max(hardness, 1);
    ShowSurface();
}

void DiggingBlock::OnDestroy()
{
    // The completion of the shake uses this block and its transform, so the tween must not outlive
    // them.
    engine::Tweens::Kill(&gameObject().transform());
}

void DiggingBlock::ShowSurface()
{
    // A scene may call this before Start does; the flag keeps the second call from adding another
    // cover and prop.
    if (surfaceShown_)
        return;
    surfaceShown_ = true;
    if (!cover.empty())
        coverObject_ = engine::Prefabs::Instantiate(cover, &gameObject());
    if (!prop.empty())
        propObject_ = engine::Prefabs::Instantiate(prop, &gameObject());
}

void DiggingBlock::SetProps(std::string coverTemplate, std::string propTemplate)
{
    // Takes effect only before ShowSurface has run; afterwards the names change but the objects on
    // the block stay.
    cover = std::move(coverTemplate);
    prop = std::move(propTemplate);
}

int32_t DiggingBlock::GetHardness() const
{
    // Counts stages, not taps: three meshes at stage 1 give 2.
    return destroyed_ ? 0 : static_cast<int32_t>(stageMeshes.size()) - stage_;
}

void DiggingBlock::OnStartAction()
{
    inTapAction_ = true;
}

void DiggingBlock::OnDrag()
{
    inTapAction_ = false;
}

void DiggingBlock::OnPointerDown(engine::ui::PointerEventData&)
{
    OnStartAction();
}

void DiggingBlock::OnDrag(engine::ui::PointerEventData&)
{
    OnDrag();
}

void DiggingBlock::OnPointerClick(engine::ui::PointerEventData&)
{
    OnBlockToched();
}

void DiggingBlock::OnBlockToched()
{
    const bool tap = inTapAction_;
    // Used up by the click, so a second click needs a new press.
    inTapAction_ = false;
    if (!tap || !isInteractable_ || destroyed_ || shaking_)
        return;
    // Energy is looked at when the tap lands, so a tap at 0 neither shakes nor costs; the spend itself is checked
    // again when the shake ends.
    if (energyManager && energyManager->GetCurrentEnergy() <= 0)
    {
        energyManager->VerifyLeftEnergy();
        return;
    }
    shaking_ = true;
    engine::Transform& self = gameObject().transform();
    // Put back when the shake ends, so repeated taps cannot make the block drift.
    restPosition_ = self.localPosition;
    const PunchPositionParameters& p = tweenParameters;
    engine::Tweens::PunchPosition(self, p.punch, p.duration, p.vibrato, p.elasticity, p.snapping)
        .SetLink(gameObject())
        .OnComplete(
            [this]
            {
                shaking_ = false;
                gameObject().transform().localPosition = restPosition_;
                Damage();
            });
}

bool DiggingBlock::Damage()
{
    if (destroyed_)
        return false;
    // Another block may have spent the last energy while this one was shaking.
    if (energyManager && !energyManager->SpendEnergy(false))
    {
        energyManager->VerifyLeftEnergy();
        return false;
    }
    const engine::Vector3 at = gameObject().transform().position();
    if (effects)
    {
        if (coverObject_ && IsGrass(coverObject_->name()))
            effects->Spawn(grassDestroyFX, at);
        effects->Spawn(hitFX, at);
    }
    --hardnessCount_;
    PlayRandom(hitSfx);
    if (hardnessCount_ <= 0)
    {
        // The count starts afresh for each stage: hardness 2 with three stages takes six taps.
        hardnessCount_ = std::max(hardness, 1);
        ++stage_;
        if (stage_ < static_cast<int32_t>(stageMeshes.size()))
            ShowStage(stage_);
        else
            DestroyBlock();
    }
    // Energy-over is signalled at 0 after any spend, once the block's own consequences (a find freed) are known.
    if (energyManager && energyManager->GetCurrentEnergy() <= 0)
        energyManager->VerifyLeftEnergy();
    return true;
}

void DiggingBlock::DestroyBlock()
{
    // Set before the event, so a subscriber that calls Damage again gets false.
    destroyed_ = true;
    if (effects)
        effects->Spawn(destroyFX, gameObject().transform().position());
    PlayRandom(destroySfx);
    onBlockDestroyed.Invoke(this);
    gameObject().SetActive(false);
}

void DiggingBlock::PlayRandom(const std::vector<std::shared_ptr<const engine::audio::AudioClip>>& clips)
{
    if (clips.empty())
        return;
    const auto index = engine::Random::Shared().Range(0, static_cast<int32_t>(clips.size()));
    if (clips[static_cast<size_t>(index)])
        AudioManager::PlaySFX(clips[static_cast<size_t>(index)], 1);
}

engine::GameObject* DigEffectPool::Spawn(const std::string& templateName, engine::Vector3 position)
{
    if (templateName.empty())
        return nullptr;
    engine::GameObject* found = nullptr;
    // The pool keeps plain pointers, so destroyed objects are dropped before the search looks at
    // their components.
    std::erase_if(pooled_, [](const Entry& entry) { return entry.object->IsDestroyed(); });
    for (const Entry& entry : pooled_)
    {
        if (entry.name != templateName)
            continue;
        auto* system = entry.object->GetComponent<engine::ParticleSystem>();
        // An object without a particle system counts as idle and is used again.
        if (!system || !system->isPlaying())
        {
            found = entry.object;
            break;
        }
    }
    if (!found)
    {
        found = engine::Prefabs::Instantiate(templateName, &gameObject());
        if (!found)
            return nullptr;
        pooled_.push_back({templateName, found});
    }
    found->transform().SetPosition(position);
    if (auto* system = found->GetComponent<engine::ParticleSystem>())
    {
        // Stopped first, so a reused effect starts from its beginning.
        system->Stop();
        system->Play();
    }
    return found;
}

} // namespace Cretavale::Digsite
