#pragma once

#include <string>

namespace Cretavale::Catalogue
{

// The museum stash as the fossil manager fills it. The museum registers its inventory manager under this
// interface; until then a newly unlocked dinosaur goes straight into the stash's save record.
class IMuseumInventory
{
public:
    virtual ~IMuseumInventory() = default;
    // Puts a museum object (a dinosaur, by its balance name) into the stash.
    virtual void AddToInventory(const std::string& objectName) = 0;
};

} // namespace Cretavale::Catalogue
