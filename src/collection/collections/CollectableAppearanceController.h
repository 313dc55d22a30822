#pragma once

#include <memory>

namespace Cretavale::Digsite::Collectables
{

// The streak limits of a kind of collectable (collection items here, amber in the digsite's own config).
class ICollectableLuckConfig
{
public:
    virtual ~ICollectableLuckConfig() = default;
    virtual int GetAppearStreakLimit() const = 0;
    virtual int GetNonAppearStreakLimit() const = 0;
    virtual int GetAppearanceStreakPenaltyDuration() const = 0;
};

// Where a kind of collectable keeps its streaks between digsites.
class ICollectableAppearanceSave
{
public:
    virtual ~ICollectableAppearanceSave() = default;
    virtual int GetAppearanceStreak() const = 0;
    virtual int GetNonAppearanceStreak() const = 0;
    virtual int GetGoodLuckProtectionDurationLeft() const = 0;
    virtual void SetGoodLuckProtectionDurationLeft(int value) = 0;
    // An appearance adds 1 to the appearance streak and ends the other; a non-appearance the other way round.
    virtual void UpdateAppearanceStreak(bool didAppear) = 0;
    virtual void ResetAppearanceStreaks() = 0;
    virtual bool GetHasAnalyzedACollectable() const = 0;
    virtual void SetHasAnalyzedACollectable(bool value) = 0;
};

// Luck protection: whether a collectable is placed in the digsite being generated, one call per digsite. A
// run of digsites without one ends in a guaranteed appearance; a run with one is followed by a penalty of
// digsites without. The limits are read once, at construction.
class CollectableAppearanceController
{
public:
    CollectableAppearanceController(const ICollectableLuckConfig& config,
                                    std::shared_ptr<ICollectableAppearanceSave> appearanceSave);

    // The first rule that applies decides: a running penalty (one digsite less, no); the non-appearance limit
    // reached (yes); the appearance limit reached (no, and the penalty starts); else a roll of the chance.
    bool TryLuckProtectCollectableAppearance(float appearChanceInDigsite);

    const std::shared_ptr<ICollectableAppearanceSave>& Save() const { return save; }

private:
    std::shared_ptr<ICollectableAppearanceSave> save;
    int nonAppearStreakLimit;
    int appearStreakLimit;
    int goodLuckProtectionDuration;
};

} // namespace Cretavale::Digsite::Collectables
