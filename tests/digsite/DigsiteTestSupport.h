/*
 * Supplies fakes and inputs for dig generation tests: an in-memory streak save, fixed luck limits,
 * an amber source and a collection source, and helpers that build a visit and generator settings
 * from the balance. Amber rolls pass through a real CollectableAppearanceController over the
 * in-memory save, so a test can read the streaks afterwards. Collection rolls are answered from
 * plain flags. Tests set the public fields before generation and read the counters after it.
 */
#pragma once

#include "balance/GameBalanceManager.h"
#include "collection/collections/CollectableAppearanceController.h"
#include "digsite/DemoVisit.h"
#include "digsite/DigContent.h"
#include "digsite/IDigsiteAmberSource.h"
#include "digsite/IDigsiteCollectionSource.h"
#include "digsite/generation/DigsiteGenerator.h"
#include "engine/core/Random.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace digsitetest
{

using namespace Cretavale::Digsite;
using Cretavale::Expedition::ExpeditionData;
using Cretavale::Expedition::ExpeditionTheme;
using testing_support::ScriptedRandom;

// Appearance streaks kept in memory.
class MemoryAppearanceSave final : public Cretavale::Digsite::Collectables::ICollectableAppearanceSave
{
public:
    int GetAppearanceStreak() const override { return appear; }
    int GetNonAppearanceStreak() const override { return nonAppear; }
    int GetGoodLuckProtectionDurationLeft() const override { return penalty; }
    void SetGoodLuckProtectionDurationLeft(int value) override { penalty = value; }
    void UpdateAppearanceStreak(bool didAppear) override
    {
        // One streak grows while the other drops to zero: two appearances and then a miss leave
        // appear at 0 and nonAppear at 1.
        if (didAppear)
        {
            ++appear;
            nonAppear = 0;
        }
        else
        {
            appear = 0;
            ++nonAppear;
        }
    }
    void ResetAppearanceStreaks() override { appear = nonAppear = 0; }
    bool GetHasAnalyzedACollectable() const override { return analyzed; }
    void SetHasAnalyzedACollectable(bool value) override { analyzed = value; }

    int appear = 0, nonAppear = 0, penalty = 0;
    bool analyzed = false;
};

// Fixed limits keep the luck results independent of the balance data.
class LuckLimits final : public Cretavale::Digsite::Collectables::ICollectableLuckConfig
{
public:
    int GetAppearStreakLimit() const override { return 3; }
    int GetNonAppearStreakLimit() const override { return 4; }
    int GetAppearanceStreakPenaltyDuration() const override { return 2; }
};

// The amber side as the amber service answers it, over a real luck controller and an in-memory save.
class FakeAmberSource final : public IDigsiteAmberSource
{
public:
    FakeAmberSource() : save(std::make_shared<MemoryAppearanceSave>()), luck(limits, save) {}

    bool GetHasUnlockedAmberFeature() const override { return unlocked; }
    std::optional<DigsiteAmberPlacement> GetDigsiteAmberConfig(int32_t) const override { return placement; }
    bool TryLuckProtectAmberAppearance(float chance) override
    {
        ++rolls;
        // The streaks are captured before the roll can change them, so RecordAmberNotPlaced can
        // start from the state before it. A later roll replaces the snapshot.
        snapshot.emplace(*save);
        return luck.TryLuckProtectCollectableAppearance(chance);
    }
    void RecordAmberNotPlaced() override
    {
        ++notPlaced;
        // Needs an earlier roll, since the snapshot is empty until then.
        snapshot->RecordNonAppearanceInstead(*save);
    }
    std::vector<std::string> GetRevealedDinoNamesInDigsite(int32_t) const override { return revealed; }

    bool unlocked = true;
    std::optional<DigsiteAmberPlacement> placement = DigsiteAmberPlacement{2, 1.0f, {0, 1}, 2};
    std::vector<std::string> revealed = {"Stegosaurus"};
    int rolls = 0;
    int notPlaced = 0;
    // limits and save must stay declared above luck: members are built in declaration order, and
    // luck is constructed from both.
    LuckLimits limits;
    std::shared_ptr<MemoryAppearanceSave> save;
    Cretavale::Digsite::Collectables::CollectableAppearanceController luck;
    std::optional<AppearanceStreakSnapshot> snapshot;
};

class FakeCollectionSource final : public IDigsiteCollectionSource
{
public:
    bool MaySpawnCollectableItem(int32_t) const override { return maySpawn; }
    bool TryLuckProtectCollectionItemAppearance(int32_t) override
    {
        // Counted even when the answer is no, so a test can tell a failed roll from one that was
        // not asked for.
        ++rolls;
        return appears;
    }
    bool TryGetEligibleItemForDigsite(int32_t, std::string& itemId, std::string& collectionId) override
    {
        if (!eligible)
            return false;
        itemId = "Ammonite";
        collectionId = "TraceFossils";
        return true;
    }
    bool maySpawn = true;
    bool appears = true;
    bool eligible = true;
    int rolls = 0;
};

// Rolls the visit from its own Random, so building it takes no draws from the generator's. An id
// without a balance record throws.
inline ExpeditionData Visit(int32_t expeditionId, uint64_t seed)
{
    engine::Random random(seed);
    auto visit = MakeVisitFromBalance(expeditionId, random);
    if (!visit)
        throw std::logic_error("no balance record for digsite " + std::to_string(expeditionId));
    return *visit;
}

inline DigsiteGenerationSettings Settings(ExpeditionData visit)
{
    DigsiteGenerationSettings settings;
    settings.content = DigContent::Shipped();
    // Must run after content is set and before visit is moved away, because it reads both.
    settings.propStats =
        settings.content->WithSurfaceWeights(Cretavale::GameBalanceManager::GetDigsite(visit.expeditionId)->propStats);
    settings.visit = std::move(visit);
    return settings;
}

} // namespace digsitetest
