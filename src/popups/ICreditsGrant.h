#pragma once

#include <string>

namespace Cretavale
{

// How popups hand out currency: the game's credits service adds `amount` of `creditId` for the placement.
// The credits service implements it and is registered under it.
class ICreditsGrant
{
public:
    virtual ~ICreditsGrant() = default;
    virtual void AddCredits(const std::string& creditId, int amount, const std::string& placement) = 0;
};

// Through the registered service; without one, an error line, nothing granted and false.
bool GrantCredits(const std::string& creditId, int amount, const std::string& placement);

} // namespace Cretavale
