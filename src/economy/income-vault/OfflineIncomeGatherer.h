#pragma once

#include "economy/income-vault/IncomeGatherer.h"

#include <memory>

namespace QuillGames::IncomeVault
{

class AppResumeNotifier;
class OnlineMonitor;

// Income for the time away: at start and at every return from the background it pays the minutes since the
// online monitor's last stored time at the rate given at creation, when more than 30 seconds have passed. The
// wall clock is trusted as it stands (UTC, whole seconds); a clock set back pays nothing until it passes the
// stored time again.
class OfflineIncomeGatherer final : public IncomeGatherer, public std::enable_shared_from_this<OfflineIncomeGatherer>
{
public:
    static constexpr int64_t MIN_OFFLINE_SECONDS = 30;

    explicit OfflineIncomeGatherer(int32_t amountPerMinute);
    ~OfflineIncomeGatherer() override;

    // Finds the resume notifier and the online monitor in the service locator, listens for returns and gathers
    // once at once.
    void Start() override;
    void TryGather();

    // amountPerMinute x seconds / 60 in single precision, floored.
    static int32_t AmountFor(int64_t awaySeconds, int32_t amountPerMinute);

private:
    int32_t amountPerMinute = 0;
    std::shared_ptr<AppResumeNotifier> notifier;
    engine::SubscriptionId resumeSubscription = 0;
};

} // namespace QuillGames::IncomeVault
