#pragma once

#include <cstdint>

namespace Cretavale::AdsSeams
{

// What the ad policy asks of services built elsewhere. A service registered under one of the types below answers
// first (tests script them); otherwise the game's own consent flow and inventory answer.

// Whether the consent-management platform handles advertising consent (it has a consent form for the player).
// None registered: the consent flow's `CMP::IsCMPAvailable()`.
class IConsentPlatformState
{
public:
    virtual ~IConsentPlatformState() = default;
    virtual bool IsCMPAvailable() const = 0;
};

// The player's fossils: the count of those passing the filters (revealed ones; those in the lab; of one dinosaur,
// or any for -1). None registered: the inventory's count, or 0 without an inventory (interstitials stay off while
// a minimum is set).
class IOwnedFossils
{
public:
    virtual ~IOwnedFossils() = default;
    virtual int GetOwnedFossilsCount(bool onlyRevealed, bool onlyInLab, int32_t dinoId) const = 0;
};

bool ConsentPlatformAvailable();
int RevealedFossilsCount();

} // namespace Cretavale::AdsSeams
