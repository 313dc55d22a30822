/*
 * Answers the tutorial queries straight from public fields, so a test can change the state at any
 * moment and the next call sees it.
 */
#pragma once

#include "tutorial-gate/ITutorialService.h"

#include <string>
#include <vector>

namespace testing_support
{

// An onboarding state a test sets by hand, registered under Cretavale::ITutorialService.
class FakeTutorial final : public Cretavale::ITutorialService
{
public:
    explicit FakeTutorial(bool finishedOnboarding = false) : finished(finishedOnboarding) {}

    bool HasFinishedInitialGuidedOnboarding() const override { return finished; }
    bool HasFinishedFirstDino() const override { return firstDinoDone; }
    // Gives out the fake's own event. Setting firstDinoDone does not raise it, so a test that
    // needs both has to do both.
    engine::Event<>& OnFirstDinoComplete() override { return firstDinoComplete; }
    int DigsiteEnergyOverride() const override { return energyOverride; }
    std::vector<std::string> GetFossilNamesForCurrentPart() const override { return fossilNames; }
    // Derived from the list, so names and amount cannot disagree: two names give 2.
    int GetFossilAmountForCurrentPart() const override { return static_cast<int>(fossilNames.size()); }
    int GetDigsiteEmptySpaceAmountForCurrentPart() const override { return emptySpace; }
    int GetBoxOpenTimeOverride() const override { return boxSeconds; }

    bool finished = false;
    bool firstDinoDone = false;
    int energyOverride = 0;
    std::vector<std::string> fossilNames;
    int emptySpace = 0;
    int boxSeconds = 0;
    engine::Event<> firstDinoComplete;
};

} // namespace testing_support
