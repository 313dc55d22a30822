/*
 * Passes a dinosaur definition on to the slot by moving the shared pointer, so the display keeps
 * no reference to it. The branch for an empty slot still reads the definition for its message and
 * copes with a null one.
 */
#include "collection/pedestals/DinosaurDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace Cretavale::Pedestals
{

void DinosaurDisplay::Init(std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig)
{
    DinosaurSlotView* slot = dinoSlot.Get();
    if (!slot)
    {
        engine::Log::Error("[DinosaurDisplay] " + gameObject().name() + " has no dinosaur slot to show " +
                               (dinoConfig ? dinoConfig->dinossaurName : std::string("a dinosaur")) + " in",
                           "pedestals");
        return;
    }
    slot->Init(std::move(dinoConfig));
}

} // namespace Cretavale::Pedestals
