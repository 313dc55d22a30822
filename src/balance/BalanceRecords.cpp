#include "balance/BalanceRecords.h"

#include "engine/log/Log.h"

#include <algorithm>

namespace Cretavale
{

namespace
{
template <class T> T Entry(const std::vector<T>& values, int index, T fallback, const char* name)
{
    if (index >= 0 && static_cast<size_t>(index) < values.size())
        return values[index];
    engine::Log::Error("[GameBalanceManager] " + std::string(name) + " has no entry " + std::to_string(index) +
                       " (it holds " + std::to_string(values.size()) + ")");
    return fallback;
}
} // namespace

float GameConstantsBalance::FossilRarityMultiplier(int rarity, float fallback) const
{
    return Entry(fossilRarityMultiplier, rarity, fallback, "fossilRarityMultiplier");
}

int GameConstantsBalance::MuseumUnlockCost(int expansion, int fallback) const
{
    return Entry(museumUnlockCost, expansion, fallback, "museumUnlockCost");
}

size_t StoreBalanceData::SoftCurrencyPackCount() const
{
    return std::min(softCurrencyPackMinutes.size(), softCurrencyPackCost.size());
}

size_t StoreBalanceData::MuseumCurrencyPackCount() const
{
    return std::min(museumCurrencyPack.size(), museumCurrencyCost.size());
}

} // namespace Cretavale
