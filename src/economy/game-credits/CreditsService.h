#pragma once

#include "economy/credits/ICredits.h"
#include "economy/game-credits/CreditAmount.h"
#include "economy/game-credits/CreditsConfig.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace QuillGames
{
class IAnalytics;
namespace Database
{
class IDatabaseProvider;
}
} // namespace QuillGames

namespace Cretavale
{

// The game's face of the credits ledger: whole amounts, affordability, listeners and currency icons. Features
// spend through TrySpendCredit, which tests the balance first. Main thread only.
class CreditsService
{
public:
    using CurrencyListener = std::function<void(const std::string& currencyId)>;
    // Identifies a listener for registering it once and removing it (usually the listening object).
    using ListenerKey = const void*;

    // What the currency purchase modal is asked to show: the missing amount, the hard-currency price (0: the
    // modal works it out with CreditConverter), the callback after a purchase, and the not-enough form.
    struct CurrencyPurchaseRequest
    {
        CreditAmount creditAmount;
        int32_t hardCurrencyPrice = 0;
        std::function<void()> onPurchaseCallback;
        bool isNotEnoughCurrencyModal = true;
    };

    static constexpr const char* CurrencyResourcePath = "Currency";

    // Loads every "CreditsConfig" under the resource path "Currency" (a later one for the same id wins).
    explicit CreditsService(std::shared_ptr<QuillGames::ICredits> credits);
    ~CreditsService();
    CreditsService(const CreditsService&) = delete;
    CreditsService& operator=(const CreditsService&) = delete;

    // Builds the ledger on the resource "CreditsConfig" and registers it under ICredits, then the service on it.
    static engine::Task<std::shared_ptr<CreditsService>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider,
           std::shared_ptr<QuillGames::IAnalytics> analytics);

    // Amounts of 0 or below change nothing.
    void AddCredits(const std::string& currencyId, int32_t amount, const std::string& placement);
    // Subtracts a positive amount; refused with a log line when the balance is short (use TrySpendCredit).
    void SpendCredits(const std::string& currencyId, int32_t amount, const std::string& placement);
    // Spends and gives true when the balance suffices; otherwise false and, when asked, for soft or research
    // currency, the purchase modal with the missing amount.
    bool TrySpendCredit(const std::string& currencyId, int32_t amount, const std::string& placement,
                        bool showPurchaseModalOnSpendFailure);
    bool TrySpendCredit(const CreditAmount& creditCost, const std::string& placement,
                        bool showPurchaseModalOnSpendFailure);
    bool HasEnoughCredit(const std::string& currencyId, int32_t amount) const;
    bool HasEnoughCredit(const CreditAmount& credit) const;
    // The balance truncated toward zero (held within the 32-bit range).
    int32_t GetCreditAmount(const std::string& currencyId) const;
    // Price minus the whole balance; negative when the player has more.
    int32_t GetAmountMissingToMakePurchase(const std::string& currencyId, int32_t price) const;
    // Null for a currency without a "Currency" configuration.
    std::shared_ptr<engine::ui::Sprite> GetCreditSprite(const std::string& currencyId) const;
    std::shared_ptr<engine::ui::Sprite> GetCreditSmallSprite(const std::string& currencyId) const;

    // A second registration under the same key replaces the first, so each change reaches a listener once.
    void ListenToCurrencyChange(ListenerKey key, CurrencyListener listener);
    void StopListeningToCurrencyChange(ListenerKey key);
    void ClearCreditChangedListeners();

    // Asks for the purchase modal with the amount still missing. Only soft and research currency can be bought
    // this way; any other currency is refused with a warning.
    void ShowCurrencyPurchaseModal(const CreditAmount& originalPrice, std::function<void()> onPurchaseCallback);
    // Asks for the purchase modal with exactly `creditToPurchase` at `hardCurrencyPrice` (0: the converter's price),
    // in its plain form or its not-enough form (the store's packs use the plain one).
    void ShowCurrencyPurchaseModal(const CreditAmount& creditToPurchase, int32_t hardCurrencyPrice,
                                   std::function<void()> onPurchaseCallback, bool isNotEnoughCurrencyModal);
    // The store screen opens the modal from here; without a handler the request is logged and dropped.
    engine::Event<const CurrencyPurchaseRequest&>& CurrencyPurchaseModalRequested() { return purchaseModalRequested; }

    const std::shared_ptr<QuillGames::ICredits>& GetQlCredits() const { return credits; }

    static bool IsPurchasableWithHardCurrency(const std::string& currencyId);

private:
    struct Listener
    {
        ListenerKey key;
        engine::SubscriptionId subscription;
    };

    std::shared_ptr<QuillGames::ICredits> credits;
    std::vector<Listener> OnCreditChangedListeners;
    std::unordered_map<std::string, std::shared_ptr<const CreditsConfig>> currencyConfigDict;
    engine::Event<const CurrencyPurchaseRequest&> purchaseModalRequested;
};

} // namespace Cretavale
