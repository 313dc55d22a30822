/*
 * Abstract, stateless interface for reporting credit transactions; an implementation must supply
 * both log calls and the string generator.
 */
#pragma once

#include <string>

namespace QuillGames::Analytics
{

// The ledger's analytics events.
class ICreditsAnalytics
{
public:
    virtual ~ICreditsAnalytics() = default;
    // Both log calls take their arguments in the same order; swapping two strings or the two
    // doubles still compiles.
    virtual void LogNoCurrency(const std::string& transactionId, const std::string& transactionCredit,
                               double creditCurrent, double creditDelta, const std::string& transactionSource) = 0;
    virtual void LogVirtualTransaction(const std::string& transactionId, const std::string& transactionCredit,
                                       double creditCurrent, double creditDelta,
                                       const std::string& transactionSource) = 0;
    virtual std::string GenerateUniqueString() = 0;
};

} // namespace QuillGames::Analytics
