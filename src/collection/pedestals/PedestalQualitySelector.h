#pragma once

#include "collection/pedestals/PedestalConfig.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <optional>
#include <vector>

namespace engine
{
class GameObject;
}

namespace Cretavale::Pedestals
{

// The pedestal models of a dinosaur's slot, one object per look; shows the one of the current type.
class PedestalQualitySelector final : public engine::Behaviour
{
public:
    struct PedestalByType
    {
        PedestalType type = PedestalType::WOOD;
        engine::Handle<engine::GameObject> pedestal;
    };

    // Set where the slot is built.
    std::vector<PedestalByType> pedestals;

    // Activates every entry of that type and deactivates all others.
    void SetPedestalByType(PedestalType type);
    // The type last set, or nothing.
    std::optional<PedestalType> CurrentType() const { return current_; }

private:
    std::optional<PedestalType> current_;
};

} // namespace Cretavale::Pedestals
