#pragma once

namespace Cretavale
{

// The tutorial's answer to the question the whole game asks: is the guided first-time onboarding over?
// The tutorial service implements it and is registered under it as well as under its own class.
class ITutorialService
{
public:
    virtual ~ITutorialService() = default;
    virtual bool HasFinishedInitialGuidedOnboarding() const = 0;
};

// The registered service's answer. A build without the tutorial service has no guided onboarding to wait
// for, so it answers true.
bool HasFinishedInitialGuidedOnboarding();

} // namespace Cretavale
