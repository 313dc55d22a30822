/*
 * Pays for time away by comparing the clock with the online monitor's stored time, once in Start
 * and again on each return the resume notifier reports. Both routes end in TryGather, which raises
 * the income and then moves the stored time forward.
 */
#include "economy/income-vault/OfflineIncomeGatherer.h"

#include "economy/income-vault/AppResumeNotifier.h"
#include "economy/income-vault/OnlineMonitor.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "framework/epoch-time/Epoch.h"

#include <cmath>

namespace QuillGames::IncomeVault
{

OfflineIncomeGatherer::OfflineIncomeGatherer(int32_t theAmountPerMinute) : amountPerMinute(theAmountPerMinute) {}

OfflineIncomeGatherer::~OfflineIncomeGatherer()
{
    if (notifier)
        notifier->RemoveUnpausedListener(resumeSubscription);
}

void OfflineIncomeGatherer::Start()
{
    // A repeated Start drops the old listener first, because one subscription id is kept and the
    // destructor could not remove an earlier one.
    if (notifier)
        notifier->RemoveUnpausedListener(resumeSubscription);
    notifier = ServiceLocator::GameServices::GetService<AppResumeNotifier>();
    if (notifier)
    {
        // The listener holds a weak pointer, so the notifier does not keep the gatherer alive. The
        // gatherer must be owned by a shared_ptr before Start, or the lock fails and returns pay
        // nothing.
        std::weak_ptr<OfflineIncomeGatherer> weak = weak_from_this();
        resumeSubscription = notifier->AddUnpausedListener(
            [weak]
            {
                if (auto self = weak.lock())
                    self->TryGather();
            });
    }
    else
        engine::Log::Error("No AppResumeNotifier is registered: time away is only paid at start", "IncomeVault");
    TryGather();
}

int32_t OfflineIncomeGatherer::AmountFor(int64_t awaySeconds, int32_t amountPerMinute)
{
    // 90 seconds at 25 per minute give 2250 / 60 = 37.5, paid as 37; the lost half is not carried
    // over.
    float amount = std::floor(static_cast<float>(awaySeconds * amountPerMinute) / 60.0f);
    // 2147483648 is 2^31, one more than int32_t can hold. The test must precede the cast, since
    // converting a float out of range is undefined.
    if (!(amount < 2147483648.0f))
        return INT32_MAX;
    return amount < 0 ? 0 : static_cast<int32_t>(amount);
}

void OfflineIncomeGatherer::TryGather()
{
    auto monitor = ServiceLocator::GameServices::GetService<OnlineMonitor>();
    if (!monitor)
    {
        engine::Log::Error("No OnlineMonitor is registered: time away cannot be paid", "IncomeVault");
        return;
    }
    int64_t last = monitor->GetLastOnlineTime();
    // 0 counts as no stored time; without this test the player would be paid for every second
    // since the epoch.
    if (last == 0)
        return;
    int64_t away = EpochTime::Epoch::Now() - last;
    // Exactly 30 seconds still pays nothing, and the stored time is left as it was. A negative
    // span from a clock set back also ends here.
    if (away <= MIN_OFFLINE_SECONDS)
        return;
    RaiseOnGather(AmountFor(away, amountPerMinute));
    // Paid up to now: a pause within the monitor's 5 seconds must not pay this stretch again.
    monitor->UpdateLastOnlineTimeToNow();
}

} // namespace QuillGames::IncomeVault
