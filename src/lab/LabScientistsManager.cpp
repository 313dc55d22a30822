/*
 * Keeps the numbers of usable and free scientists in step with the credit balance and the boxes. A
 * credit change recounts both numbers, a start or finish only the free ones, and each recount ends
 * by raising OnAvailableScientistsUpdated.
 */
#include "lab/LabScientistsManager.h"

#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsPlacements.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/log/Log.h"
#include "lab/LabBoxService.h"
#include "lab/LabService.h"

#include <algorithm>
#include <stdexcept>

namespace Cretavale::Lab
{

LabScientistsManager::LabScientistsManager(LabService& labService, LabBoxService& labBoxService,
                                           std::shared_ptr<CreditsService> credits,
                                           std::optional<int> firstLevelScientists)
    : labBoxService_(labBoxService), credits_(std::move(credits))
{
    if (!credits_)
        throw std::logic_error("the lab's scientists need the credits service");
    // Every change of the credit counts again: level-up rewards, bundles and rewards all add to it.
    credits_->ListenToCurrencyChange(this,
                                     [this](const std::string& currencyId)
                                     {
                                         if (currencyId == CreditsNames::SCIENTISTS)
                                             UpdateMaxAvailableScientists();
                                     });
    // These handlers read the boxes' states, so the lab must change a box before it raises either
    // event.
    started_ =
        labService.OnStartAnalysis.Subscribe([this](std::shared_ptr<LabBoxBase>) { UpdateAvailableScientists(); });
    finished_ =
        labService.OnFinishedAnalysis.Subscribe([this](std::shared_ptr<LabBoxBase>) { UpdateAvailableScientists(); });
    CheckScientistsAndInitialize(firstLevelScientists);
    // Needed even after the call above: a balance that is not 0 adds no credits, so no change
    // would set off the first count.
    UpdateMaxAvailableScientists();
}

LabScientistsManager::~LabScientistsManager()
{
    // The credits service is shared and may outlive this object, while its listener holds a raw
    // this.
    credits_->StopListeningToCurrencyChange(this);
}

void LabScientistsManager::CheckScientistsAndInitialize(std::optional<int> firstLevelScientists)
{
    // Any balance other than 0 is left alone, so a later start does not give the first scientists
    // again.
    if (credits_->GetCreditAmount(CreditsNames::SCIENTISTS) != 0)
        return;
    int first = firstLevelScientists.value_or(0);
    if (first < 1)
    {
        engine::Log::Error("[Lab] The level table gives no first scientists (" +
                               (firstLevelScientists ? std::to_string(*firstLevelScientists) : std::string("none")) +
                               "); the lab starts with " + std::to_string(DEFAULT_FIRST_SCIENTISTS),
                           "lab");
        first = DEFAULT_FIRST_SCIENTISTS;
    }
    credits_->AddCredits(CreditsNames::SCIENTISTS, first, CreditsPlacements::LAB_MORE_WORKERS);
}

int LabScientistsManager::PurchasedScientists() const
{
    return credits_->GetCreditAmount(CreditsNames::SCIENTISTS);
}

void LabScientistsManager::UpdateMaxAvailableScientists()
{
    // The balance itself is not cut: 120 scientists stay 120 in the credit while the lab uses 99.
    maxAvailableScientists_ = std::clamp(PurchasedScientists(), 0, MAX_SCIENTISTS);
    UpdateAvailableScientists();
}

void LabScientistsManager::UpdateAvailableScientists()
{
    int busy = 0;
    for (const auto& box : labBoxService_.GetAllBoxes())
        busy += box->InAnalysis() ? 1 : 0;
    // May fall below 0: a maximum of 2 with 3 boxes running gives -1, which the getters report as
    // none free.
    availableScientists_ = maxAvailableScientists_ - busy;
    OnAvailableScientistsUpdated.Invoke();
}

// The out parameter is written even when the answer is false, so callers must go by the result.
bool LabScientistsManager::TryGetNextAvailableScientist(Scientist& scientist) const
{
    scientist = Scientist{ScientistType::PERMANENT};
    return HasAnyScientistAvailable();
}

} // namespace Cretavale::Lab
