#pragma once

// The older inventory file, "Inventory.data". Only the inventory's data migration reads it; nothing writes it
// any more (tests write fixtures with our writer).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Cretavale
{

// The fields both kinds of older finds carry.
struct LegacyCollectableData
{
    int32_t totalTimeToRevealInSeconds = 0;
    int64_t startAnalysisTimeTicks = 0;
    int64_t timeFoundTicks = 0;
    bool waitingToAnalysis = false;
    bool inAnalysis = false;
    bool finishedAnalysis = false;
    bool revealed = false;
    int32_t analysisState = 0;
    int32_t originalExpeditionId = 0;

    bool operator==(const LegacyCollectableData&) const = default;
};

// Class "FossilData" of the file.
struct LegacyFossilData : LegacyCollectableData
{
    std::optional<std::string> dinossaur;
    int32_t dinossaurId = 0;
    std::optional<std::string> nameString;
    std::optional<std::string> fossil;
    std::optional<std::vector<std::string>> fossilMeshNames;
    int32_t rarity = 0;

    bool operator==(const LegacyFossilData&) const = default;
};

// Class "AmberData" of the file.
struct LegacyAmberData : LegacyCollectableData
{
    int32_t dinossaurId = 0;

    bool operator==(const LegacyAmberData&) const = default;
};

struct InventoryData
{
    static constexpr const char* FileName = "Inventory.data";
    static constexpr const char* TypeName = "InventoryData";

    std::optional<std::vector<LegacyFossilData>> fossilCollected;
    std::optional<std::vector<LegacyAmberData>> amberCollected;
    std::optional<std::vector<std::string>> dinossaurUnlocked; // dinosaur balance names

    bool operator==(const InventoryData&) const = default;
};

} // namespace Cretavale
