#pragma once

// The older currency file, "Currency.data", from before the credits moved into the game database. Only the
// currency migration reads it; nothing writes it any more (tests write fixtures with our writer).

#include <cstdint>

namespace Cretavale
{

struct CurrencyData
{
    static constexpr const char* FileName = "Currency.data";
    static constexpr const char* TypeName = "CurrencyData";

    int32_t softCurrency = 0;
    int32_t researchCurrency = 0;
    int32_t hardCurrency = 0;

    bool operator==(const CurrencyData&) const = default;
};

} // namespace Cretavale
