/*
 * Scales both effects from the footprint and stops or plays the confetti as the museum's edit mode
 * toggles. OnEnable subscribes with a callback that captures this, and OnDisable drops that
 * subscription, so the two must stay paired. The mode is also queried directly, because the event
 * reports changes and not the present state.
 */
#include "collection/pedestals/DinoCompletedParticles.h"

#include "collection/pedestals/MuseumEditMode.h"
#include "engine/core/GameObject.h"
#include "framework/GameServices.h"

#include <algorithm>
#include <cmath>

namespace Cretavale::Pedestals
{

float DinoCompletedParticles::ScaleFor(std::array<int32_t, 3> objectSize)
{
    // Halving and rounding up puts sizes in pairs: 3 and 4 both give 2 and scale 1.0, while 5
    // gives 3 and scale 1.25.
    const int a = std::clamp(objectSize[1], 1, 8);
    return static_cast<float>(std::ceil(a * 0.5) * 0.25 + 0.5);
}

void DinoCompletedParticles::ResizeParticles(std::array<int32_t, 3> objectSize)
{
    const float scale = ScaleFor(objectSize);
    for (auto* effect : {confettiParticle.Get(), fireworksParticle.Get()})
        if (effect)
            effect->gameObject().transform().localScale = engine::Vector3{scale, scale, scale};
}

void DinoCompletedParticles::OnEnable()
{
    auto museum = ServiceLocator::GameServices::GetService<IMuseumEditMode>();
    if (!museum)
        return;
    editMode_ = museum->OnMuseumEditModeToggled().Subscribe([this](bool isActive) { OnEditModeToggled(isActive); });
    StopWhileEditing();
}

void DinoCompletedParticles::Start()
{
    StopWhileEditing();
}

void DinoCompletedParticles::StopWhileEditing()
{
    auto museum = ServiceLocator::GameServices::GetService<IMuseumEditMode>();
    // Only a stop is applied here; outside the edit mode the confetti is left as it is, not
    // restarted.
    if (museum && museum->InCustomizationMode())
        OnEditModeToggled(true);
}

void DinoCompletedParticles::OnDisable()
{
    editMode_.Reset();
}

void DinoCompletedParticles::OnEditModeToggled(bool isActive)
{
    engine::ParticleSystem* confetti = confettiParticle.Get();
    if (!confetti)
        return;
    if (isActive)
        confetti->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    else
        confetti->Play(true);
}

} // namespace Cretavale::Pedestals
