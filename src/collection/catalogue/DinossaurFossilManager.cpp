/*
 * Builds the dinosaur catalogue once and answers questions about skeletons from the fossils the
 * inventory holds at that moment. Initialize admits the configurations that have a balance record
 * into two maps, by id and by name, and a third map holds display names that are rebuilt on every
 * change of language. Skeleton questions mostly share one path: BestPerBone fills a vector with
 * one rarity per bone, Raise merges further fossils into it, and CountAtLeast turns it into a
 * number. Lookups before initialization find nothing, except through GetAllDinos, which tries to
 * initialize first.
 */
#include "collection/catalogue/DinossaurFossilManager.h"

#include "balance/GameBalanceManager.h"
#include "collection/catalogue/MuseumHooks.h"
#include "collection/inventory/InventoryService.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "localization/ILocalization.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace Cretavale::Catalogue
{

using Inventory::InventoryService;
using QuillGames::TolmarLocalization::ILocalization;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "catalogue";

// Merges one fossil into the per-bone vector, which must have one entry per fossilConfigs element,
// since BoneIndex gives the position. The match is by bone name alone and the dinosaur id is not
// compared, so a list of extra fossils should hold only this dinosaur's. A value only ever goes
// up: a POOR fossil leaves a bone already at AVERAGE as it is.
void Raise(std::vector<int>& best, const DinossaurConfig& config, const FossilData& fossil)
{
    if (!fossil.Fossil())
        return;
    int index = config.BoneIndex(*fossil.Fossil());
    if (index >= 0)
        best[static_cast<size_t>(index)] =
            std::max(best[static_cast<size_t>(index)], static_cast<int>(fossil.Rarity()));
}

// A bone without a fossil is -1, so a threshold of 0 counts every bone that has one. For {-1, 2,
// 1} the threshold 0 gives 2 and the threshold 2 gives 1.
int CountAtLeast(const std::vector<int>& best, int rarity)
{
    return static_cast<int>(std::count_if(best.begin(), best.end(), [rarity](int r) { return r >= rarity; }));
}
} // namespace

// A manager made here is registered while still empty; its catalogue is filled by an Initialize
// call or by the first GetAllDinos that finds the services it needs.
std::shared_ptr<DinossaurFossilManager> DinossaurFossilManager::Instance()
{
    if (auto existing = GameServices::GetService<DinossaurFossilManager>())
        return existing;
    auto made = std::make_shared<DinossaurFossilManager>();
    GameServices::RegisterService<DinossaurFossilManager>(made);
    return made;
}

DinossaurFossilManager::~DinossaurFossilManager()
{
    // The language callback captures this manager's raw pointer, so it has to be removed before
    // the manager goes. The weak pointer yields null when the language service was destroyed
    // first, and then there is nothing to unsubscribe from; 0 means no subscription was made.
    if (auto language = localization.lock(); language && languageSubscription != 0)
        language->RemoveOnLanguageChange(languageSubscription);
}

void DinossaurFossilManager::Initialize(std::shared_ptr<InventoryService> inventory,
                                        std::shared_ptr<DinosaurConfigCache> cache)
{
    // Tested here as well as in the other overload, so that a repeated call does not replace
    // configCache. The flag must not be set here, or the overload called below would return at
    // once.
    if (isInitialized)
        return;
    configCache = std::move(cache);
    // A null cache gives an empty list, and the overload still marks the manager initialized, so
    // the catalogue then stays empty for good.
    Initialize(std::move(inventory),
               configCache ? configCache->GetConfigsEnumerable() : std::vector<std::shared_ptr<DinossaurConfig>>{});
}

// Works in a fixed order: admit configurations, restore balance entries if some are missing,
// prepare the bones, check the digsites, then fetch the names. Each step reads the maps the
// earlier ones completed.
void DinossaurFossilManager::Initialize(std::shared_ptr<InventoryService> inventory,
                                        std::vector<std::shared_ptr<DinossaurConfig>> configs)
{
    if (isInitialized)
        return;
    inventoryService = std::move(inventory);
    {
        const auto& balance = GameBalanceManager::DinossaurBalanceData();
        std::vector<std::shared_ptr<DinossaurConfig>> missing;
        for (const auto& config : configs)
        {
            if (!config)
                continue;
            // Configurations without a record are collected instead of rejected at once, so the
            // shipped entries are restored at most once, after the whole list has been looked at.
            if (!balance.contains(config->dinossaurName))
            {
                missing.push_back(config);
                continue;
            }
            dinoDict[config->id] = config;
            dinoDictByName[config->dinossaurName] = config;
        }
        if (!missing.empty())
        {
            // A remote array that leaves dinosaurs out: the shipped entries come back first.
            GameBalanceManager::ReturnToDefaultDinosaursRemoteConfig();
            // The balance data is fetched again because the restore above may have changed it;
            // only a name still absent now is logged and dropped.
            const auto& restored = GameBalanceManager::DinossaurBalanceData();
            for (const auto& config : missing)
            {
                if (restored.contains(config->dinossaurName))
                {
                    dinoDict[config->id] = config;
                    dinoDictByName[config->dinossaurName] = config;
                    continue;
                }
                engine::Log::Error("[DinossaurFossilManager] The dinosaur \"" + config->dinossaurName + "\" (id " +
                                       std::to_string(config->id) +
                                       ") has no balance record; it is left out of the catalogue",
                                   Channel);
            }
        }
        // Runs after both admission passes, so restored dinosaurs are prepared too and rejected
        // ones are not touched. A bone without a layout only causes a warning; its dinosaur stays
        // in the catalogue.
        for (const auto& [id, config] : dinoDict)
        {
            config->Init();
            for (const auto& bone : config->fossilConfigs)
                if (!config->LayoutOf(bone.name))
                    engine::Log::Warning("[DinossaurFossilManager] The bone \"" + bone.name + "\" of " +
                                             config->dinossaurName + " has no place in its skeleton layout",
                                         Channel);
        }
    }
    // Checked only once dinoDictByName is final, otherwise a dinosaur admitted after the restore
    // would be reported as unknown.
    const auto& digsites = GameBalanceManager::Digsites();
    for (size_t index = 0; index < digsites.size(); ++index)
        for (const auto& name : digsites[index].dinosaurs)
            if (!dinoDictByName.contains(name))
                engine::Log::Error("[DinossaurFossilManager] The digsite " + std::to_string(index) +
                                       " names the dinosaur \"" + name +
                                       "\", which the catalogue does not have; that digsite goes without it",
                                   Channel);

    if (auto language = GameServices::GetService<ILocalization>())
    {
        localization = language;
        languageSubscription = language->AddOnLanguageChange([this] { UpdateDinoNameLocalizations(); });
    }
    // Called directly because the subscription reacts only to later changes, and because the names
    // must be filled even when no language service is registered.
    UpdateDinoNameLocalizations();
    isInitialized = true;
}

// Needs both services. If either is absent the manager stays uninitialized, so the next
// GetAllDinos tries again instead of settling on an empty catalogue.
void DinossaurFossilManager::InitializeFromServices()
{
    if (isInitialized)
        return;
    auto inventory = GameServices::GetService<InventoryService>();
    auto cache = GameServices::GetService<DinosaurConfigCache>();
    if (inventory && cache)
        Initialize(std::move(inventory), std::move(cache));
}

// Rebuilds every name from scratch. A dinosaur whose key has no text, or all of them when the
// language service is gone, shows its balance name instead.
void DinossaurFossilManager::UpdateDinoNameLocalizations()
{
    dinoIdToLocalizedNameDict.clear();
    auto language = localization.lock();
    for (const auto& [id, config] : dinoDict)
    {
        std::optional<std::string> text = language ? language->Get(config->nameString) : std::nullopt;
        dinoIdToLocalizedNameDict[id] = text ? *text : config->dinossaurName;
    }
}

// Not const, unlike the other lookups, because it may initialize the manager first. The id order
// comes from dinoDict being a std::map.
std::vector<std::shared_ptr<DinossaurConfig>> DinossaurFossilManager::GetAllDinos()
{
    InitializeFromServices();
    std::vector<std::shared_ptr<DinossaurConfig>> all;
    all.reserve(dinoDict.size());
    for (const auto& [id, config] : dinoDict)
        all.push_back(config);
    return all;
}

std::shared_ptr<DinossaurConfig> DinossaurFossilManager::FindDino(int32_t id) const
{
    auto found = dinoDict.find(id);
    return found == dinoDict.end() ? nullptr : found->second;
}

std::shared_ptr<DinossaurConfig> DinossaurFossilManager::FindDino(std::string_view name) const
{
    auto found = dinoDictByName.find(name);
    return found == dinoDictByName.end() ? nullptr : found->second;
}

std::shared_ptr<DinossaurConfig> DinossaurFossilManager::GetDino(int32_t id) const
{
    auto config = FindDino(id);
    if (!config)
        engine::Log::Error("[DinossaurFossilManager] No dinosaur with the id " + std::to_string(id), Channel);
    return config;
}

std::shared_ptr<DinossaurConfig> DinossaurFossilManager::GetDino(std::string_view name) const
{
    auto config = FindDino(name);
    if (!config)
        engine::Log::Error("[DinossaurFossilManager] No dinosaur named " + std::string(name), Channel);
    return config;
}

std::vector<std::shared_ptr<DinossaurConfig>> DinossaurFossilManager::GetAllRevealedDinoConfigs() const
{
    std::vector<std::shared_ptr<DinossaurConfig>> revealed;
    if (!inventoryService)
        return revealed;
    for (const auto& [id, config] : dinoDict)
        if (inventoryService->HasDinoUnlocked(id))
            revealed.push_back(config);
    return revealed;
}

// An unknown id gives an empty string and no log.
std::string DinossaurFossilManager::GetLocalizedDinoName(int32_t id) const
{
    auto found = dinoIdToLocalizedNameDict.find(id);
    return found == dinoIdToLocalizedNameDict.end() ? std::string() : found->second;
}

// Slot i of the result belongs to fossilConfigs[i]. The filter decides which fossils count, such
// as revealed ones only; without an inventory every slot stays at -1.
template <class Keep>
std::vector<int> DinossaurFossilManager::BestPerBone(const DinossaurConfig& config, Keep keep) const
{
    std::vector<int> best(config.fossilConfigs.size(), -1);
    if (inventoryService)
        inventoryService->ForEachFossil(config.id,
                                        [&](const FossilData& fossil)
                                        {
                                            if (keep(fossil))
                                                Raise(best, config, fossil);
                                        });
    return best;
}

int DinossaurFossilManager::GetDinoFossilTotal(int32_t id) const
{
    auto config = FindDino(id);
    return config ? config->NumberOfBones() : 0;
}

bool DinossaurFossilManager::IsDinossaurComplete(int32_t id) const
{
    int revealed = 0;
    return IsDinossaurComplete(id, revealed);
}

// The out parameter is reset first, so it is 0 for an unknown dinosaur. With 10 bones and revealed
// fossils for 8 of them, two of those for the same bone, revealedBones is 8 if all 8 bones are
// distinct, and the result is false.
bool DinossaurFossilManager::IsDinossaurComplete(int32_t id, int& revealedBones) const
{
    revealedBones = 0;
    auto config = FindDino(id);
    if (!config)
        return false;
    auto best = BestPerBone(*config, [](const FossilData& f) { return f.Revealed(); });
    revealedBones = CountAtLeast(best, 0);
    return revealedBones == config->NumberOfBones();
}

// The filter accepts everything, so a fossil still in the lab already fills its bone here, while
// IsDinossaurComplete waits for it to be revealed.
int DinossaurFossilManager::GetMissingFossilCount(const DinossaurConfig& config) const
{
    auto best = BestPerBone(config, [](const FossilData&) { return true; });
    return std::max(0, config.NumberOfBones() - CountAtLeast(best, 0));
}

// An unknown dinosaur gives 0, the same answer as one with nothing missing; a caller that must
// tell them apart checks FindDino first.
int DinossaurFossilManager::GetMissingRarityFossilCount(int32_t id, FossilRarity rarity, bool revealedOnly) const
{
    auto config = FindDino(id);
    return config ? GetMissingRarityFossilCount(*config, rarity, revealedOnly) : 0;
}

int DinossaurFossilManager::GetMissingRarityFossilCount(const DinossaurConfig& config, FossilRarity rarity,
                                                        bool revealedOnly) const
{
    // A bone held at a lower rarity counts as missing too: with 5 bones, 3 at POOR and 2 at
    // SUPERB, asking for AVERAGE gives 3.
    auto best = BestPerBone(config, [revealedOnly](const FossilData& f) { return !revealedOnly || f.Revealed(); });
    return std::max(0, config.NumberOfBones() - CountAtLeast(best, static_cast<int>(rarity)));
}

int DinossaurFossilManager::GetUnrevealedFossilCount() const
{
    return inventoryService ? inventoryService->GetOwnedFossilsCount(false, true) : 0;
}

FossilRarity DinossaurFossilManager::GetDinossaurRarity(const DinossaurConfig& config, FossilList extraBox) const
{
    auto best = BestPerBone(config, [](const FossilData& f) { return f.Revealed(); });
    // Box fossils are merged whether or not they are revealed, and null entries are skipped.
    for (const auto& fossil : extraBox)
        if (fossil)
            Raise(best, config, *fossil);
    // The test for an empty vector also protects the dereference below, since min_element on an
    // empty range returns its end.
    if (best.empty() || CountAtLeast(best, 0) < config.NumberOfBones())
        return FossilRarity::NONE;
    // The weakest bone decides: bones at SUPERB, AVERAGE and SUPERB make the dinosaur AVERAGE.
    // This relies on better rarities having larger enum values.
    return static_cast<FossilRarity>(*std::min_element(best.begin(), best.end()));
}

FossilRarity DinossaurFossilManager::GetDinossaurRarity(std::string_view name) const
{
    auto config = FindDino(name);
    return config ? GetDinossaurRarity(*config) : FossilRarity::NONE;
}

FossilRarity DinossaurFossilManager::GetDinossaurRarity(int32_t id) const
{
    auto config = FindDino(id);
    return config ? GetDinossaurRarity(*config) : FossilRarity::NONE;
}

// An unknown dinosaur is never complete, so it comes out as INCOMPLETE. PERFECT needs every bone
// at SUPERB.
ExpeditionFossilState DinossaurFossilManager::GetFossilState(int32_t id) const
{
    if (!IsDinossaurComplete(id))
        return ExpeditionFossilState::INCOMPLETE;
    return GetDinossaurRarity(id) == FossilRarity::SUPERB ? ExpeditionFossilState::PERFECT
                                                          : ExpeditionFossilState::COMPLETE;
}

// Compares the fossil with the revealed fossils of the same bone. The checks go from the broadest
// novelty to the narrowest: dinosaur not unlocked, bone not owned, better rarity, and what remains
// is a repeat. With an AVERAGE one owned, a SUPERB fossil is BETTER_FOSSIL and another AVERAGE one
// is REPEATED_FOSSIL.
ResearchFossilStatus DinossaurFossilManager::GetFossilStatus(const FossilData& fossil) const
{
    if (!inventoryService || !inventoryService->HasDinoUnlocked(fossil.DinosaurId()))
        return ResearchFossilStatus::NEW_DINO;
    int owned = -1;
    int count = 0;
    inventoryService->ForEachFossil(fossil.DinosaurId(),
                                    [&](const FossilData& other)
                                    {
                                        // The fossil itself never counts, also read through a copy of its row.
                                        const bool itself = &other == &fossil ||
                                                            (fossil.UniqueCollectableId() >= 0 &&
                                                             other.UniqueCollectableId() == fossil.UniqueCollectableId() &&
                                                             other.BoxId() == fossil.BoxId() &&
                                                             other.Rarity() == fossil.Rarity());
                                        // Leaving out the fossil itself gives the same comparison
                                        // before and after it is revealed; otherwise a fossil just
                                        // revealed would find its own rarity and look repeated.
                                        if (itself || !other.Revealed() || other.Fossil() != fossil.Fossil())
                                            return;
                                        owned = std::max(owned, static_cast<int>(other.Rarity()));
                                        ++count;
                                    });
    if (owned < 0)
        return ResearchFossilStatus::NEW_FOSSIL;
    if (owned < static_cast<int>(fossil.Rarity()))
    {
        engine::Log::Info("Current rarity: " + std::string(Inventory::ToString(static_cast<FossilRarity>(owned))) +
                              " new Rarity  " + std::string(Inventory::ToString(fossil.Rarity())) + " Fossil Count " +
                              std::to_string(count),
                          Channel);
        return ResearchFossilStatus::BETTER_FOSSIL;
    }
    return ResearchFossilStatus::REPEATED_FOSSIL;
}

// A better rarity counts as new as well, not only a new bone or dinosaur.
bool DinossaurFossilManager::IsNewFossil(const FossilData& fossil) const
{
    ResearchFossilStatus status = GetFossilStatus(fossil);
    if (status == ResearchFossilStatus::ERROR)
        throw std::logic_error("Invalid FossilData status: ERROR");
    return status != ResearchFossilStatus::REPEATED_FOSSIL;
}

bool DinossaurFossilManager::WillCompleteDino(int32_t id, FossilList extraFossils) const
{
    auto config = FindDino(id);
    if (!config)
        return false;
    auto best = BestPerBone(*config, [](const FossilData& f) { return f.Revealed(); });
    // The count before the merge tells completing apart from being complete. With 10 bones and 8
    // revealed, a box holding the 2 others moves the count from 8 to 10 and gives true; with all
    // 10 revealed already, it stays at 10 and gives false.
    const int before = CountAtLeast(best, 0);
    for (const auto& fossil : extraFossils)
        if (fossil)
            Raise(best, *config, *fossil);
    const int after = CountAtLeast(best, 0);
    return after != before && after == config->NumberOfBones();
}

// The unlock state is read at the time of the call, so this must run before the dinosaur is
// unlocked; afterwards it does nothing.
void DinossaurFossilManager::TryAddToMuseumInventory(int32_t id, const std::string& name)
{
    if (inventoryService && inventoryService->HasDinoUnlocked(id))
        return;
    AddToMuseumInventory(name);
}

void DinossaurFossilManager::AddToMuseumInventory(const std::string& name)
{
    engine::PlayerPrefs::SetInt("Dinopedia" + name, 1);
    // Without a registered museum service the object goes straight into the museum save data, so
    // the grant is recorded either way.
    if (auto museum = GameServices::GetService<IMuseumInventory>())
        museum->AddToInventory(name);
    else
        SaveManager::museumInventorySaveData.AddObject(name);
}

void DinossaurFossilManager::UpdateExpeditionFossil(int32_t id, int32_t expeditionId)
{
    SaveManager::expeditionSaveData.UpdateExpeditionFossil(id, expeditionId);
}

// Without an inventory, or while the dinosaur is locked, no event is raised.
void DinossaurFossilManager::UpdateDinossaurSlots(int32_t id, const std::string& name)
{
    if (inventoryService && inventoryService->HasDinoUnlocked(id))
        OnDinossaurSlotsUpdate.Invoke(id, name);
}

bool DinossaurFossilManager::TryGetRevealedDinoNamesInDigsite(int32_t expeditionId,
                                                              std::vector<std::string>& names) const
{
    // Cleared before any early return, so a false result always leaves the list empty and never
    // with a caller's older names.
    names.clear();
    auto digsite = GameBalanceManager::GetDigsite(expeditionId);
    if (!digsite || !inventoryService)
        return false;
    for (const auto& name : digsite->dinosaurs)
    {
        auto config = FindDino(name);
        if (!config || !inventoryService->HasDinoUnlocked(config->id))
            continue;
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return !names.empty();
}

// Locked dinosaurs are included, and a name the digsite lists twice gives its configuration twice,
// unlike TryGetRevealedDinoNamesInDigsite.
std::vector<std::shared_ptr<DinossaurConfig>> DinossaurFossilManager::GetDinosInDigsite(int32_t expeditionId) const
{
    std::vector<std::shared_ptr<DinossaurConfig>> configs;
    auto digsite = GameBalanceManager::GetDigsite(expeditionId);
    if (!digsite)
        return configs;
    for (const auto& name : digsite->dinosaurs)
        if (auto config = FindDino(name))
            configs.push_back(config);
    return configs;
}

} // namespace Cretavale::Catalogue
