#pragma once

#include "collection/collections/CollectableAppearanceController.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Cretavale::Digsite
{

// What a digsite's generator reads of its amber settings.
struct DigsiteAmberPlacement
{
    int32_t MaxAmber = 0;                    // ambers tried when amber is placed at all
    float AppearChance = 0;                  // 0..1, before the luck protection
    std::vector<int32_t> SpawnAllowedLayers; // grid layers (y) an amber's anchor may lie in
    int32_t BlockHardness = 0;               // hardness of the block that holds an amber
};

// What the dig asks of the amber feature. The amber service implements it and registers under it; without one
// registered no amber is placed. Main thread only.
class IDigsiteAmberSource
{
public:
    virtual ~IDigsiteAmberSource() = default;

    virtual bool GetHasUnlockedAmberFeature() const = 0;
    // The settings of a digsite; none when the amber balance has no entry for it (no amber there).
    virtual std::optional<DigsiteAmberPlacement> GetDigsiteAmberConfig(int32_t expeditionId) const = 0;
    // The luck-protected appearance roll: records its answer in the amber streaks.
    virtual bool TryLuckProtectAmberAppearance(float appearChanceInDigsite) = 0;
    // The last roll said yes but no amber fitted in the grid: the streaks are put back as they were before that
    // roll and a non-appearance is recorded instead (AppearanceStreakSnapshot does it over the save).
    virtual void RecordAmberNotPlaced() = 0;
    // The digsite's dinosaurs that the player has revealed, in the digsite's order; amber carries one of them.
    virtual std::vector<std::string> GetRevealedDinoNamesInDigsite(int32_t expeditionId) const = 0;
};

// The streaks of an appearance save before a roll, to turn a "yes" that placed nothing into a "no". Take it
// right before TryLuckProtectCollectableAppearance; a "yes" leaves the penalty as it was, so only the two
// streaks need putting back.
class AppearanceStreakSnapshot
{
public:
    explicit AppearanceStreakSnapshot(const Collectables::ICollectableAppearanceSave& save)
        : nonAppearanceStreak_(save.GetNonAppearanceStreak())
    {
    }

    void RecordNonAppearanceInstead(Collectables::ICollectableAppearanceSave& save) const
    {
        save.ResetAppearanceStreaks();
        for (int i = 0; i <= nonAppearanceStreak_; ++i)
            save.UpdateAppearanceStreak(false);
    }

private:
    int nonAppearanceStreak_;
};

} // namespace Cretavale::Digsite
