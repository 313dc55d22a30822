#pragma once

namespace Cretavale::Lab
{

// What the lab needs of services built elsewhere. Each is looked up in the service locator when it is needed, so it
// may be registered at any time; without one the lab behaves as the comment says.

// The tutorial controller's hold on the lab (its flag lockUpdateLabAnalysisQueueState). Without one the lab is never
// held. The first dinosaur, which makes instant finishes free until it is complete, is ITutorialService's.
class ILabAnalysisLock
{
public:
    virtual ~ILabAnalysisLock() = default;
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
