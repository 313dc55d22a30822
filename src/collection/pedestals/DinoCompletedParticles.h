#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"

#include <array>
#include <cstdint>

namespace Cretavale::Pedestals
{

// The celebration over a completed dinosaur in the museum: confetti that pauses while the museum is in its edit
// mode, and fireworks, both sized to the dinosaur's museum footprint.
class DinoCompletedParticles final : public engine::Behaviour
{
public:
    // Set where the effect is built.
    engine::Handle<engine::ParticleSystem> confettiParticle;
    engine::Handle<engine::ParticleSystem> fireworksParticle;

    // `objectSize` is the dinosaur's museum footprint: with a = its second component, at most 8 and at least 1,
    // both effects get the uniform scale ceil(a / 2) / 4 + 0.5 (0.75 for 1, 1.0 for 3, 1.5 for 8 and more).
    void ResizeParticles(std::array<int32_t, 3> objectSize);
    static float ScaleFor(std::array<int32_t, 3> objectSize);

protected:
    void OnEnable() override;
    // Effects below this object wake after it on their first showing (and start playing then): the mode is
    // applied again once they have.
    void Start() override;
    void OnDisable() override;

private:
    void OnEditModeToggled(bool isActive);
    void StopWhileEditing();

    engine::Subscription editMode_;
};

} // namespace Cretavale::Pedestals
