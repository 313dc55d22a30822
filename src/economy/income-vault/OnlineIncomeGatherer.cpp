/*
 * Pays income in whole amounts on a repeating timer, at a rate that a feed may change between
 * ticks. Each tick turns the current rate into the interval's share, saves the fraction in
 * decimalRemainder and raises the whole part. The timer reaches the gatherer through a weak
 * pointer, while the feed's handler holds a plain one and so must be removed in the destructor.
 */
#include "economy/income-vault/OnlineIncomeGatherer.h"

#include "engine/log/Log.h"
#include "framework/timer/Timer.h"

#include <cmath>

namespace QuillGames::IncomeVault
{

OnlineIncomeGatherer::OnlineIncomeGatherer(int32_t theGatherIntervalSeconds, int32_t theAmountPerMinute,
                                           const std::shared_ptr<engine::Event<int32_t>>& onIncomeChanged)
    : OnlineIncomeGatherer(theGatherIntervalSeconds, theAmountPerMinute)
{
    if (!onIncomeChanged)
        return;
    incomeChanged = onIncomeChanged;
    // Unsubscribed in the destructor, so the handler never outlives the gatherer.
    incomeSubscription =
        onIncomeChanged->Subscribe([this](int32_t newValue) { UpdateAmountPerMinute(newValue); }).Release();
}

OnlineIncomeGatherer::OnlineIncomeGatherer(int32_t theGatherIntervalSeconds, int32_t theAmountPerMinute)
    : amountPerMinute(theAmountPerMinute), gatherIntervalSeconds(theGatherIntervalSeconds)
{
}

OnlineIncomeGatherer::~OnlineIncomeGatherer()
{
    // The lock gives null both when no feed was passed and when the feed has already been
    // destroyed; in either case there is nothing to unsubscribe from.
    if (auto feed = incomeChanged.lock())
        feed->Unsubscribe(incomeSubscription);
    if (timer)
        timer->Stop();
}

void OnlineIncomeGatherer::Start()
{
    if (gatherIntervalSeconds <= 0)
    {
        engine::Log::Error("The online income interval must be at least 1 second, not " +
                               std::to_string(gatherIntervalSeconds) + "; no online income is gathered",
                           "IncomeVault");
        return;
    }
    // Stopping the earlier timer keeps a repeated Start from leaving two of them paying for the
    // same time.
    if (timer)
        timer->Stop();
    std::weak_ptr<OnlineIncomeGatherer> weak = weak_from_this();
    timer = Timer::RunWithDelay(
        static_cast<float>(gatherIntervalSeconds),
        [weak]
        {
            if (auto self = weak.lock())
                self->GatherTimerTick();
        },
        -1);
}

void OnlineIncomeGatherer::GatherTimerTick()
{
    // The interval's share in single precision; the product is taken in 64 bits so large rates cannot wrap.
    float perTick = static_cast<float>(static_cast<int64_t>(amountPerMinute) * gatherIntervalSeconds) / 60.0f;
    float whole = std::floor(perTick);
    decimalRemainder += perTick - whole;
    int64_t amount = static_cast<int64_t>(whole);
    // At 25 per minute and 15 seconds a tick is worth 6.25. Four ticks pay 6 each and bring the
    // remainder to exactly 1, which is not yet carried; the fifth makes it 1.25, pays 7 and leaves
    // 0.25.
    if (decimalRemainder > 1)
    {
        float carried = std::floor(decimalRemainder);
        amount += static_cast<int64_t>(carried);
        decimalRemainder -= carried;
    }
    // A tick worth less than 1 raises nothing, but its fraction stays in the remainder, so slow
    // rates still pay out in time.
    if (amount >= 1)
        RaiseOnGather(static_cast<int32_t>(std::min<int64_t>(amount, INT32_MAX)));
}

} // namespace QuillGames::IncomeVault
