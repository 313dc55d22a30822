#pragma once

#include <cstdint>
#include <string>

namespace Cretavale
{

// A price or reward in whole units of one currency (the ledger's own CreditAmount holds a double).
class CreditAmount
{
public:
    CreditAmount() = default;
    CreditAmount(std::string name, int32_t amount) : Name(std::move(name)), Amount(amount) {}

    bool operator==(const CreditAmount&) const = default;

    std::string Name;
    int32_t Amount = 0;
};

} // namespace Cretavale
