#pragma once

#include "collection/inventory/CollectableTypes.h"
#include "collection/research/DnaResearchAnalytics.h"
#include "collection/research/DnaResearchConfig.h"
#include "collection/research/DnaResearchSave.h"
#include "collection/research/ResearchSeams.h"
#include "economy/game-credits/CreditAmount.h"
#include "engine/async/Life.h"
#include "engine/core/Event.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QuillGames
{
class IRemoteConfig;
}

namespace Cretavale::Upgrades
{
class DinoUpgradeService;
}

namespace Cretavale::Research
{

// Each dinosaur's DNA meter and research timeline. DNA is a progress meter, never spent: a step is reached when
// the total is at or above its cumulative threshold, and a reached step whose predecessor is acquired can be
// bought (the caller spends the price, then PurchaseUpgrade acquires the upgrade). The meter stops at the last
// step's threshold. Everything waits for the player's level to reach the "DnaResearch" unlock (IPlayerLevels).
//
// The timelines are "DnaResearch", read once; steps whose upgrade the dinosaur does not define (or whose pose or
// skin is missing) are dropped at construction together with their requirement, so later thresholds shrink. A
// dinosaur's step list is built the first time it is asked for: the steps already acquired first, then the
// rest, each in timeline order; it stays for the run. Requirements belong to positions of that list.
// Registered under its own type by the start. Main thread only.
class DnaResearchService
{
public:
    static constexpr const char* FeatureId = "DnaResearch";
    static constexpr const char* QuestProgressEventAddress = "QuestsProgressEvents/DnaAcquireProgressEvent";

    enum class ReachStatus : int32_t
    {
        NOT_REACHED = 0,
        REACHED = 1,
    };
    enum class AcquisitionStatus : int32_t
    {
        LOCKED = 0,
        ACQUIRABLE = 1,
        ACQUIRED = 2,
    };

    // Loads the DNA table, reads "DnaResearch" (the registered remote config unless given) and takes the upgrade
    // service given or registered (std::logic_error when there is none). `levels` as for the constructor.
    static engine::Task<std::shared_ptr<DnaResearchService>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
           std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig = nullptr,
           std::shared_ptr<Upgrades::DinoUpgradeService> upgrades = nullptr,
           std::shared_ptr<const IPlayerLevels> levels = nullptr);
    // `levels` null: the registered IPlayerLevels at each call (the start gives the progression's).
    DnaResearchService(DnaResearchConfig config, std::shared_ptr<DnaResearchSave> save,
                       std::shared_ptr<Upgrades::DinoUpgradeService> upgrades,
                       std::shared_ptr<const IPlayerLevels> levels = nullptr);

    engine::Task<void> Initialized() const { return engine::CompletedTask(); }

    bool IsDnaResearchEnabled() const;
    int GetDnaResearchActivationLevel() const;

    int GetCurrentDna(int32_t dinoId) const;
    // The last step's threshold; 0 for a dinosaur without steps.
    int GetMaxDna(int32_t dinoId) const;
    bool HasMaxDna(int32_t dinoId) const;
    bool DnaAmountWillMaxOutResearch(int32_t dinoId, int givenDnaAmount) const;
    // DNA for one fossil of a quality (POOR, AVERAGE, SUPERB: 1 to 3 stars), new or repeated; 0 for another.
    int GetDnaValue(Inventory::FossilRarity fossilQuality, bool isNewFossil) const;

    // Nothing at the maximum, before the feature's level, or for an amount below 1. A gain that reaches the
    // maximum stops there. Raises the quest progress event once, OnDnaAmountChanged, and "research_unlocked"
    // for every threshold crossed.
    void AddDna(int32_t dinoId, int amount);
    // Stores the value held within 0 and the maximum; raises OnDnaAmountChanged and "research_unlocked" for the
    // thresholds crossed upwards.
    void SetDna(int32_t dinoId, int value);

    // The dinosaur's ordered step list (the cached list itself; empty without a timeline).
    const std::vector<std::string>& GetSortedUpgradeList(int32_t dinoId) const;
    const std::vector<std::string>& GetAllUpgradeIds(int32_t dinoId) const { return GetSortedUpgradeList(dinoId); }
    // The step's cumulative threshold. A step not in the list throws std::invalid_argument
    // ("There is no upgrade '<id>' for DinoId <id>", parameter "upgradeId"); so do its reach status, its
    // acquisition status unless it is acquired, and a progress naming it.
    int GetDnaNeeded(int32_t dinoId, const std::string& upgradeId) const;
    // The price of the step's position; nothing for a step not in the list.
    std::optional<CreditAmount> GetPurchaseCost(int32_t dinoId, const std::string& upgradeId) const;
    // 1-based position in the list; 0 when absent.
    int GetUpgradeLevel(int32_t dinoId, const std::string& upgradeId) const;
    ReachStatus GetUpgradeReachStatus(int32_t dinoId, const std::string& upgradeId) const;
    AcquisitionStatus GetUpgradeAcquisitionStatus(int32_t dinoId, const std::string& upgradeId) const;
    // True for the first step; else whether the step before it is acquired.
    bool IsPreviousUpgradeAcquired(int32_t dinoId, const std::string& upgradeId) const;
    // Nothing for the first step or an id not in the list.
    std::optional<std::string> GetPreviousUpgrade(int32_t dinoId, const std::string& upgradeId) const;
    bool HasAnyAcquirableUpgrades(int32_t dinoId) const;
    // The last step, scanning from the end, that is reached / acquired; nothing when none is.
    std::optional<std::string> GetLastReachedUpgradeId(int32_t dinoId) const;
    std::optional<std::string> GetLastAcquiredUpgradeId(int32_t dinoId) const;
    // The first step in order not reached / not acquired: true with it. When every step is, false with the last
    // step (nothing for an empty list), which screens show as the final icon.
    bool TryGetNextNotReachedUpgradeId(int32_t dinoId, std::optional<std::string>& upgradeId) const;
    bool TryGetNextNotAcquiredUpgradeId(int32_t dinoId, std::optional<std::string>& upgradeId) const;
    // How far the total (plus a preview of DNA about to come) has gone from the last step's threshold (0 without
    // one) to the next's, held within 0 and 1: 1 without a next step, and for two steps with the same threshold
    // once it is reached.
    float GetProgressBetweenUpgrades(int32_t dinoId, const std::optional<std::string>& lastUpgradeId,
                                     const std::optional<std::string>& nextUpgradeId, int dnaPreviewToGain) const;
    float GetProgressFromLastReachedToNextNotReached(int32_t dinoId, int dnaPreviewToGain) const;
    float GetProgressFromLastAcquiredToNextNotAcquired(int32_t dinoId, int dnaPreviewToGain) const;

    // Acquires the upgrade and sends "research_bought". The caller has checked the status and spent the price.
    // A step already acquired is not bought again: false, nothing sent.
    bool PurchaseUpgrade(int32_t dinoId, const std::string& upgradeId);

    // After every change of any dinosaur's DNA.
    engine::Event<> OnDnaAmountChanged;

    const DnaResearchAnalytics& Analytics() const { return analytics_; }
    const DnaResearchConfig& Config() const { return config_; }
    // The dinosaur's balance name, as analytics names it ("" when the catalogue has none).
    std::string DinoName(int32_t dinoId) const;

    const engine::LifePtr& Life() const { return life_.Life(); }

private:
    struct Timeline
    {
        std::vector<std::string> steps;
        std::vector<int> thresholds;                    // cumulative, per position
        std::vector<DnaUnlockRequirementsConfig> costs; // per position
    };

    void PruneTimelines();
    const Timeline& TimelineOf(int32_t dinoId) const;
    // The step's position, or -1.
    int PositionOf(const Timeline& timeline, const std::string& upgradeId) const;
    bool IsAcquired(int32_t dinoId, const std::string& upgradeId) const;
    void ReportNewlyReached(int32_t dinoId, int from, int to) const;
    std::shared_ptr<const IPlayerLevels> Levels() const;
    void RaiseQuestProgress() const;

    DnaResearchConfig config_;
    std::shared_ptr<DnaResearchSave> save_;
    std::shared_ptr<Upgrades::DinoUpgradeService> upgrades_;
    std::shared_ptr<const IPlayerLevels> levels_;
    mutable std::map<int32_t, Timeline> timelines_;
    DnaResearchAnalytics analytics_;
    engine::LifeOwner life_;
};

} // namespace Cretavale::Research
