#pragma once

#include "collection/catalogue/DinoIncomeSources.h"
#include "collection/catalogue/DinossaurConfig.h"
#include "collection/upgrades/DinoUpgradeSave.h"
#include "engine/async/Life.h"
#include "engine/core/Event.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine::ui
{
struct Sprite;
}

namespace Cretavale::Upgrades
{

using Catalogue::DinoUpgradeConfig;
using Catalogue::UpgradeType;

// The dinosaur definition of an id, or null.
using DinoConfigLookup = std::function<std::shared_ptr<const Catalogue::DinossaurConfig>(int32_t dinoId)>;

// The registered DinosaurConfigCache's definitions, looked up at each call.
DinoConfigLookup RegisteredDinoConfigs();

// Which upgrades each dinosaur has acquired (table DinoUpgradeDao), what they are (their definitions in the
// dinosaur's configuration) and the notice of a new one, on which the pedestals, the cosmetics and the research
// alert hang. Acquisitions are permanent. Registered under its own type and under Catalogue::IDinoUpgradeService
// by the start. Main thread only.
class DinoUpgradeService final : public Catalogue::IDinoUpgradeService
{
public:
    static engine::Task<std::shared_ptr<DinoUpgradeService>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider, DinoConfigLookup configs = {});
    // No lookup: the registered configuration cache.
    explicit DinoUpgradeService(std::shared_ptr<DinoUpgradeSave> save, DinoConfigLookup configs = {});

    engine::Task<void> Initialized() const { return engine::CompletedTask(); }

    // Appends a row and raises OnUpgradeAcquired(upgradeId, dinoId). An upgrade the dinosaur already has is not
    // acquired again (no second row, no second notice): false, with a warning.
    bool AcquireUpgrade(int32_t dinoId, const std::string& upgradeId);
    bool IsUpgradeAcquired(int32_t dinoId, const std::string& upgradeId) const;
    // The dinosaur's ids in acquisition order, as a new list.
    std::vector<std::string> GetAllAcquiredUpgrades(int32_t dinoId) const;
    // The same, keeping the ids whose definition is of that kind (an id without a definition is left out).
    std::vector<std::string> GetAllAcquiredUpgradesByType(int32_t dinoId, UpgradeType type) const override;

    // The first definition of the dinosaur with that id; null with the error "Asked for a DinoUpgradeConfig that
    // doesn't exist for <dinosaur>" when there is none.
    std::shared_ptr<const DinoUpgradeConfig> GetUpgradeConfig(int32_t dinoId, const std::string& upgradeId) const;
    // Nothing for an id without a definition.
    std::optional<UpgradeType> GetUpgradeType(int32_t dinoId, const std::string& upgradeId) const;
    std::string GetNameLocaleKey(int32_t dinoId, const std::string& upgradeId) const;
    std::string GetDescriptionLocaleKey(int32_t dinoId, const std::string& upgradeId) const;
    // The research timeline's icon; null (logged once) when its image is not there.
    std::shared_ptr<engine::ui::Sprite> GetIconSprite(int32_t dinoId, const std::string& upgradeId) const;
    // The preview image of a pedestal, pose or skin upgrade that has one; else null.
    std::shared_ptr<engine::ui::Sprite> GetUpgradePreviewImage(int32_t dinoId, const std::string& upgradeId) const;
    // Every upgrade id of the dinosaur's definition, in definition order.
    std::vector<std::string> GetAllUpgradeIds(int32_t dinoId) const;

    // The dinosaur's definition; null when the catalogue has none.
    std::shared_ptr<const Catalogue::DinossaurConfig> GetDinoConfig(int32_t dinoId) const;

    // (upgrade id, dinosaur id), after the row is stored in memory.
    engine::Event<const std::string&, int32_t> OnUpgradeAcquired;

    const engine::LifePtr& Life() const { return life_.Life(); }

private:
    std::shared_ptr<engine::ui::Sprite> LoadImage(const std::string& path, const std::string& fileName) const;

    std::shared_ptr<DinoUpgradeSave> save_;
    DinoConfigLookup configs_;
    mutable std::map<std::string, std::shared_ptr<engine::ui::Sprite>> images_;
    // Stored ids without a definition already reported: once per dinosaur and id, not at every income query.
    mutable std::set<std::pair<int32_t, std::string>> reportedMissing_;
    engine::LifeOwner life_;
};

} // namespace Cretavale::Upgrades
