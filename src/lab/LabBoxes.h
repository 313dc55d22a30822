#pragma once

#include "collection/inventory/CollectableData.h"
#include "engine/async/Task.h"
#include "lab/LabBoxDao.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Cretavale::Inventory
{
class InventoryService;
}

namespace Cretavale::Lab
{

class IAmberRewardSummary;
class LabBoxService;
class LabService;

enum class LabBoxKind
{
    Fossil,
    Amber,
    CollectionItem,
};

// A box of finds in the lab: the unit scientists analyse for a fixed time and the player reveals. Every persistent
// fact of the box is its row; the finds stay in the inventory, each carrying the box's id, and a stored box gets
// them back from there. Boxes belong to LabBoxService (made by the kinds' Create, which register them there).
// Main thread only.
class LabBoxBase : public std::enable_shared_from_this<LabBoxBase>
{
public:
    virtual ~LabBoxBase() = default;
    LabBoxBase(const LabBoxBase&) = delete;
    LabBoxBase& operator=(const LabBoxBase&) = delete;

    virtual LabBoxKind Kind() const = 0;

    int32_t Id() const { return dao_.Id; }
    int32_t AnalysisDurationInSeconds() const { return dao_.AnalysisDurationInSeconds; }
    int64_t StartAnalysisTimeTicks() const { return dao_.StartAnalysisTimeTicks; }
    CollectableAnalysisState AnalysisState() const { return dao_.AnalysisState; }
    int32_t OriginalExpeditionId() const { return dao_.OriginalExpeditionId; }
    bool WaitingToAnalysis() const { return AnalysisState() == CollectableAnalysisState::WAITING; }
    bool InAnalysis() const { return AnalysisState() == CollectableAnalysisState::IN_ANALYSIS; }
    bool FinishedAnalysis() const { return AnalysisState() == CollectableAnalysisState::FINISHED_ANALYSIS; }
    // Only in memory, once the box has been revealed and deleted.
    bool Revealed() const { return AnalysisState() == CollectableAnalysisState::REVEALED; }
    const LabBoxDao& Dao() const { return dao_; }

    void Save();
    // Writes the duration unless -1, the start unless -1, the state unless NONE; saves; then, when the box is now
    // finished, CompleteAnalysis. Every state change of the lab goes through here.
    void UpdateStatuses(int32_t analysisDuration, int64_t startAnalysisTime, CollectableAnalysisState state);
    // Out of the lab and out of the table.
    void DeleteBox();

    // Hard currency to finish now: 0 until the tutorial's first dinosaur is complete; otherwise the kind's price
    // per second times the time left (the whole duration while waiting), rounded up, at least 1.
    int GetInstantRevealHcCost();

    // Reveals a finished box that is still in the lab: its finds go into the collection (or are dropped as worse
    // copies) and the box is deleted, in one database transaction; what the reveal grants beyond the finds (a new
    // dinosaur into the museum stash) follows once that is stored. True when the reveal was made and stored; false
    // for a box that cannot be revealed (logged) or when the transaction failed (then nothing is granted, and the
    // box comes back at the next start). A caller with rewards of its own (amber, the reveal's DNA and credits)
    // passes them as `grantsOnceStored`: they run once the reveal is stored, and never for a reveal refused or not
    // stored, so a kill can lose them but never give them twice.
    engine::Task<bool> Reveal(std::function<void()> grantsOnceStored = {});

    // The finds in the box, in the order they were added.
    virtual std::vector<std::shared_ptr<Inventory::CollectableData>> Collectables() const = 0;
    virtual int CollectableCount() const = 0;
    // Hard currency per second of analysis left (remote value "Lab").
    virtual float GetHcCostPerSecond() const { return 0; }
    // Called on every state write that leaves the box finished.
    virtual void CompleteAnalysis() {}
    // The locale key the lab shows as the box's name.
    virtual std::string GroupNameLocaleKey() const = 0;

    LabBoxService& BoxService() const { return *service_; }

protected:
    // A new box: a WAITING row with the next id, saved at once.
    LabBoxBase(LabBoxService& service, int32_t analysisDurationInSeconds, int32_t originalExpeditionId);
    // A stored box with its row.
    LabBoxBase(LabBoxService& service, LabBoxDao row);

    // The finds' part of the reveal, inside its transaction.
    virtual void RevealCollectables() {}
    // What the reveal grants once it is stored.
    virtual void GrantRevealed() {}

    Inventory::InventoryService& InventoryOf() const;
    LabService* Lab() const;

private:
    friend class LabBoxService;

    LabBoxService* service_;
    LabBoxDao dao_;
};

// The fossils of one dinosaur from one visit.
class LabBoxFossil final : public LabBoxBase
{
public:
#if CRETAVALE_DEV_BUILD
    // QA switch: every new fossil box analyses in 5 seconds.
    static inline bool quickLabTimer = false;
#endif
    static constexpr int QuickLabTimerSeconds = 5;

    // A new, empty box for the dinosaur, analysed for the dinosaur's balance time.
    static std::shared_ptr<LabBoxFossil> Create(LabBoxService& service, int32_t dinoId, int32_t originalExpeditionId);
    static std::shared_ptr<LabBoxFossil> Create(LabBoxService& service, int32_t dinoId, int32_t originalExpeditionId,
                                                int32_t analysisDurationInSeconds);
    // A stored box; its fossils are the inventory's unrevealed ones with this box's id.
    static std::shared_ptr<LabBoxFossil> Load(LabBoxService& service, LabBoxDao row);
    // The dinosaur's "labAnalysisTimeInSeconds" (5 with the QA switch).
    static int32_t AnalysisDurationOf(int32_t dinoId);

    LabBoxKind Kind() const override
    {
        return LabBoxKind::Fossil;
    }
    // Appends the fossil and gives it this box's id.
    void AddCollectable(std::shared_ptr<Inventory::FossilData> fossil);
    const std::vector<std::shared_ptr<Inventory::FossilData>>& Fossils() const
    {
        return fossils_;
    }
    int32_t DinoId() const
    {
        return dinoId_;
    }
    const std::string& DinoName() const
    {
        return dinoName_;
    }

    std::vector<std::shared_ptr<Inventory::CollectableData>> Collectables() const override;
    int CollectableCount() const override
    {
        return static_cast<int>(fossils_.size());
    }
    float GetHcCostPerSecond() const override;
    // The dinosaur's name once the player owns a revealed fossil of it, else "LabCollectionNotRevealedLocaleKey".
    std::string GroupNameLocaleKey() const override;

    LabBoxFossil(LabBoxService& service, int32_t dinoId, int32_t duration, int32_t expeditionId);
    LabBoxFossil(LabBoxService& service, LabBoxDao row);

protected:
    void RevealCollectables() override;
    void GrantRevealed() override;

private:
    std::vector<std::shared_ptr<Inventory::FossilData>> fossils_;
    int32_t dinoId_ = -1;
    std::string dinoName_;
    bool newDinosaur_ = false; // set by the reveal: the dinosaur was not unlocked before it
};

// The ambers of one dinosaur from one visit. Their rewards are the amber feature's, applied after the reveal.
class LabBoxAmber final : public LabBoxBase
{
public:
    static constexpr int DEFAULT_ANALYSIS_TIME = 360;

    // A new, empty box analysed for the visit's digsite time of the remote value "Amber".
    static std::shared_ptr<LabBoxAmber> Create(LabBoxService& service, int32_t originalExpeditionId);
    static std::shared_ptr<LabBoxAmber> Create(LabBoxService& service, int32_t originalExpeditionId,
                                               int32_t analysisDurationInSeconds);
    static std::shared_ptr<LabBoxAmber> Load(LabBoxService& service, LabBoxDao row);
    // The digsite's entry of "Amber"; 360 without entries; the first entry, with an error line, for a digsite
    // without one.
    static int32_t AnalysisDurationOf(int32_t expeditionId);

    LabBoxKind Kind() const override { return LabBoxKind::Amber; }
    void AddCollectable(std::shared_ptr<Inventory::AmberData> amber);
    const std::vector<std::shared_ptr<Inventory::AmberData>>& Ambers() const { return ambers_; }
    // The first amber's dinosaur; -1 while empty.
    int32_t DinoId() const;

    std::vector<std::shared_ptr<Inventory::CollectableData>> Collectables() const override;
    int CollectableCount() const override { return static_cast<int>(ambers_.size()); }
    float GetHcCostPerSecond() const override;
    void CompleteAnalysis() override;
    std::string GroupNameLocaleKey() const override;

    // Sends "amber_analyzed" for the rewards the amber feature gave this box, in their order (AmberBoxAnalytics.h).
    void SendAnalyzedAnalyticsEvents(const std::vector<const IAmberRewardSummary*>& rewards) const;
    // The same for the amber service's list of rewards.
    template <class Reward> void SendAnalyzedAnalyticsEvents(const std::vector<std::shared_ptr<Reward>>& rewards) const
    {
        std::vector<const IAmberRewardSummary*> summaries;
        summaries.reserve(rewards.size());
        for (const auto& reward : rewards)
            summaries.push_back(reward.get());
        SendAnalyzedAnalyticsEvents(summaries);
    }

    LabBoxAmber(LabBoxService& service, int32_t duration, int32_t expeditionId);
    LabBoxAmber(LabBoxService& service, LabBoxDao row);

protected:
    void RevealCollectables() override;

private:
    std::vector<std::shared_ptr<Inventory::AmberData>> ambers_;
};

// One collection item.
class LabBoxCollectionItem final : public LabBoxBase
{
public:
    // A new box holding the item (which gets the box's id), analysed for the collections' item time.
    static std::shared_ptr<LabBoxCollectionItem>
    Create(LabBoxService& service, std::shared_ptr<Inventory::CollectionItemData> item, int32_t originalExpeditionId);
    static std::shared_ptr<LabBoxCollectionItem> Create(LabBoxService& service,
                                                        std::shared_ptr<Inventory::CollectionItemData> item,
                                                        int32_t originalExpeditionId,
                                                        int32_t analysisDurationInSeconds);
    static std::shared_ptr<LabBoxCollectionItem> Load(LabBoxService& service, LabBoxDao row);
    // "AnalysisDuration" of the registered collection service (0, with an error line, without one).
    static int32_t AnalysisDuration();

    LabBoxKind Kind() const override { return LabBoxKind::CollectionItem; }
    const std::shared_ptr<Inventory::CollectionItemData>& Collectable() const { return item_; }

    std::vector<std::shared_ptr<Inventory::CollectableData>> Collectables() const override;
    int CollectableCount() const override { return item_ ? 1 : 0; }
    float GetHcCostPerSecond() const override;
    std::string GroupNameLocaleKey() const override;

    LabBoxCollectionItem(LabBoxService& service, std::shared_ptr<Inventory::CollectionItemData> item, int32_t duration,
                         int32_t expeditionId);
    LabBoxCollectionItem(LabBoxService& service, LabBoxDao row);

protected:
    void RevealCollectables() override;

private:
    std::shared_ptr<Inventory::CollectionItemData> item_;
};

} // namespace Cretavale::Lab
