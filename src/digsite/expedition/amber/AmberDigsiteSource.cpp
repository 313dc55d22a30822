/*
 * Passes the dig generator's questions about amber to the service and the fossil manager. Its one
 * piece of state is a copy of the streaks from before the latest roll, taken by
 * TryLuckProtectAmberAppearance and used up by RecordAmberNotPlaced.
 */
#include "digsite/expedition/amber/AmberDigsiteSource.h"

#include "collection/catalogue/DinossaurFossilManager.h"
#include "digsite/expedition/amber/AmberService.h"

namespace Cretavale::AmberSystem
{

AmberDigsiteSource::AmberDigsiteSource(std::shared_ptr<AmberService> service) : service_(std::move(service)) {}

bool AmberDigsiteSource::GetHasUnlockedAmberFeature() const
{
    return service_->GetHasUnlockedAmberFeature();
}

std::optional<Digsite::DigsiteAmberPlacement> AmberDigsiteSource::GetDigsiteAmberConfig(int32_t expeditionId) const
{
    const DigsiteAmberConfig* entry = service_->GetDigsiteAmberConfigFromExpeditionId(expeditionId);
    if (!entry)
        return std::nullopt;
    return Digsite::DigsiteAmberPlacement{entry->MaxAmber, entry->AppearChance, entry->SpawnAllowedLayers,
                                          entry->BlockHardness};
}

bool AmberDigsiteSource::TryLuckProtectAmberAppearance(float appearChanceInDigsite)
{
    // The snapshot must be taken before the roll, which may move the streaks. A new roll
    // overwrites the old snapshot, so only the latest one can be corrected.
    beforeLastRoll_.emplace(service_->AppearanceSave());
    return service_->TryLuckProtectAmberAppearance(appearChanceInDigsite);
}

void AmberDigsiteSource::RecordAmberNotPlaced()
{
#if CRETAVALE_DEV_BUILD
    if (AmberService::forceAmberAppearanceOnDigsites)
        return; // the forced rolls record nothing
#endif
    if (!beforeLastRoll_)
        return;
    beforeLastRoll_->RecordNonAppearanceInstead(service_->AppearanceSave());
    // Dropping the snapshot makes a second call do nothing until the next roll.
    beforeLastRoll_.reset();
}

std::vector<std::string> AmberDigsiteSource::GetRevealedDinoNamesInDigsite(int32_t expeditionId) const
{
    std::vector<std::string> names;
    Catalogue::DinossaurFossilManager::Instance()->TryGetRevealedDinoNamesInDigsite(expeditionId, names);
    return names;
}

} // namespace Cretavale::AmberSystem
