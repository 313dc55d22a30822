#pragma once

#include "collection/catalogue/DinosaurConfigCache.h"
#include "collection/catalogue/DinossaurConfig.h"
#include "engine/core/Event.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Cretavale::Inventory
{
class InventoryService;
}

namespace QuillGames::TolmarLocalization
{
class ILocalization;
}

namespace Cretavale::Catalogue
{

// What a digsite card shows for a dinosaur.
enum class ExpeditionFossilState : int32_t
{
    UNKNOWN = 0,
    INCOMPLETE = 1,
    COMPLETE = 2,
    PERFECT = 3,
};

// What an analysed fossil means for its dinosaur.
enum class ResearchFossilStatus : int32_t
{
    NEW_DINO = 0,
    NEW_FOSSIL = 1,
    BETTER_FOSSIL = 2,
    REPEATED_FOSSIL = 3,
    ERROR = 4,
};

using FossilList = std::span<const std::shared_ptr<FossilData>>;

// The catalogue of dinosaurs and every question about a skeleton, answered from the inventory at the time of the
// call. One per run: Instance() finds it among the services, or makes and registers it. Main thread only.
//
// Skeleton questions count bones, not records: each bone of the dinosaur counts once, at the best rarity among
// the fossils asked about, and fossils of bones the dinosaur does not list do not count.
class DinossaurFossilManager
{
public:
    static inline const std::map<FossilRarity, int> RarityToStars = {
        {FossilRarity::NONE, 0}, {FossilRarity::POOR, 1}, {FossilRarity::AVERAGE, 2}, {FossilRarity::SUPERB, 3}};

    static std::shared_ptr<DinossaurFossilManager> Instance();

    DinossaurFossilManager() = default;
    ~DinossaurFossilManager();
    DinossaurFossilManager(const DinossaurFossilManager&) = delete;
    DinossaurFossilManager& operator=(const DinossaurFossilManager&) = delete;

    // Once: the catalogue from every configuration of the cache (a later one with the same id or name replaces
    // the earlier). A configuration without a balance record, and a digsite naming a dinosaur the catalogue does
    // not have, are logged once here and left out.
    void Initialize(std::shared_ptr<Inventory::InventoryService> inventoryService,
                    std::shared_ptr<DinosaurConfigCache> dinosaurConfigCache);
    // The same from configurations given (tools and tests).
    void Initialize(std::shared_ptr<Inventory::InventoryService> inventoryService,
                    std::vector<std::shared_ptr<DinossaurConfig>> configs);
    bool IsInitialized() const { return isInitialized; }

    // The display names in the current language; also on every change of language.
    void UpdateDinoNameLocalizations();

    // In catalogue (id) order; initializes from the registered services first when not done yet.
    std::vector<std::shared_ptr<DinossaurConfig>> GetAllDinos();
    // Null, with an error log, for a dinosaur the catalogue does not have.
    std::shared_ptr<DinossaurConfig> GetDino(int32_t id) const;
    std::shared_ptr<DinossaurConfig> GetDino(std::string_view name) const;
    // The same without the log.
    std::shared_ptr<DinossaurConfig> FindDino(int32_t id) const;
    std::shared_ptr<DinossaurConfig> FindDino(std::string_view name) const;
    std::vector<std::shared_ptr<DinossaurConfig>> GetAllRevealedDinoConfigs() const;
    std::string GetLocalizedDinoName(int32_t id) const;

    int GetDinoFossilTotal(int32_t id) const;
    bool IsDinossaurComplete(int32_t id) const;
    bool IsDinossaurComplete(int32_t id, int& revealedBones) const;
    // Bones with no fossil at all, in the lab or revealed.
    int GetMissingFossilCount(const DinossaurConfig& config) const;
    // Bones without a fossil (revealed only when asked) of at least that rarity.
    int GetMissingRarityFossilCount(int32_t id, FossilRarity rarity, bool revealedOnly) const;
    int GetMissingRarityFossilCount(const DinossaurConfig& config, FossilRarity rarity, bool revealedOnly) const;
    // Fossils of every dinosaur still in the lab.
    int GetUnrevealedFossilCount() const;

    // NONE while a bone is missing, else the worst bone's rarity. With a box, each bone counts at the better of
    // the owned fossil and the box's.
    FossilRarity GetDinossaurRarity(const DinossaurConfig& config, FossilList extraBox = {}) const;
    FossilRarity GetDinossaurRarity(std::string_view name) const;
    FossilRarity GetDinossaurRarity(int32_t id) const;
    ExpeditionFossilState GetFossilState(int32_t id) const;
    ResearchFossilStatus GetFossilStatus(const FossilData& fossil) const;
    bool IsNewFossil(const FossilData& fossil) const;
    // The extra fossils bring at least one new bone and together with the revealed ones complete the skeleton.
    bool WillCompleteDino(int32_t id, FossilList extraFossils) const;

    // When the dinosaur is not unlocked yet: its catalogue card gets its "new" badge and it goes into the
    // museum stash.
    void TryAddToMuseumInventory(int32_t id, const std::string& name);
    // The same without the check, for a caller that unlocked the dinosaur itself and grants it afterwards (the
    // lab's reveal grants once the revealed box is stored).
    void AddToMuseumInventory(const std::string& name);
    // Records in the older expedition save that the dinosaur was found at the digsite.
    void UpdateExpeditionFossil(int32_t id, int32_t expeditionId);
    // When the dinosaur is unlocked: raises OnDinossaurSlotsUpdate, on which the museum's objects of that
    // dinosaur refresh.
    void UpdateDinossaurSlots(int32_t id, const std::string& name);
    // The digsite's dinosaurs that are unlocked, in the digsite's order without repeats; true when any.
    bool TryGetRevealedDinoNamesInDigsite(int32_t expeditionId, std::vector<std::string>& names) const;
    // The digsite's dinosaurs the catalogue has, in the digsite's order.
    std::vector<std::shared_ptr<DinossaurConfig>> GetDinosInDigsite(int32_t expeditionId) const;

    const std::shared_ptr<Inventory::InventoryService>& Inventory() const { return inventoryService; }

    // Dinosaur id and balance name of a dinosaur whose museum objects must refresh.
    engine::Event<int32_t, const std::string&> OnDinossaurSlotsUpdate;

private:
    // The best rarity per bone of the config (-1: no fossil), from the inventory's fossils passing `keep`.
    template <class Keep> std::vector<int> BestPerBone(const DinossaurConfig& config, Keep keep) const;
    void InitializeFromServices();

    std::map<int32_t, std::shared_ptr<DinossaurConfig>> dinoDict;
    std::map<std::string, std::shared_ptr<DinossaurConfig>, std::less<>> dinoDictByName;
    std::map<int32_t, std::string> dinoIdToLocalizedNameDict;
    std::shared_ptr<Inventory::InventoryService> inventoryService;
    std::shared_ptr<DinosaurConfigCache> configCache;
    std::weak_ptr<QuillGames::TolmarLocalization::ILocalization> localization;
    uint64_t languageSubscription = 0;
    bool isInitialized = false;
};

} // namespace Cretavale::Catalogue
