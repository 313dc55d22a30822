#pragma once

#include "engine/core/Event.h"

#include <functional>

namespace Cretavale::Tutorial
{

// What the tutorial needs of the player's finds: how many fossils are revealed, word of each fossil uncovered,
// and the write of every record the tutorial held back. The start hands the inventory in through it.
class ITutorialInventory
{
public:
    virtual ~ITutorialInventory() = default;
    // Collected fossils that are revealed, of any dinosaur (those still in the lab do not count).
    virtual int GetRevealedFossilsCount() const = 0;
    // Called after each fossil is uncovered, while the returned subscription lives.
    virtual engine::Subscription SubscribeFossilUncovered(std::function<void()> handler) = 0;
    // Writes every record of the inventory to the database (during the tutorial their row writes wait).
    virtual void SaveAllInventoryToDatabase() = 0;
};

} // namespace Cretavale::Tutorial
