/*
 * Sends credit events to the analytics service under fixed parameter names. The service is
 * required at construction, so the methods use it without checking. The frequent transaction event
 * reuses one parameter list, while the no-currency event builds its own on each call.
 */
#include "economy/credits/CreditsAnalytics.h"

#include "services/analytics/IAnalytics.h"

#include <stdexcept>

namespace QuillGames::Analytics
{

CreditsAnalytics::CreditsAnalytics(std::shared_ptr<IAnalytics> theAnalytics) : analytics(std::move(theAnalytics))
{
    // Tests the member, because the parameter has already been moved from.
    if (!this->analytics)
        throw std::invalid_argument("Analytics can not be null");
}

void CreditsAnalytics::LogNoCurrency(const std::string& transactionId, const std::string& transactionCredit,
                                     double creditCurrent, double creditDelta, const std::string& transactionSource)
{
    analytics->SendEvent(NoCurrencyEvent, {
                                              {"fail_transaction_id", transactionId},
                                              {"fail_transaction_credit", transactionCredit},
                                              {"fail_credit_current", creditCurrent},
                                              {"fail_credit_delta", creditDelta},
                                              {"fail_transaction_source", transactionSource},
                                          });
}

void CreditsAnalytics::LogVirtualTransaction(const std::string& transactionId, const std::string& transactionCredit,
                                             double creditCurrent, double creditDelta,
                                             const std::string& transactionSource)
{
    // Built on the first event and kept; the order here fixes the positions used below.
    if (virtualTransaction.empty())
        virtualTransaction = {{"transaction_id", std::string()},
                              {"transaction_credit", std::string()},
                              {"credit_current", 0.0},
                              {"credit_delta", 0.0},
                              {"transaction_source", std::string()}};
    // Values are set by position, so a parameter added or moved in the list above needs its index
    // changed here too. All five are overwritten, so nothing carries over from the previous event.
    virtualTransaction[0].parameterValue = transactionId;
    virtualTransaction[1].parameterValue = transactionCredit;
    virtualTransaction[2].parameterValue = creditCurrent;
    virtualTransaction[3].parameterValue = creditDelta;
    virtualTransaction[4].parameterValue = transactionSource;
    analytics->SendEvent(VirtualTransactionEvent, virtualTransaction);
}

std::string CreditsAnalytics::GenerateUniqueString()
{
    return analytics->GenerateUniqueString();
}

} // namespace QuillGames::Analytics
