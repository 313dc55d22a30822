/*
 * Answers level, income factor and look for a dinosaur from the acquired pedestal upgrades and the
 * "Pedestal" record. The level is counted afresh from the upgrade service at each call, while the
 * record is held from construction on. The factor and the look both go through EntryOf, which
 * picks the entry and logs gaps in the record; each caller supplies its own default when there is
 * none.
 */
#include "collection/pedestals/PedestalService.h"

#include "collection/upgrades/DinoUpgradeService.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "services/remote-config/IRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace Cretavale::Pedestals
{

using Catalogue::UpgradeType;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "pedestals";

PedestalConfig ReadConfig(std::shared_ptr<QuillGames::IRemoteConfig> remote)
{
    if (!remote)
        remote = GameServices::GetService<QuillGames::IRemoteConfig>();
    // An absent remote config and an absent record both end as an empty optional, so they share
    // one error and the empty config.
    std::optional<PedestalConfig> read = remote ? remote->GetValue<PedestalConfig>(PedestalConfig::Key) : std::nullopt;
    if (!read)
        engine::Log::Error("[PedestalService] The remote value \"Pedestal\" has no record; every dinosaur earns with "
                           "factor 1 on a wooden pedestal",
                           Channel);
    return read.value_or(PedestalConfig{});
}

std::shared_ptr<Upgrades::DinoUpgradeService> UpgradesOrRegistered(std::shared_ptr<Upgrades::DinoUpgradeService> given)
{
    // Unlike the record, the upgrades have no substitute, since every level is counted from them;
    // construction fails here instead of at the first query.
    auto upgrades = given ? std::move(given) : GameServices::GetService<Upgrades::DinoUpgradeService>();
    if (!upgrades)
        throw std::logic_error("the pedestals need the dinosaur upgrades");
    return upgrades;
}
} // namespace

PedestalService::PedestalService(std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig,
                                 std::shared_ptr<Upgrades::DinoUpgradeService> upgrades)
    : PedestalService(ReadConfig(std::move(remoteConfig)), std::move(upgrades))
{
}

PedestalService::PedestalService(PedestalConfig config, std::shared_ptr<Upgrades::DinoUpgradeService> upgrades)
    : config_(std::move(config)), upgrades_(UpgradesOrRegistered(std::move(upgrades)))
{
}

int PedestalService::GetCurrentPedestalLevel(int32_t dinoId) const
{
    return static_cast<int>(upgrades_->GetAllAcquiredUpgradesByType(dinoId, UpgradeType::Pedestal).size());
}

const PedestalUpgradeConfig* PedestalService::EntryOf(int32_t dinoId, int level) const
{
    auto found = config_.dinoConfigs.find(dinoId);
    if (found == config_.dinoConfigs.end() || found->second.empty())
    {
        // insert reports true only the first time an id is added, which keeps repeated income
        // queries from flooding the log. The set is shared with the check below, so a dinosaur
        // gets one error in total.
        if (reported_.insert(dinoId).second)
            engine::Log::Error("[PedestalService] \"Pedestal\" has no levels for the dinosaur " +
                                   std::to_string(dinoId) + "; it earns with factor 1 on a wooden pedestal",
                               Channel);
        return nullptr;
    }
    const auto& entries = found->second;
    if (level >= static_cast<int>(entries.size()) && reported_.insert(dinoId).second)
        engine::Log::Error("[PedestalService] \"Pedestal\" has " + std::to_string(entries.size()) +
                               " levels for the dinosaur " + std::to_string(dinoId) + ", which is at level " +
                               std::to_string(level) + "; the last one is used",
                           Channel);
    // With 4 entries, level 6 gives index 3 and a negative level gives index 0. The empty case has
    // returned above, so the upper bound is at least 0. The pointer refers into config_ and must
    // not outlive the service.
    return &entries[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(entries.size()) - 1))];
}

float PedestalService::GetIncomeMultiplier(int32_t dinoId, int upgradeLevel) const
{
    const PedestalUpgradeConfig* entry = EntryOf(dinoId, upgradeLevel);
    if (!entry)
        return 1;
    // A NaN, infinite or negative factor from the record would spoil the income, so it counts as
    // 1; a factor of 0 is kept.
    return std::isfinite(entry->scMultiplier) && entry->scMultiplier >= 0 ? entry->scMultiplier : 1.0f;
}

PedestalType PedestalService::GetCurrentPedestalType(int32_t dinoId) const
{
    const PedestalUpgradeConfig* entry = EntryOf(dinoId, GetCurrentPedestalLevel(dinoId));
    return entry ? ParsePedestalType(entry->pedestalType) : PedestalType::WOOD;
}

int PedestalService::GetPedestalLevel(int32_t dinoId, const std::string& upgradeId) const
{
    auto invalid = [&]
    { return std::invalid_argument("[PedestalService] GetPedestalLevel: Invalid upgradeId " + upgradeId); };
    if (upgrades_->GetUpgradeType(dinoId, upgradeId) != UpgradeType::Pedestal)
        throw invalid();
    // The length test has to come first, as it guards the reads of characters 8 and 9.
    if (upgradeId.size() < 10 || !std::isdigit(static_cast<unsigned char>(upgradeId[8])) ||
        !std::isdigit(static_cast<unsigned char>(upgradeId[9])))
        throw invalid();
    // Digits '1' and '2' give 1 * 10 + 2 = 12; characters after them are ignored.
    return (upgradeId[8] - '0') * 10 + (upgradeId[9] - '0');
}

} // namespace Cretavale::Pedestals
