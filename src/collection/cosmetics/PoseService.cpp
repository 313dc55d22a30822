/*
 * Runs the life of a pose from gathered parts or a bought upgrade to the player's choice. Parts
 * and upgrade events both end in UnlockPose, which saves the acquisition, tells listeners and
 * refreshes the museum income. Pose definitions come from the upgrade service's dinosaur config,
 * while acquisitions and choices live in two separate saves. Queries join the two: the current
 * pose is the saved choice or, failing that, the catalogue default.
 */
#include "collection/cosmetics/PoseService.h"

#include "collection/catalogue/DinossaurConfig.h"
#include "collection/cosmetics/MuseumIncome.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"

#include <cctype>
#include <stdexcept>

namespace Cretavale::Cosmetics
{

using Catalogue::UpgradeType;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "cosmetics";

// Compares byte by byte. The cast to unsigned char is required because std::tolower is undefined
// for negative values, which a plain char may hold.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

engine::Task<std::shared_ptr<PoseService>>
PoseService::NewAsync(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
                      std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig,
                      std::shared_ptr<Upgrades::DinoUpgradeService> upgrades)
{
    // The provider is copied for the first load and moved only into the second, since both need
    // it.
    std::shared_ptr<PoseAcquisitionSave> acquisitions = co_await PoseAcquisitionSave::Create(databaseProvider);
    std::shared_ptr<DinoPoseSave> choices = co_await DinoPoseSave::Create(std::move(databaseProvider));
    if (!upgrades)
        upgrades = GameServices::GetService<Upgrades::DinoUpgradeService>();
    co_return std::make_shared<PoseService>(std::move(acquisitions), std::move(choices), std::move(upgrades),
                                            std::move(remoteConfig));
}

PoseService::PoseService(std::shared_ptr<PoseAcquisitionSave> acquisitions, std::shared_ptr<DinoPoseSave> choices,
                         std::shared_ptr<Upgrades::DinoUpgradeService> upgrades,
                         std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig)
    : acquisitions_(std::move(acquisitions)), choices_(std::move(choices)), upgrades_(std::move(upgrades))
{
    if (!upgrades_)
        throw std::logic_error("the poses need the dinosaur upgrades");
    // A null remoteConfig is fine here: the base class then takes the registered one.
    InitializeCosmeticsConfig(std::move(remoteConfig));
    // Subscribing comes last, so a handler call finds the saves and the config ready.
    upgradeAcquired_ = upgrades_->OnUpgradeAcquired.Subscribe([this](const std::string& upgradeId, int32_t dinoId)
                                                              { OnUpgradeAcquired(upgradeId, dinoId); });
}

std::shared_ptr<const Catalogue::DinossaurConfig> PoseService::Dino(int32_t dinoId) const
{
    return upgrades_->GetDinoConfig(dinoId);
}

// For messages: falls back to the id as text, so an error about an unknown dinosaur can still be
// built.
std::string PoseService::DinoName(int32_t dinoId) const
{
    auto dino = Dino(dinoId);
    return dino ? dino->dinossaurName : std::to_string(dinoId);
}

// The result points into dino, so callers keep their shared pointer to the config while they use
// it.
const Catalogue::PoseConfig* PoseService::FindPoseIgnoringCase(const Catalogue::DinossaurConfig& dino,
                                                               const std::string& poseId) const
{
    for (const auto& pose : dino.poseConfigs)
        if (SameIgnoringCase(pose.poseId, poseId))
            return &pose;
    return nullptr;
}

bool PoseService::IsPoseFeatureAvailable(int32_t dinoId) const
{
    return !upgrades_->GetAllAcquiredUpgradesByType(dinoId, UpgradeType::PoseFeature).empty();
}

// Reports the configured amount without checking whether the pose feature is open.
int PoseService::GetFirstCosmeticIncomeBonus(int32_t dinoId) const
{
    const DinoCosmeticsConfig* entry = EntryOf(dinoId);
    return entry ? entry->FirstPoseUnlockedIncomeBonus : 0;
}

void PoseService::AddPoseAcquisitionProgress(int32_t dinoId, const std::string& poseId, int amount)
{
    if (amount <= 0)
        return;
    // Must be read before AddProgress, or amount would count twice in the comparison below.
    const int before = acquisitions_->GetProgress(poseId);
    int required = 0;
    const bool registered = TryGetPartsNeededToAcquireCosmetic(dinoId, poseId, required);
    acquisitions_->AddProgress(dinoId, poseId, amount);
    // With 7 parts saved, 10 required and 3 added, 7 + 3 reaches 10 and the pose unlocks; adding 2
    // only saves 9. Parts added after that reach UnlockPose again, which returns false for an
    // acquired pose.
    if (registered && static_cast<int64_t>(before) + amount >= required)
        UnlockPose(dinoId, poseId);
}

bool PoseService::UnlockPose(int32_t dinoId, const std::string& poseId)
{
    auto dino = Dino(dinoId);
    if (!dino || !dino->FindPose(poseId))
    {
        engine::Log::Error("[PoseService] UnlockPose: the dinosaur " + DinoName(dinoId) + " has no pose " + poseId,
                           Channel);
        return false;
    }
    // Stops a repeated unlock from marking the pose new again or raising the event twice.
    if (acquisitions_->IsAcquired(poseId))
        return false;
    // Saved before the event, so a listener that asks IsPoseAcquired already gets true.
    acquisitions_->Acquire(dinoId, poseId);
    OnPoseAcquired.Invoke(dinoId, poseId);
    // The museum income is optional; the unlock is complete without it.
    if (auto income = GameServices::GetService<IMuseumIncome>())
        income->RecalculateIncome();
    return true;
}

std::string PoseService::GetCurrentPose(int32_t dinoId) const
{
    // The saved id is returned without a catalogue lookup, so the missing-default exception can
    // only arise for a dinosaur without a choice.
    if (std::optional<std::string> chosen = choices_->Get(dinoId))
        return *chosen;
    return GetDefaultPose(dinoId);
}

void PoseService::SetCurrentPose(int32_t dinoId, const std::string& poseId)
{
    // The id is stored as given; picking a pose the dinosaur may use is up to the caller. Choice
    // and new state are both updated before listeners hear of the change.
    choices_->Set(dinoId, poseId);
    acquisitions_->RemoveNewState(poseId);
    OnPoseChanged.Invoke(dinoId, poseId);
}

std::string PoseService::GetDefaultPose(int32_t dinoId) const
{
    if (auto dino = Dino(dinoId))
        for (const auto& pose : dino->poseConfigs)
            if (pose.isDefault)
                return pose.poseId;
    // Reached for an unknown dinosaur as well as for one whose poses are all unmarked.
    throw std::runtime_error("[PoseService] GetDefaultPose(int dinoId: " + std::to_string(dinoId) +
                             "): Error trying to get " + DinoName(dinoId) + " default pose");
}

bool PoseService::GetIsPoseDefault(int32_t dinoId, const std::string& poseId) const
{
    auto dino = Dino(dinoId);
    if (const Catalogue::PoseConfig* pose = dino ? dino->FindPose(poseId) : nullptr)
        return pose->isDefault;
    throw std::runtime_error("[PoseService] GetIsPoseDefault: Couldn't find pose " + poseId + " for dino " +
                             DinoName(dinoId));
}

std::string PoseService::GetPoseAnimation(int32_t dinoId, const std::string& poseId) const
{
    auto dino = Dino(dinoId);
    if (const Catalogue::PoseConfig* pose = dino ? FindPoseIgnoringCase(*dino, poseId) : nullptr)
        return pose->animationName;
    throw std::runtime_error("[PoseService] GetPoseAnimation(int dinoId: " + std::to_string(dinoId) +
                             ", poseId: " + poseId + "): Error trying get " + DinoName(dinoId) + " pose animation");
}

// Returns the layout by value, so it outlives the config held here.
engine::SkeletonLayout PoseService::GetPoseLayout(int32_t dinoId, const std::string& poseId) const
{
    auto dino = Dino(dinoId);
    if (const Catalogue::PoseConfig* pose = dino ? FindPoseIgnoringCase(*dino, poseId) : nullptr)
        return pose->skeleton;
    throw std::runtime_error("[PoseService] GetPoseLayout(int dinoId: " + std::to_string(dinoId) +
                             ", poseId: " + poseId + "): Error trying get " + DinoName(dinoId) + " pose layout");
}

std::vector<std::string> PoseService::GetAllPoses(int32_t dinoId) const
{
    std::vector<std::string> ids;
    if (auto dino = Dino(dinoId))
        for (const auto& pose : dino->poseConfigs)
            ids.push_back(pose.poseId);
    return ids;
}

std::vector<std::string> PoseService::GetAllAcquiredPoses(int32_t dinoId) const
{
    return acquisitions_->GetAcquired(dinoId);
}

// Takes the first matching upgrade in config order, bought or not. The string is empty if that
// upgrade names no pose.
std::string PoseService::GetDinoPoseWhenUnlockPoseFeature(int32_t dinoId) const
{
    if (auto dino = Dino(dinoId))
        for (const auto& upgrade : dino->upgradeConfigs)
            if (upgrade.type == UpgradeType::PoseFeature)
                return upgrade.poseToUnlockWhenPurchased;
    throw std::runtime_error("Dino does not have a pose upgrade!");
}

// Raises the event even when the value is unchanged. The flag is kept in memory only and starts as
// true with each new service.
void PoseService::SetPoseAlertVisibility(bool visible)
{
    alertVisibility_ = visible;
    OnAlertVisibilityChanged.Invoke(visible);
}

// Called for every upgrade acquired; kinds other than PoseFeature are passed over silently. For a
// pose upgrade the named pose is unlocked directly, without regard to its parts.
void PoseService::OnUpgradeAcquired(const std::string& upgradeId, int32_t dinoId)
{
    if (upgrades_->GetUpgradeType(dinoId, upgradeId) != UpgradeType::PoseFeature)
        return;
    auto config = upgrades_->GetUpgradeConfig(dinoId, upgradeId);
    if (!config || config->poseToUnlockWhenPurchased.empty())
    {
        engine::Log::Error("Failed to get 'Unlock pose feature upgrade' config after OnUpgradeAcquired invoke (" +
                               upgradeId + ")",
                           Channel);
        return;
    }
    UnlockPose(dinoId, config->poseToUnlockWhenPurchased);
}

} // namespace Cretavale::Cosmetics
