#pragma once

#include <cstdint>

namespace Cretavale::AdsSeams
{

// What the ad policy asks of services built elsewhere, each looked up in the service locator under the type
// below. Until the consent work and the inventory register under these types (or the policy reads them
// directly), a build without them answers as shown.

// Whether the consent-management platform handles advertising consent (it has a consent form for the player).
// None registered: false, so the player's legacy privacy answer decides the network's consent flags.
class IConsentPlatformState
{
public:
    virtual ~IConsentPlatformState() = default;
    virtual bool IsCMPAvailable() const = 0;
};

// The player's fossils: the count of those passing the filters (revealed ones; those in the lab; of one dinosaur,
// or any for -1). None registered: 0, which keeps interstitials off while a minimum is set.
class IOwnedFossils
{
public:
    virtual ~IOwnedFossils() = default;
    virtual int GetOwnedFossilsCount(bool onlyRevealed, bool onlyInLab, int32_t dinoId) const = 0;
};

bool ConsentPlatformAvailable();
int RevealedFossilsCount();

} // namespace Cretavale::AdsSeams
