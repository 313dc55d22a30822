#pragma once

namespace Cretavale::Lab
{

// What the lab needs of services built elsewhere. Each is looked up in the service locator when it is needed, so it
// may be registered at any time; without one the lab behaves as the comment says.

// The guided tutorial's hold on the lab. Without one there is no tutorial: the first dinosaur counts as finished
// (instant finishes have their price) and the lab is never held.
class ILabTutorial
{
public:
    virtual ~ILabTutorial() = default;
    // The tutorial's first dinosaur is complete; until then every instant finish is free.
    virtual bool HasFinishedFirstDino() const = 0;
    // While true, boxes do not finish and their countdowns stand still.
    virtual bool IsLabAnalysisLocked() const = 0;
};

// The amber feature's record that an amber box has been analysed (it unlocks the feature for good). Without one
// nothing is recorded.
class IAmberAnalysisRecord
{
public:
    virtual ~IAmberAnalysisRecord() = default;
    virtual bool GetHasAnalyzedAnAmber() const = 0;
    virtual void SetHasAnalyzedAnAmber(bool analyzed) = 0;
};

} // namespace Cretavale::Lab
