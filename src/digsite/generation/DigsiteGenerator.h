#pragma once

#include "balance/BalanceRecords.h"
#include "digsite/DigContent.h"
#include "digsite/DigsiteTypes.h"
#include "digsite/IDigsiteAmberSource.h"
#include "digsite/expedition/visit/ExpeditionData.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class IRandom;
} // namespace engine

namespace Cretavale
{
class ITutorialService;
}

namespace Cretavale::Digsite::Collectables
{
class DiggingCollectableConfig;
}

namespace Cretavale::Digsite
{

class DiggingBlock;
class IDigsiteCollectionSource;

// One cell of the dig grid: what the generation decided for it, and the scene's objects once they are built.
struct BlockSlot
{
    engine::Vector3 position; // world position of the cell's centre
    Vector3Int gridCoordenates;
    const BlockKindContent* blockKind = nullptr;
    int32_t hardness = 1;
    bool isDefaultBlock = true;
    bool hasBlock = true;
    bool hasCollectable = false;
    bool forceEmptyBlock = false;  // the front lower edge: never a harder block or a find, but may be emptied
    int32_t collectableIndex = -1; // in the generator's placed collectables
    const CoverContent* cover = nullptr;
    const PropContent* prop = nullptr;

    DiggingBlock* block = nullptr;
    Collectables::DiggingCollectableConfig* collectableConfig = nullptr;
    engine::GameObject* collectable = nullptr;
};

// A buried find as the generation placed it: its shape, anchor cell and the cells it fills.
struct PlacedCollectable
{
    const ShapeContent* shape = nullptr;
    Vector3Int anchor;
    std::vector<Vector3Int> cells;
    Expedition::DigsiteFossilConfig fossil; // fossils: the bone
};

struct PositioningResult
{
    bool Success = false;
    Vector3Int Placement;
    int32_t CollectableIndex = -1;
};

// The visit and what the scene adds to it.
struct DigsiteGenerationSettings
{
    Expedition::ExpeditionData visit;
    std::vector<DigsitePropStats> propStats;
    std::shared_ptr<const DigContent> content;
    engine::Vector3 origin;
    float blockSide = 0.5f;
    bool debugForceAmberAppearance = false;
};

// Where the rolls come from and whom the generation asks; the sources and the tutorial may be null (no amber,
// no collection item, no guided onboarding).
struct DigsiteGenerationServices
{
    engine::IRandom* random = nullptr;
    IDigsiteAmberSource* amber = nullptr;
    IDigsiteCollectionSource* collections = nullptr;
    const ITutorialService* tutorial = nullptr;
};

// Builds one visit's grid: plain blocks, harder kinds in clusters, covers and props on the surface, buried finds
// by their shapes, empty cells carved from the top. Every loop is bounded; what cannot be placed is logged and
// left out. The same settings and random numbers give the same visit. Main thread only.
class DigsiteGenerator
{
public:
    static constexpr float Diagonal = 1.4142135f;
    static constexpr int32_t BlockFailureLimit = 50;
    static constexpr int32_t EmptySpaceMissLimit = 200;
    static constexpr int32_t PositionAttempts = 51;
    static constexpr int32_t FossilRedistributions = 11;
    static constexpr int32_t CollectionItemPlacements = 10;

    // Checks the settings: throws std::runtime_error when no grid can be built (dimensions out of range, a plain
    // block the content lacks, no random source); harder kinds, props and bones the content lacks are left out
    // with a log line.
    DigsiteGenerator(DigsiteGenerationSettings settings, DigsiteGenerationServices services);

    void GenerateDigsite();

    void GenerateGrid();
    void DistributeBlocks(const BlockKindContent& kind, int32_t total);
    bool AddBlockAtCoordinate(const BlockKindContent& kind, Vector3Int cell, bool canReplaceNonDefaultBlock);
    Vector3Int GetAdjacentCoordinate(Vector3Int cell, engine::Vector3 weight);
    void DistributeEmptySpaces(int32_t amount);
    bool RemoveBlockAtCoordinate(Vector3Int cell);
    void SetBlockProps(BlockSlot& slot);
    const CoverContent* GetRandomBlockCover();

    void DistributeAllCollectables();
    int32_t DistributeFossils(int32_t forceMinFossils);
    int32_t DoDistributeFossils();
    void ClearFossilsDistribution();
    int32_t TryDistributeAmber();
    int32_t DistributeAmber(const DigsiteAmberPlacement& placement);
    int32_t TryDistributeCollectionItem();
    int32_t DistributeCollectionItem();
    PositioningResult TryPlaceCollectable(const ShapeContent& shape, std::span<const int32_t> possibleYs,
                                          bool shouldConsiderMinDepth);
    // (-1, -1, -1) when no anchor was found in PositionAttempts tries.
    Vector3Int FindCollectableOpenPosition(std::span<const Vector3Int> offsets, std::span<const int32_t> possibleYs,
                                           bool shouldConsiderMinDepth);
    int32_t InsertCollectableInPosition(const ShapeContent& shape, std::span<const Vector3Int> offsets,
                                        Vector3Int anchor);
    bool EnsureAmberIsOnBlockWithHardness(Vector3Int cell, int32_t hardness);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t depth() const { return depth_; }
    bool InBounds(Vector3Int cell) const;
    BlockSlot& Slot(Vector3Int cell) { return grid_[Index(cell)]; }
    const BlockSlot& Slot(Vector3Int cell) const { return grid_[Index(cell)]; }
    std::vector<BlockSlot>& Grid() { return grid_; }
    const std::vector<BlockSlot>& Grid() const { return grid_; }
    const std::vector<PlacedCollectable>& Collectables() const { return placed_; }
    const DigsiteGenerationSettings& Settings() const { return settings_; }
    // The world position of a cell's centre on the lattice.
    engine::Vector3 CellPosition(Vector3Int cell) const;

    int32_t FossilTotal = 0;
    int32_t AmberTotal = 0;
    int32_t CollectionItemTotal = 0;

private:
    size_t Index(Vector3Int cell) const { return (static_cast<size_t>(cell.x) * height_ + cell.y) * depth_ + cell.z; }
    Vector3Int RandomCell();
    // The template of a block of a given hardness: the plain block below 2, else a listed harder kind of it
    // (the list's entry hardness - 2 first, as the balance orders them); null when the visit has none.
    const BlockKindContent* TemplateForHardness(int32_t hardness) const;

    struct Kind
    {
        const BlockKindContent* kind;
        int32_t amount;
    };
    struct Prop
    {
        std::string id;
        int32_t chance;
    };

    DigsiteGenerationSettings settings_;
    DigsiteGenerationServices services_;
    int32_t width_ = 0, height_ = 0, depth_ = 0;
    const BlockKindContent* defaultBlock_ = nullptr;
    std::vector<Kind> kinds_;
    std::vector<Prop> props_;
    int32_t propChanceWeightSum_ = 0;
    std::vector<BlockSlot> grid_;
    std::vector<PlacedCollectable> placed_;
};

} // namespace Cretavale::Digsite
