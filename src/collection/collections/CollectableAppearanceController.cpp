#include "collection/collections/CollectableAppearanceController.h"

#include "framework/utility/MathQuill.h"

namespace Cretavale::Digsite::Collectables
{

CollectableAppearanceController::CollectableAppearanceController(
    const ICollectableLuckConfig& config, std::shared_ptr<ICollectableAppearanceSave> appearanceSave)
    : save(std::move(appearanceSave)), nonAppearStreakLimit(config.GetNonAppearStreakLimit()),
      appearStreakLimit(config.GetAppearStreakLimit()),
      goodLuckProtectionDuration(config.GetAppearanceStreakPenaltyDuration())
{
}

bool CollectableAppearanceController::TryLuckProtectCollectableAppearance(float appearChanceInDigsite)
{
    // Digsites served under a penalty count as neither.
    if (save->GetGoodLuckProtectionDurationLeft() > 0)
    {
        save->SetGoodLuckProtectionDurationLeft(save->GetGoodLuckProtectionDurationLeft() - 1);
        return false;
    }
    // Tested before the penalty: a reached non-appearance limit wins.
    if (save->GetNonAppearanceStreak() >= nonAppearStreakLimit)
    {
        save->UpdateAppearanceStreak(true);
        return true;
    }
    if (save->GetAppearanceStreak() >= appearStreakLimit)
    {
        // This digsite is the penalty's first; a duration of 0 or less leaves -1 or less, which is no penalty.
        save->SetGoodLuckProtectionDurationLeft(goodLuckProtectionDuration - 1);
        save->ResetAppearanceStreaks();
        return false;
    }
    bool appears = Utility::MathQuill::RollChance(appearChanceInDigsite);
    save->UpdateAppearanceStreak(appears);
    return appears;
}

} // namespace Cretavale::Digsite::Collectables
