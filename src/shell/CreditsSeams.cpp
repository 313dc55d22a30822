/*
 * Starts the credits service, then registers one adapter over it under two interfaces. Credits
 * added through ICreditsGrant therefore show in the amounts read through ICurrencyBalances,
 * because both calls end in the same CreditsService.
 */
#include "shell/CreditsSeams.h"

#include "economy/credits/ICredits.h"
#include "economy/game-credits/CreditsService.h"
#include "economy/game-credits/CreditsStart.h"
#include "framework/GameServices.h"
#include "popups/ICreditsGrant.h"
#include "session/ICurrencyBalances.h"

#include <memory>
#include <stdexcept>

namespace Cretavale
{
namespace
{

// The credits service as the popups and the session bookkeeping see it. Main thread, like the service.
class CreditsServiceSeams final : public ICreditsGrant, public ICurrencyBalances
{
public:
    explicit CreditsServiceSeams(std::shared_ptr<CreditsService> service) : service_(std::move(service)) {}

    void AddCredits(const std::string& creditId, int amount, const std::string& placement) override
    {
        service_->AddCredits(creditId, amount, placement);
    }

    int GetCreditAmount(const std::string& creditName) override { return service_->GetCreditAmount(creditName); }

    engine::SubscriptionId ListenToCurrencyChange(std::function<void(const std::string&)> listener) override
    {
        // The subscription lives in the object GetQlCredits returns, so the id must go back
        // through StopListeningToCurrencyChange, which removes it from there.
        return service_->GetQlCredits()->AddCreditChangedListener(std::move(listener));
    }

    void StopListeningToCurrencyChange(engine::SubscriptionId subscription) override
    {
        service_->GetQlCredits()->RemoveCreditChangedListener(subscription);
    }

private:
    std::shared_ptr<CreditsService> service_;
};

} // namespace

engine::Task<void> StartCreditsAndTheirSeams()
{
    co_await StartCredits();
    auto service = ServiceLocator::GameServices::GetService<CreditsService>();
    // GetQlCredits is checked as well because the listener methods dereference it without a test
    // of their own.
    if (!service || !service->GetQlCredits())
        throw std::logic_error("the credits start registered no credits service");
    auto seams = std::make_shared<CreditsServiceSeams>(std::move(service));
    // Both registrations share one adapter, which shares ownership of the service.
    ServiceLocator::GameServices::RegisterService<ICreditsGrant>(seams);
    ServiceLocator::GameServices::RegisterService<ICurrencyBalances>(seams);
}

} // namespace Cretavale
