/*
 * Wraps the credits ledger for the game: callers use whole int32 amounts while the ledger keeps
 * doubles. A spend goes from TrySpendCredit through the balance test to SpendCredits, which tests
 * again and adds a negative amount to the ledger; a failed one can turn into a purchase request
 * raised as an event. Create must finish before use, as it builds and registers the ledger this
 * service shares. Listeners subscribe at the ledger itself, and this class keeps their keys so
 * that it can remove them.
 */
#include "economy/game-credits/CreditsService.h"

#include "database/IDatabaseProvider.h"
#include "economy/credits/Credits.h"
#include "economy/game-credits/CreditsConfigProvider.h"
#include "economy/game-credits/CreditsNames.h"
#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "services/analytics/AnalyticsParameter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Cretavale
{

namespace
{
constexpr const char* Channel = "Credits";
}

CreditsService::CreditsService(std::shared_ptr<QuillGames::ICredits> theCredits) : credits(std::move(theCredits))
{
    // The key is read before the pointer is moved, because the move happens only inside the map
    // entry's assignment.
    for (auto& config : engine::Resources::LoadAll<CreditsConfig>(CurrencyResourcePath))
        currencyConfigDict[config->currencyName] = std::move(config);
}

// The ledger is shared with the service locator and can outlive this object, so the subscriptions
// made here have to be removed here.
CreditsService::~CreditsService()
{
    ClearCreditChangedListeners();
}

engine::Task<std::shared_ptr<CreditsService>>
CreditsService::Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider,
                       std::shared_ptr<QuillGames::IAnalytics> analytics)
{
    auto configProvider = std::make_shared<CreditsConfigProvider>();
    configProvider->Init();
    std::shared_ptr<QuillGames::ICredits> ledger =
        co_await QuillGames::Credits::Create(configProvider, std::move(provider), std::move(analytics));
    // Passed as a copy, because the next statement moves the local pointer into the service.
    ServiceLocator::GameServices::RegisterService<QuillGames::ICredits>(ledger);
    co_return std::make_shared<CreditsService>(std::move(ledger));
}

void CreditsService::AddCredits(const std::string& currencyId, int32_t amount, const std::string& placement)
{
    // The ledger takes signed amounts, so without this test a negative amount would act as a spend
    // that skips the balance check.
    if (amount >= 1)
        credits->AddCredits(currencyId, amount, placement);
}

void CreditsService::SpendCredits(const std::string& currencyId, int32_t amount, const std::string& placement)
{
    if (amount < 1)
        return;
    if (!HasEnoughCredit(currencyId, amount))
    {
        engine::Log::Error("SpendCredits refused: " + std::to_string(amount) + " " + currencyId + " is more than the " +
                               QuillGames::InvariantNumber(credits->GetCreditValue(currencyId)) + " held (placement " +
                               placement + ")",
                           Channel);
        return;
    }
    // A spend is a negative addition: 30 reaches the ledger as -30.
    credits->AddCredits(currencyId, -static_cast<double>(amount), placement);
}

// False means nothing was spent, even when the modal was requested. The request carries no
// callback, so buying the missing currency does not repeat the failed spend; the caller has to try
// again. A cost of 0 with a balance of 0 succeeds without touching the ledger.
bool CreditsService::TrySpendCredit(const std::string& currencyId, int32_t amount, const std::string& placement,
                                    bool showPurchaseModalOnSpendFailure)
{
    if (HasEnoughCredit(currencyId, amount))
    {
        SpendCredits(currencyId, amount, placement);
        return true;
    }
    // The full price is passed on and the overload reduces it: with 40 SOFT held and a price of
    // 100, the request is for 60.
    if (showPurchaseModalOnSpendFailure && IsPurchasableWithHardCurrency(currencyId))
        ShowCurrencyPurchaseModal(CreditAmount(currencyId, amount), nullptr);
    return false;
}

bool CreditsService::TrySpendCredit(const CreditAmount& creditCost, const std::string& placement,
                                    bool showPurchaseModalOnSpendFailure)
{
    return TrySpendCredit(creditCost.Name, creditCost.Amount, placement, showPurchaseModalOnSpendFailure);
}

bool CreditsService::HasEnoughCredit(const std::string& currencyId, int32_t amount) const
{
    // Compares the untruncated balance: 9.7 covers a price of 9 but not 10, which agrees with the
    // 9 that GetCreditAmount gives.
    return credits->GetCreditValue(currencyId) >= amount;
}

bool CreditsService::HasEnoughCredit(const CreditAmount& credit) const
{
    return HasEnoughCredit(credit.Name, credit.Amount);
}

int32_t CreditsService::GetCreditAmount(const std::string& currencyId) const
{
    double value = std::trunc(credits->GetCreditValue(currencyId));
    // NaN passes through trunc and clamp unchanged, and casting it to an integer is undefined, so
    // it counts as 0. Infinities are handled by the clamp below.
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

int32_t CreditsService::GetAmountMissingToMakePurchase(const std::string& currencyId, int32_t price) const
{
    // Computed in 64 bits, since a high price minus a negative balance can exceed int32. A price
    // of 500 with 320.9 held gives 500 - 320 = 180.
    int64_t missing = static_cast<int64_t>(price) - GetCreditAmount(currencyId);
    return static_cast<int32_t>(
        std::clamp<int64_t>(missing, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::shared_ptr<engine::ui::Sprite> CreditsService::GetCreditSprite(const std::string& currencyId) const
{
    auto it = currencyConfigDict.find(currencyId);
    return it == currencyConfigDict.end() ? nullptr : it->second->currencyIcon;
}

std::shared_ptr<engine::ui::Sprite> CreditsService::GetCreditSmallSprite(const std::string& currencyId) const
{
    auto it = currencyConfigDict.find(currencyId);
    return it == currencyConfigDict.end() ? nullptr : it->second->currencySmallIcon;
}

void CreditsService::ListenToCurrencyChange(ListenerKey key, CurrencyListener listener)
{
    // Does nothing for a new key, so it can run each time; it also keeps the list at one entry per
    // key, which the removal relies on when it stops at the first match.
    StopListeningToCurrencyChange(key);
    OnCreditChangedListeners.push_back({key, credits->AddCreditChangedListener(std::move(listener))});
}

void CreditsService::StopListeningToCurrencyChange(ListenerKey key)
{
    auto it = std::find_if(OnCreditChangedListeners.begin(), OnCreditChangedListeners.end(),
                           [key](const Listener& listener) { return listener.key == key; });
    if (it == OnCreditChangedListeners.end())
        return;
    // Unsubscribed before the erase, which invalidates the iterator holding the subscription id.
    credits->RemoveCreditChangedListener(it->subscription);
    OnCreditChangedListeners.erase(it);
}

void CreditsService::ClearCreditChangedListeners()
{
    for (const auto& listener : OnCreditChangedListeners)
        credits->RemoveCreditChangedListener(listener.subscription);
    OnCreditChangedListeners.clear();
}

bool CreditsService::IsPurchasableWithHardCurrency(const std::string& currencyId)
{
    return currencyId == CreditsNames::SC || currencyId == CreditsNames::MC;
}

void CreditsService::ShowCurrencyPurchaseModal(const CreditAmount& originalPrice,
                                               std::function<void()> onPurchaseCallback)
{
    // The hard-currency price of 0 leaves the pricing to the modal, and true selects its
    // not-enough form.
    ShowCurrencyPurchaseModal(
        CreditAmount(originalPrice.Name, GetAmountMissingToMakePurchase(originalPrice.Name, originalPrice.Amount)), 0,
        std::move(onPurchaseCallback), true);
}

void CreditsService::ShowCurrencyPurchaseModal(const CreditAmount& creditToPurchase, int32_t hardCurrencyPrice,
                                               std::function<void()> onPurchaseCallback, bool isNotEnoughCurrencyModal)
{
    // Hard currency cannot be bought with itself, and nothing else converts.
    if (!IsPurchasableWithHardCurrency(creditToPurchase.Name))
    {
        engine::Log::Warning("No currency purchase for " + creditToPurchase.Name + ": only " + CreditsNames::SC +
                                 " and " + CreditsNames::MC + " are bought with " + CreditsNames::HC,
                             Channel);
        return;
    }
    CurrencyPurchaseRequest request{creditToPurchase, hardCurrencyPrice, std::move(onPurchaseCallback),
                                    isNotEnoughCurrencyModal};
    // Without a handler the request would vanish unnoticed, so it is logged; its purchase callback
    // is then never called.
    if (purchaseModalRequested.Count() == 0)
    {
        engine::Log::Warning(
            "The currency purchase modal is not available: " + std::to_string(request.creditAmount.Amount) + " " +
                request.creditAmount.Name + " missing",
            Channel);
        return;
    }
    // Handlers get a reference to a local object, so one that needs the request or its callback
    // after returning must copy it.
    purchaseModalRequested.Invoke(request);
}

} // namespace Cretavale
