/*
 * Turns balance data into the packs a store offers, pairing what is given with a hard price. Both
 * pack builders read parallel lists by index, compute a base amount and raise it to what the
 * converter would give for the same price. That comparison inverts the converter's cost function
 * by search, so both sides use the converter's own rounding.
 */
#include "widgets/store/StorePricing.h"

#include "balance/GameBalanceManager.h"
#include "economy/game-credits/CreditConverter.h"
#include "economy/game-credits/CreditsNames.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Cretavale::Widgets
{

namespace
{
constexpr int64_t MaxAmount = std::numeric_limits<int32_t>::max();

// Negative values become 0 and anything above 2147483647 becomes 2147483647, so the narrowing cast
// cannot wrap.
int32_t Saturate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, MaxAmount));
}

// The largest amount whose converter cost is at most `hardPrice` (the converter rounds its cost up).
int32_t ConverterAmountFor(int32_t hardPrice, float ratio, int32_t (CreditConverter::*cost)(int32_t) const)
{
    // Written as a negation so that a NaN ratio also ends here, before the division.
    if (hardPrice <= 0 || !(ratio > 0))
        return 0;
    const auto& converter = *CreditConverter::Instance();
    // Only a first guess: price 10 at ratio 0.3 gives 33.33, so 33. The two loops then correct it
    // against the real cost.
    int64_t amount = static_cast<int64_t>(std::floor(static_cast<double>(hardPrice) / static_cast<double>(ratio)));
    amount = std::clamp<int64_t>(amount, 0, MaxAmount);
    // The converter works in single precision: step to the exact edge of its rounding.
    while (amount > 0 && (converter.*cost)(static_cast<int32_t>(amount)) > hardPrice)
        --amount;
    // The bound keeps `amount + 1` inside the 32-bit range.
    while (amount < MaxAmount && (converter.*cost)(static_cast<int32_t>(amount + 1)) <= hardPrice)
        ++amount;
    return static_cast<int32_t>(amount);
}

// A list shorter than the pack count reads as 0 instead of past its end.
int Entry(const std::vector<int>& values, size_t index)
{
    return index < values.size() ? values[index] : 0;
}
} // namespace

int32_t StorePricing::IncomeFloor()
{
    // Zero marks "none found yet": incomes 5, 0 and 3 give 3.
    int32_t lowest = 0;
    for (const auto& [name, dinosaur] : GameBalanceManager::DinossaurBalanceData())
        if (dinosaur.softCurrencyPerMinute > 0 && (lowest == 0 || dinosaur.softCurrencyPerMinute < lowest))
            lowest = dinosaur.softCurrencyPerMinute;
    return lowest > 0 ? lowest : 1;
}

int32_t StorePricing::ConverterSoftFor(int32_t hardPrice)
{
    return ConverterAmountFor(hardPrice, CreditConverter::Instance()->hardSoftRatio,
                              &CreditConverter::GetHCToSCConvertCost);
}

int32_t StorePricing::ConverterResearchFor(int32_t hardPrice)
{
    return ConverterAmountFor(hardPrice, CreditConverter::Instance()->hardReseachRatio,
                              &CreditConverter::GetHCToRCConvertCost);
}

std::vector<StorePack> StorePricing::SoftPacks(const StoreBalanceData& store, int32_t incomePerMinute,
                                               int32_t incomeFloor)
{
    const int64_t income = std::max<int64_t>({incomePerMinute, incomeFloor, 1});
    std::vector<StorePack> packs;
    for (size_t j = 0; j < store.SoftCurrencyPackCount(); ++j)
    {
        const int32_t price = std::max(0, Entry(store.softCurrencyPackCost, j));
        const int64_t minutes = std::max(0, Entry(store.softCurrencyPackMinutes, j));
        // The product is 64-bit until saturated. 60 minutes at income 5 give 300; if the price
        // converts to 400, the pack holds 400.
        const int32_t amount = std::max(Saturate(minutes * income), ConverterSoftFor(price));
        packs.push_back({CreditAmount(CreditsNames::SC, amount), CreditAmount(CreditsNames::HC, price)});
    }
    return packs;
}

std::vector<StorePack> StorePricing::ResearchPacks(const StoreBalanceData& store)
{
    std::vector<StorePack> packs;
    for (size_t j = 0; j < store.MuseumCurrencyPackCount(); ++j)
    {
        const int32_t price = std::max(0, Entry(store.museumCurrencyCost, j));
        // The base amount comes straight from the balance, without scaling by income.
        const int32_t amount = std::max(Saturate(Entry(store.museumCurrencyPack, j)), ConverterResearchFor(price));
        packs.push_back({CreditAmount(CreditsNames::MC, amount), CreditAmount(CreditsNames::HC, price)});
    }
    return packs;
}

} // namespace Cretavale::Widgets
