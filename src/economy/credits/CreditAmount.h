#pragma once

#include <map>
#include <string>
#include <vector>

namespace QuillGames
{

// An amount of one credit (a currency or an entitlement), named by its id.
class CreditAmount
{
public:
    CreditAmount() = default;
    CreditAmount(std::string theName, double theAmount) : name(std::move(theName)), amount(theAmount) {}

    const std::string& Name() const { return name; }
    double Amount() const { return amount; }

    bool operator==(const CreditAmount&) const = default;

    // Name to amount; a name given twice throws std::invalid_argument.
    static std::map<std::string, double> ToDict(const std::vector<CreditAmount>& amounts);

private:
    std::string name;
    double amount = 0;
};

// Credit id to amount. Operations taking one walk it in id order.
using CreditDictionary = std::map<std::string, double>;

} // namespace QuillGames
