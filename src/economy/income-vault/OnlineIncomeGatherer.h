#pragma once

#include "economy/income-vault/IncomeGatherer.h"

#include <memory>

namespace QuillGames
{
class StopWatch;
}

namespace QuillGames::IncomeVault
{

// Income while the game runs: every gatherIntervalSeconds of game time (so nothing accrues in the background) it
// pays the interval's share of the rate per minute, carrying the fractions until they add up to more than 1.
class OnlineIncomeGatherer final : public IncomeGatherer, public std::enable_shared_from_this<OnlineIncomeGatherer>
{
public:
    // The gatherer follows the rate raised on onIncomeChanged for as long as both exist.
    OnlineIncomeGatherer(int32_t gatherIntervalSeconds, int32_t amountPerMinute,
                         const std::shared_ptr<engine::Event<int32_t>>& onIncomeChanged);
    // Without a rate feed.
    OnlineIncomeGatherer(int32_t gatherIntervalSeconds, int32_t amountPerMinute);
    ~OnlineIncomeGatherer() override;

    // Starts the repeating tick; an interval of 0 or less is refused with an error line.
    void Start() override;
    void UpdateAmountPerMinute(int32_t newValue) { amountPerMinute = newValue; }
    void GatherTimerTick();

    int32_t AmountPerMinute() const { return amountPerMinute; }
    float DecimalRemainder() const { return decimalRemainder; }

private:
    int32_t amountPerMinute = 0;
    int32_t gatherIntervalSeconds = 0;
    float decimalRemainder = 0;
    std::weak_ptr<engine::Event<int32_t>> incomeChanged;
    engine::SubscriptionId incomeSubscription = 0;
    std::shared_ptr<StopWatch> timer;
};

} // namespace QuillGames::IncomeVault
