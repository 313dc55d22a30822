#pragma once

#include "engine/core/Event.h"

#include <memory>
#include <optional>

namespace Cretavale
{
class CreditsService;
}

namespace Cretavale::Lab
{

class LabBoxService;
class LabService;

enum class ScientistType
{
    PERMANENT = 0,
    BONUS = 1,
};

struct Scientist
{
    ScientistType type = ScientistType::PERMANENT;
};

// The scientist counts of the lab, owned by LabService. The player's scientists are the balance of the credit
// "SCIENTISTS", of which the lab uses at most 99; a scientist is busy while its box is IN_ANALYSIS. The counts are
// always recomputed from the credit and the boxes: on every change of the credit (level-up rewards, bundles,
// IncreasePurchasedScientists) and after every start and finish. Main thread only.
class LabScientistsManager
{
public:
    static constexpr int MAX_SCIENTISTS = 99;
    // The first scientists when the level table cannot say (no "LevelUpRewards", or its first level gives none).
    static constexpr int DEFAULT_FIRST_SCIENTISTS = 2;

    // Gives the first level's scientists when the balance is 0 (`firstLevelScientists`, or
    // DEFAULT_FIRST_SCIENTISTS with an error line when that is missing or below 1), then counts.
    LabScientistsManager(LabService& labService, LabBoxService& labBoxService, std::shared_ptr<CreditsService> credits,
                         std::optional<int> firstLevelScientists);
    ~LabScientistsManager();
    LabScientistsManager(const LabScientistsManager&) = delete;
    LabScientistsManager& operator=(const LabScientistsManager&) = delete;

    void CheckScientistsAndInitialize(std::optional<int> firstLevelScientists);
    void UpdateMaxAvailableScientists();
    void UpdateAvailableScientists();

    int MaxAvailableScientists() const { return maxAvailableScientists_; }
    bool HasAnyScientistAvailable() const { return availableScientists_ > 0; }
    // Never below 0 (a balance that went down while boxes run).
    int GetAvailableScientistsAmount() const { return availableScientists_ > 0 ? availableScientists_ : 0; }
    bool TryGetNextAvailableScientist(Scientist& scientist) const;
    int PurchasedScientists() const;

    engine::Event<> OnAvailableScientistsUpdated;

private:
    LabBoxService& labBoxService_;
    std::shared_ptr<CreditsService> credits_;
    int maxAvailableScientists_ = 0;
    int availableScientists_ = 0;
    engine::Subscription started_;
    engine::Subscription finished_;
};

} // namespace Cretavale::Lab
