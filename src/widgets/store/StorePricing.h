#pragma once

#include "balance/BalanceRecords.h"
#include "economy/game-credits/CreditAmount.h"

#include <cstdint>
#include <vector>

namespace Cretavale::Widgets
{

// One pack of the store: what it gives and its price in hard currency.
struct StorePack
{
    CreditAmount credit;
    CreditAmount price;
    bool operator==(const StorePack&) const = default;
};

// The store's packs from the store balance and the museum's income.
//
// A soft pack holds its minutes of museum income. The income counts at least `incomeFloor` a minute (the lowest
// income a placed dinosaur earns), so a new player with no income yet is offered a real pack instead of 0. No
// pack gives less per hard unit than the currency purchase modal's converter: a pack smaller than what its price
// converts to is raised to that amount (this holds for remote store values too). Amounts saturate at the 32-bit
// range.
class StorePricing
{
public:
    // The lowest soft income per minute of the dinosaurs in the balance data; 1 when none has one.
    static int32_t IncomeFloor();
    // The most soft (or research) currency that `hardPrice` buys through the converter.
    static int32_t ConverterSoftFor(int32_t hardPrice);
    static int32_t ConverterResearchFor(int32_t hardPrice);

    static std::vector<StorePack> SoftPacks(const StoreBalanceData& store, int32_t incomePerMinute,
                                            int32_t incomeFloor);
    static std::vector<StorePack> ResearchPacks(const StoreBalanceData& store);
};

} // namespace Cretavale::Widgets
