#pragma once

#include "collection/catalogue/DinossaurConfig.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <memory>

namespace Cretavale::Pedestals
{

// What a display hands its dinosaur to: the skeleton slot on a pedestal model. The dinosaur views build the slot
// on this base.
class DinosaurSlotView : public engine::Behaviour
{
public:
    virtual void Init(std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig) = 0;
};

// Forwards a dinosaur definition to its slot; the box reveal scene shows the skeleton through it.
class DinosaurDisplay final : public engine::Behaviour
{
public:
    // Set where the display is built.
    engine::Handle<DinosaurSlotView> dinoSlot;

    // A display without its slot logs an error and shows nothing.
    void Init(std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig);
};

} // namespace Cretavale::Pedestals
