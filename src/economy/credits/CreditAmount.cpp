/*
 * Turns a list of credit amounts into a map keyed by credit name.
 */
#include "economy/credits/CreditAmount.h"

#include <stdexcept>

namespace QuillGames
{

std::map<std::string, double> CreditAmount::ToDict(const std::vector<CreditAmount>& amounts)
{
    std::map<std::string, double> dictionary;
    for (const auto& credit : amounts)
    {
        // A repeated name is refused rather than summed: SOFT 5 and SOFT 3 throw.
        if (!dictionary.emplace(credit.Name(), credit.Amount()).second)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + credit.Name());
    }
    return dictionary;
}

} // namespace QuillGames
