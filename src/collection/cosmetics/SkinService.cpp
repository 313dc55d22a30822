/*
 * Ties a dinosaur's skins to the acquisition save, the active-skin save and the upgrade service. A
 * skin is acquired in two ways, by a purchased upgrade reported through OnUpgradeAcquired or by
 * enough parts in AddSkinAcquisitionProgress, and both end in UnlockSkin, which saves first and
 * raises events afterwards. Catalogue lookups go through Dino, so an unknown dinosaur shows up
 * there as null. Lookups that must name one skin throw when it can't be found, while list lookups
 * return an empty result.
 */
#include "collection/cosmetics/SkinService.h"

#include "collection/catalogue/DinossaurConfig.h"
#include "collection/cosmetics/MuseumIncome.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale::Cosmetics
{

using Catalogue::UpgradeType;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "cosmetics";

// The service is looked up at each call, so one registered after the skins is still found; with
// none registered the recalculation is skipped.
void RecalculateMuseumIncome()
{
    if (auto income = GameServices::GetService<IMuseumIncome>())
        income->RecalculateIncome();
}
} // namespace

engine::Task<std::shared_ptr<SkinService>>
SkinService::NewAsync(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
                      std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig,
                      std::shared_ptr<Upgrades::DinoUpgradeService> upgrades)
{
    // The provider is copied here because the second load still needs it, and moved there. The
    // loads run one after the other.
    std::shared_ptr<SkinAcquisitionSave> acquisitions = co_await SkinAcquisitionSave::Create(databaseProvider);
    std::shared_ptr<DinoActiveSkinSave> choices = co_await DinoActiveSkinSave::Create(std::move(databaseProvider));
    // A caller's upgrade service wins over the registered one. If neither exists, null goes on to
    // the constructor, which throws.
    if (!upgrades)
        upgrades = GameServices::GetService<Upgrades::DinoUpgradeService>();
    co_return std::make_shared<SkinService>(std::move(acquisitions), std::move(choices), std::move(upgrades),
                                            std::move(remoteConfig));
}

SkinService::SkinService(std::shared_ptr<SkinAcquisitionSave> acquisitions, std::shared_ptr<DinoActiveSkinSave> choices,
                         std::shared_ptr<Upgrades::DinoUpgradeService> upgrades,
                         std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig)
    : acquisitions_(std::move(acquisitions)), choices_(std::move(choices)), upgrades_(std::move(upgrades))
{
    if (!upgrades_)
        throw std::logic_error("the skins need the dinosaur upgrades");
    InitializeCosmeticsConfig(std::move(remoteConfig));
    // The handler captures this, so the subscription is a member. It is declared after upgrades_
    // and is therefore destroyed before that reference is released.
    upgradeAcquired_ = upgrades_->OnUpgradeAcquired.Subscribe([this](const std::string& upgradeId, int32_t dinoId)
                                                              { OnUpgradeAcquired(upgradeId, dinoId); });
}

std::shared_ptr<const Catalogue::DinossaurConfig> SkinService::Dino(int32_t dinoId) const
{
    return upgrades_->GetDinoConfig(dinoId);
}

// Falls back to the number for an unknown dinosaur, so error messages can be built even when the
// lookup is what failed.
std::string SkinService::DinoName(int32_t dinoId) const
{
    auto dino = Dino(dinoId);
    return dino ? dino->dinossaurName : std::to_string(dinoId);
}

bool SkinService::IsFeatureAvailable(int32_t dinoId) const
{
    return !acquisitions_->GetAcquired(dinoId).empty();
}

// Gives the configured bonus whether or not a skin has been acquired, and 0 without an entry.
// IsFeatureAvailable answers the other half of the question.
int SkinService::GetFirstCosmeticIncomeBonus(int32_t dinoId) const
{
    const DinoCosmeticsConfig* entry = EntryOf(dinoId);
    return entry ? entry->FirstSkinUnlockedIncomeBonus : 0;
}

void SkinService::AddSkinAcquisitionProgress(int32_t dinoId, const std::string& skinId, int amount)
{
    if (amount <= 0)
        return;
    // Read before AddProgress, since the total below is this value plus the amount; reading it
    // afterwards would count the new parts twice.
    const int before = acquisitions_->GetProgress(skinId);
    int required = 0;
    const bool registered = TryGetPartsNeededToAcquireCosmetic(dinoId, skinId, required);
    acquisitions_->AddProgress(dinoId, skinId, amount);
    // The sum is taken in 64 bits so that two large int values can't overflow. With 7 parts
    // before, 5 added and 10 required, 12 >= 10 unlocks the skin. Further parts reach UnlockSkin
    // again, which returns false for an acquired skin.
    if (registered && static_cast<int64_t>(before) + amount >= required)
        UnlockSkin(dinoId, skinId);
}

bool SkinService::UnlockSkin(int32_t dinoId, const std::string& skinId)
{
    auto dino = Dino(dinoId);
    if (!dino || !dino->FindSkin(skinId))
    {
        engine::Log::Error("[SkinService] UnlockSkin: the dinosaur " + DinoName(dinoId) + " has no skin " + skinId,
                           Channel);
        return false;
    }
    // Besides preventing a second set of events, this keeps the count below meaningful: a repeat
    // for a dinosaur with one skin would find size 1 again and reopen the feature.
    if (acquisitions_->IsAcquired(skinId))
        return false;
    acquisitions_->Acquire(dinoId, skinId);
    // Counted after Acquire, so exactly 1 means this skin is the dinosaur's first. A second skin
    // gives 2 and raises only OnSkinAcquired.
    if (acquisitions_->GetAcquired(dinoId).size() == 1)
    {
        OnFeatureUnlocked.Invoke(dinoId);
        RecalculateMuseumIncome();
    }
    OnSkinAcquired.Invoke(dinoId, skinId);
    return true;
}

std::string SkinService::GetActiveSkin(int32_t dinoId) const
{
    if (std::optional<std::string> chosen = choices_->Get(dinoId))
        return *chosen;
    return GetDefaultSkin(dinoId);
}

void SkinService::SetActiveSkin(int32_t dinoId, const std::string& skinId)
{
    choices_->Set(dinoId, skinId);
    // Cleared before the event, so a listener that asks IsSkinNew already gets the updated state.
    acquisitions_->RemoveNewState(skinId);
    OnSkinChanged.Invoke(dinoId, skinId);
}

std::string SkinService::GetDefaultSkin(int32_t dinoId) const
{
    // The first default in skinConfigs order wins. An unknown dinosaur and one without a default
    // skin both fall through to the throw.
    if (auto dino = Dino(dinoId))
        for (const auto& skin : dino->skinConfigs)
            if (skin.isDefault)
                return skin.skinId;
    throw std::runtime_error("[SkinService] GetDefaultSkin(int dinoId: " + std::to_string(dinoId) +
                             "): Error trying to get " + DinoName(dinoId) + " default skin");
}

bool SkinService::GetIsSkinDefault(int32_t dinoId, const std::string& skinId) const
{
    // The local pointer keeps the catalogue entry alive while the raw skin pointer taken from it
    // is in use.
    auto dino = Dino(dinoId);
    if (const Catalogue::SkinConfig* skin = dino ? dino->FindSkin(skinId) : nullptr)
        return skin->isDefault;
    throw std::runtime_error("[SkinService] GetIsSkinDefault: Couldn't find skin " + skinId + " for dino " +
                             DinoName(dinoId));
}

std::vector<std::shared_ptr<engine::Material>> SkinService::GetSkinMaterials(int32_t dinoId,
                                                                             const std::string& skinId) const
{
    auto dino = Dino(dinoId);
    if (const Catalogue::SkinConfig* skin = dino ? dino->FindSkin(skinId) : nullptr)
        return skin->skinMaterials;
    throw std::runtime_error("[SkinService] GetSkinMaterial (int dinoId: " + std::to_string(dinoId) + ", string " +
                             skinId + "): Error trying to get Material for " + skinId + " skin");
}

std::vector<std::string> SkinService::GetAllSkins(int32_t dinoId) const
{
    std::vector<std::string> ids;
    if (auto dino = Dino(dinoId))
        for (const auto& skin : dino->skinConfigs)
            ids.push_back(skin.skinId);
    return ids;
}

std::vector<std::string> SkinService::GetAllAcquiredSkins(int32_t dinoId) const
{
    return acquisitions_->GetAcquired(dinoId);
}

void SkinService::SetSkinAlertVisibility(bool visible)
{
    alertVisibility_ = visible;
    OnAlertVisibilityChanged.Invoke(visible);
}

void SkinService::OnUpgradeAcquired(const std::string& upgradeId, int32_t dinoId)
{
    // Every acquired upgrade arrives here, so all types but SkinFeature are dropped before the
    // configuration is fetched.
    if (upgrades_->GetUpgradeType(dinoId, upgradeId) != UpgradeType::SkinFeature)
        return;
    auto config = upgrades_->GetUpgradeConfig(dinoId, upgradeId);
    if (!config || config->skinToUnlockWhenPurchased.empty())
    {
        engine::Log::Error("Failed to get 'Unlock skin feature upgrade' config after OnUpgradeAcquired invoke (" +
                               upgradeId + ")",
                           Channel);
        return;
    }
    // The result is ignored: a skin already gained through parts makes this call do nothing.
    UnlockSkin(dinoId, config->skinToUnlockWhenPurchased);
}

} // namespace Cretavale::Cosmetics
