/*
 * Turns one visit's settings into a filled grid of cells and a list of the finds buried in it. The
 * constructor checks the settings and resolves names to templates; GenerateDigsite then lays plain
 * blocks, scatters harder kinds, buries finds and carves empty cells, in that order. These steps
 * share grid_ and placed_, linked by each slot's collectableIndex, so the two have to stay in
 * step. Placing works by trial: draw a cell, let a helper accept or refuse it, stop at the wanted
 * amount or a fixed limit. Adding, dropping or reordering a random draw changes the visit that a
 * seed gives.
 */
#include "digsite/generation/DigsiteGenerator.h"

#include "collection/collections/CollectionAnalytics.h"
#include "digsite/DigsiteAnalytics.h"
#include "digsite/IDigsiteCollectionSource.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "tutorial-gate/ITutorialService.h"

#include <algorithm>
#include <stdexcept>

namespace Cretavale::Digsite
{

namespace
{
constexpr const char* Channel = "digsite";
// Caps each side of the grid. At most 64 * 64 * 64 = 262144 cells can exist, so cell counts fit
// easily in an int32_t.
constexpr int32_t MaxDimension = 64;

} // namespace

DigsiteGenerator::DigsiteGenerator(DigsiteGenerationSettings settings, DigsiteGenerationServices services)
    : settings_(std::move(settings)), services_(services)
{
    // Read from the member: the parameter `settings` has already been moved from.
    const auto& visit = settings_.visit;
    if (!services_.random)
        throw std::runtime_error("The digsite generation has no random source");
    if (!settings_.content)
        throw std::runtime_error("The digsite generation has no dig content");
    width_ = visit.dimensions.x;
    height_ = visit.dimensions.y;
    depth_ = visit.dimensions.z;
    if (width_ < 1 || height_ < 1 || depth_ < 1 || width_ > MaxDimension || height_ > MaxDimension ||
        depth_ > MaxDimension)
        throw std::runtime_error("The digsite's grid of " + std::to_string(width_) + " x " + std::to_string(height_) +
                                 " x " + std::to_string(depth_) + " cannot be built");
    defaultBlock_ = settings_.content->FindBlock(visit.defaultBlock);
    if (!defaultBlock_)
        throw std::runtime_error("The digsite's plain block \"" + visit.defaultBlock + "\" is not in the dig content");

    for (const auto& entry : visit.blocksAmountList)
    {
        // An empty name skips the lookup and is reported like an unknown one.
        const BlockKindContent* kind =
            entry.blockPrefab.empty() ? nullptr : settings_.content->FindBlock(entry.blockPrefab);
        if (!kind)
        {
            engine::Log::Error("[DigsiteController] The block kind \"" + entry.blockPrefab + "\" of digsite " +
                                   std::to_string(visit.expeditionId) + " has no template; it is left out",
                               Channel);
            continue;
        }
        // A negative amount becomes 0. A kind with amount 0 still stays in the list, because
        // TemplateForHardness searches it for the amber's block.
        kinds_.push_back({kind, std::max(entry.amount, 0)});
    }
    for (const auto& stats : settings_.propStats)
    {
        // Entries without a positive chance would break the weighted roll in SetBlockProps, which
        // subtracts the chances one after another.
        if (stats.chanceToSpawn <= 0)
            continue;
        // "Empty" and "Cover" are outcomes that SetBlockProps handles itself, so they need no prop
        // template.
        if (stats.id != "Empty" && stats.id != "Cover" && !settings_.content->FindProp(stats.id))
        {
            engine::Log::Error("[DigsiteController] The prop \"" + stats.id + "\" of digsite " +
                                   std::to_string(visit.expeditionId) + " has no template; it is left out",
                               Channel);
            continue;
        }
        props_.push_back({stats.id, stats.chanceToSpawn});
        // Must stay the exact sum of the chances kept in props_, since it is the upper bound of
        // the roll in SetBlockProps. An entry that is left out must not count here.
        propChanceWeightSum_ += stats.chanceToSpawn;
    }
}

// Slot() indexes the grid without a check, so any cell that may lie outside has to pass here
// first.
bool DigsiteGenerator::InBounds(Vector3Int cell) const
{
    return cell.x >= 0 && cell.y >= 0 && cell.z >= 0 && cell.x < width_ && cell.y < height_ && cell.z < depth_;
}

engine::Vector3 DigsiteGenerator::CellPosition(Vector3Int cell) const
{
    const float side = settings_.blockSide;
    // Odd z rows are shifted by half a cell, and rows lie half a block diagonal apart, so the
    // blocks stand turned by 45 degrees and interlock. With side 0.5 and origin 0, cell (2, 0, 1)
    // has across = 2.5, which gives x = 0.5 * 2.5 * 1.4142 = 1.77 and z = 0.5 * 1.4142 * 0.5 =
    // 0.35.
    const float across = cell.z % 2 == 0 ? static_cast<float>(cell.x) : static_cast<float>(cell.x) + 0.5f;
    return {settings_.origin.x + side * across * Diagonal, settings_.origin.y + side * static_cast<float>(cell.y),
            settings_.origin.z + side * Diagonal * 0.5f * static_cast<float>(cell.z)};
}

void DigsiteGenerator::GenerateDigsite()
{
    GenerateGrid();
    for (const Kind& kind : kinds_)
        DistributeBlocks(*kind.kind, kind.amount);
    // Finds come after the harder blocks, because amber looks at the block under its anchor and
    // may swap it.
    DistributeAllCollectables();
    // Carving comes last: RemoveBlockAtCoordinate spares cells that hold a find, and
    // AddBlockAtCoordinate does not look at hasBlock, so a kind added later could land in an
    // emptied cell.
    DistributeEmptySpaces(settings_.visit.emptySpaces);
}

void DigsiteGenerator::GenerateGrid()
{
    // Resets each slot to its defaults, so a second generation keeps nothing of the first. The
    // cast on the first factor makes the whole product a size_t.
    grid_.assign(static_cast<size_t>(width_) * height_ * depth_, BlockSlot{});
    placed_.clear();
    for (int32_t x = 0; x < width_; ++x)
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t z = 0; z < depth_; ++z)
            {
                BlockSlot& slot = Slot({x, y, z});
                slot.gridCoordenates = {x, y, z};
                slot.position = CellPosition({x, y, z});
                slot.blockKind = defaultBlock_;
                slot.hardness = defaultBlock_->hardness;
                // Marks a wedge along the low y, low z edge. In a grid of at least 3 by 3 in y and
                // z this is six cells for each x: z 0 to 2 at y 0, z 0 and 1 at y 1, z 0 at y 2.
                // The block itself stays until it is carved.
                slot.forceEmptyBlock = y + z <= 2;
                // Only the top layer is exposed at this point. Lower blocks get their roll when
                // RemoveBlockAtCoordinate uncovers them.
                if (y == height_ - 1)
                    SetBlockProps(slot);
            }
}

Vector3Int DigsiteGenerator::RandomCell()
{
    // One statement per axis fixes the order of the draws as x, y, z. Inside a call's argument
    // list that order would be unspecified, and the same seed could give different cells.
    Vector3Int cell;
    cell.x = services_.random->Range(0, width_);
    cell.y = services_.random->Range(0, height_);
    cell.z = services_.random->Range(0, depth_);
    return cell;
}

void DigsiteGenerator::SetBlockProps(BlockSlot& slot)
{
    // Weighted pick: the roll is compared with each chance in turn and reduced by the chances it
    // passes. With Empty 50, Cover 30 and a prop at 20, a roll of 65 passes Empty, becomes 15, and
    // lands on Cover because 15 < 30.
    int32_t r = services_.random->Range(0, propChanceWeightSum_);
    for (const Prop& prop : props_)
    {
        if (r < prop.chance)
        {
            if (prop.id == "Empty")
            {
                slot.cover = nullptr;
                slot.prop = nullptr;
            }
            else if (prop.id == "Cover")
            {
                slot.cover = GetRandomBlockCover();
                slot.prop = nullptr;
            }
            else
            {
                // A prop comes together with a cover, which may still be null for a cave or a
                // theme without covers.
                slot.cover = GetRandomBlockCover();
                slot.prop = settings_.content->FindProp(prop.id);
            }
            return;
        }
        r -= prop.chance;
    }
}

const CoverContent* DigsiteGenerator::GetRandomBlockCover()
{
    // Returns before any draw, so a cave uses up no random number for covers.
    if (settings_.visit.theme == Expedition::ExpeditionTheme::CAVE)
        return nullptr;
    auto covers = settings_.content->CoversOf(settings_.visit.theme);
    if (covers.empty())
        return nullptr;
    return covers[services_.random->Range(0, static_cast<int32_t>(covers.size()))];
}

void DigsiteGenerator::DistributeBlocks(const BlockKindContent& kind, int32_t total)
{
    const float clusterChance = settings_.visit.clusterBlockChance;
    int32_t placed = 0;
    // Counts refused starting cells over the whole call, not in a row; refused steps while a
    // cluster grows are not counted. On a crowded grid the call may therefore end below `total`,
    // which is logged.
    int32_t failures = 0;
    while (placed < total && failures < BlockFailureLimit)
    {
        Vector3Int current = RandomCell();
        if (!AddBlockAtCoordinate(kind, current, false))
        {
            ++failures;
            continue;
        }
        ++placed;
        float f = services_.random->Value();
        // Each placed block rolls anew whether its cluster goes on. With a chance of 0.75, a roll
        // of 0.4 grows the cluster and a roll of 0.9 ends it, and the outer loop draws a new
        // starting cell.
        while (placed < total && f < clusterChance)
        {
            bool grew = false;
            for (int32_t k = 0;; ++k)
            {
                // `current` moves on even when the cell is refused, so the walk can cross occupied
                // cells, and the next block need not touch the last one.
                current = GetAdjacentCoordinate(current, {1, 1, 1});
                if (AddBlockAtCoordinate(kind, current, false))
                {
                    ++placed;
                    f = services_.random->Value();
                    grew = true;
                    break;
                }
                const float f2 = services_.random->Value();
                // The limit on k is needed for a cluster chance of 1 or more, where the roll alone
                // might never end the walk. It allows 51 refused steps, k = 0 to 50.
                if (k >= BlockFailureLimit || !(f2 < clusterChance))
                    break;
            }
            if (!grew)
                break;
        }
    }
    if (placed < total)
        engine::Log::Warning("[DigsiteController] Only " + std::to_string(placed) + " of " + std::to_string(total) +
                                 " blocks of \"" + kind.id + "\" found room after " +
                                 std::to_string(BlockFailureLimit) + " refused cells",
                             Channel);
}

// Swaps the block's template in place and reports whether the cell took it. A find in the cell
// stays, which lets EnsureAmberIsOnBlockWithHardness change the block around an amber already
// placed. hasBlock is neither checked nor set.
bool DigsiteGenerator::AddBlockAtCoordinate(const BlockKindContent& kind, Vector3Int cell,
                                            bool canReplaceNonDefaultBlock)
{
    if (!InBounds(cell))
        return false;
    BlockSlot& slot = Slot(cell);
    // A cell that already holds a placed kind is refused unless the caller allows replacing, so
    // clusters do not overwrite each other and each success in DistributeBlocks uses up a plain
    // cell.
    if (slot.forceEmptyBlock || (!slot.isDefaultBlock && !canReplaceNonDefaultBlock))
        return false;
    slot.isDefaultBlock = false;
    slot.blockKind = &kind;
    slot.hardness = kind.hardness;
    // The new block comes without the old one's cover and prop.
    slot.cover = nullptr;
    slot.prop = nullptr;
    return true;
}

// Steps one cell along one axis, chosen by weight. With {1, 1, 3} the total is 5, so a value of
// 0.5 gives r = 2.5, which lies beyond x and y and moves along z.
Vector3Int DigsiteGenerator::GetAdjacentCoordinate(Vector3Int cell, engine::Vector3 weight)
{
    const float total = weight.x + weight.y + weight.z;
    const float r = services_.random->Value() * total;
    const int32_t sign = services_.random->Range(0, 2) == 0 ? -1 : 1;
    // The clamp keeps the result in the grid, but at a border it can return the very cell it was
    // given. Callers must expect that cell to be refused again.
    if (r < weight.x)
        cell.x = std::clamp(cell.x + sign, 0, width_ - 1);
    else if (r <= weight.x + weight.y)
        cell.y = std::clamp(cell.y + sign, 0, height_ - 1);
    else
        cell.z = std::clamp(cell.z + sign, 0, depth_ - 1);
    return cell;
}

void DigsiteGenerator::DistributeEmptySpaces(int32_t amount)
{
    if (amount < 1)
        return;
    const float clusterChance = settings_.visit.clusterEmptySpaceChance;
    int32_t removed = 0;
    // Counts misses in a row: each carved cell sets it back to 0, unlike the failure count in
    // DistributeBlocks.
    int32_t misses = 0;
    while (removed < amount)
    {
        Vector3Int current = RandomCell();
        if (!RemoveBlockAtCoordinate(current))
        {
            if (++misses >= EmptySpaceMissLimit)
            {
                engine::Log::Warning("[DigsiteController] Only " + std::to_string(removed) + " of " +
                                         std::to_string(amount) + " empty cells could be carved after " +
                                         std::to_string(EmptySpaceMissLimit) + " misses in a row",
                                     Channel);
                return;
            }
            continue;
        }
        ++removed;
        misses = 0;
        float f = services_.random->Value();
        while (removed < amount && f < clusterChance)
        {
            bool grew = false;
            while (true)
            {
                // The weight of 3 on z makes carved clusters spread mostly along the rows' axis; a
                // step in x or y is taken less often.
                current = GetAdjacentCoordinate(current, {1, 1, 3});
                if (RemoveBlockAtCoordinate(current))
                {
                    ++removed;
                    misses = 0;
                    f = services_.random->Value();
                    grew = true;
                    break;
                }
                const float f2 = services_.random->Value();
                if (misses >= EmptySpaceMissLimit)
                {
                    // Growth shares the miss counter with the outer search. Resetting it when a
                    // cluster ends gives the next random starts their full allowance.
                    misses = 0;
                    break;
                }
                ++misses;
                if (!(f2 < clusterChance))
                {
                    misses = 0;
                    break;
                }
            }
            if (!grew)
                break;
        }
    }
}

// Empties a cell only when nothing stands above it, so carving goes from the top down and leaves
// no overhang. In a column of height 4, y = 2 can go only after y = 3 has gone.
bool DigsiteGenerator::RemoveBlockAtCoordinate(Vector3Int cell)
{
    if (!InBounds(cell))
        return false;
    BlockSlot& slot = Slot(cell);
    // A cell with a find keeps its block, and through the check below that also keeps the blocks
    // beneath it.
    if (slot.hasCollectable || !slot.hasBlock)
        return false;
    for (int32_t y = cell.y + 1; y < height_; ++y)
        if (Slot({cell.x, y, cell.z}).hasBlock)
            return false;
    slot.hasBlock = false;
    slot.cover = nullptr;
    slot.prop = nullptr;
    if (cell.y >= 1)
    {
        BlockSlot& below = Slot({cell.x, cell.y - 1, cell.z});
        // The block below is now the surface and gets its own cover and prop roll. Harder blocks
        // are left bare, as in AddBlockAtCoordinate.
        if (below.isDefaultBlock)
            SetBlockProps(below);
    }
    return true;
}

void DigsiteGenerator::DistributeAllCollectables()
{
    // Empties only the list, not the marks in the slots, so this expects a grid fresh from
    // GenerateGrid.
    placed_.clear();
    // Fossils go first: a redistribution clears the whole of placed_, which would also wipe out
    // amber or a collection item placed earlier.
    FossilTotal = DistributeFossils(0);
    AmberTotal = TryDistributeAmber();
    CollectionItemTotal = TryDistributeCollectionItem();
    if (AmberTotal > 0)
        DigsiteAnalytics::SendAmberAvailableAnalytics(FossilTotal, AmberTotal);
    if (CollectionItemTotal > 0)
        Collections::CollectionAnalytics::SendCollectionItemAvailableEvent(FossilTotal, AmberTotal,
                                                                           CollectionItemTotal);
}

int32_t DigsiteGenerator::DistributeFossils(int32_t forceMinFossils)
{
    // During the guided onboarding the tutorial's amount replaces the caller's minimum. Otherwise
    // the caller's value stands, and with 0 the first distribution is accepted as it is.
    if (services_.tutorial && !services_.tutorial->HasFinishedInitialGuidedOnboarding())
        forceMinFossils = services_.tutorial->GetFossilAmountForCurrentPart();
    int32_t placed = DoDistributeFossils();
    int32_t attempts = 0;
    while (placed < forceMinFossils)
    {
        engine::Log::Error("forceMinFossils (" + std::to_string(forceMinFossils) +
                               ") was not assured. Redistributing fossils!",
                           Channel);
        // One first distribution plus up to 11 repeats. When they all fall short, the last one is
        // kept, not the best one.
        if (attempts >= FossilRedistributions)
        {
            engine::Log::Error("Even after several retries, forceMinFossils (" + std::to_string(forceMinFossils) +
                                   ") was not assured. " + std::to_string(placed) + " fossils were placed!",
                               Channel);
            break;
        }
        // Without this the old fossils would keep their cells, and the same bones would be buried
        // twice.
        ClearFossilsDistribution();
        placed = DoDistributeFossils();
        ++attempts;
    }
    return placed;
}

int32_t DigsiteGenerator::DoDistributeFossils()
{
    int32_t count = 0;
    for (const auto& bone : settings_.visit.fossilConfigList)
    {
        if (bone.Name().empty())
        {
            engine::Log::Error("[DigsiteController] A bone of the visit has no name; it is left out", Channel);
            continue;
        }
        const ShapeContent* shape = settings_.content->FindShapeForBone(bone.Name(), bone.DinoId);
        if (!shape)
        {
            engine::Log::Error(
                "[DigsiteController] The bone \"" + bone.Name() + "\" has no buried shape; it is left out", Channel);
            continue;
        }
        // An empty layer list means any layer, and `true` asks for a place near enough to the top.
        PositioningResult result = TryPlaceCollectable(*shape, {}, true);
        if (!result.Success)
        {
            engine::Log::Warning("[DigsiteController] The bone \"" + bone.Name() + "\" found no room after " +
                                     std::to_string(PositionAttempts) + " tries; it is left out",
                                 Channel);
            continue;
        }
        // The bone is attached afterwards because TryPlaceCollectable knows only shapes. Amber and
        // collection items leave this field at its default.
        placed_[result.CollectableIndex].fossil = bone;
        ++count;
    }
    return count;
}

// Walks the cells recorded at placement, so only slots that hold a find are reset. Blocks, covers
// and props stay as they are.
void DigsiteGenerator::ClearFossilsDistribution()
{
    for (const PlacedCollectable& placed : placed_)
        for (Vector3Int cell : placed.cells)
        {
            BlockSlot& slot = Slot(cell);
            slot.hasCollectable = false;
            slot.collectableIndex = -1;
            slot.collectableConfig = nullptr;
            slot.collectable = nullptr;
        }
    placed_.clear();
}

int32_t DigsiteGenerator::TryDistributeAmber()
{
    const int32_t expeditionId = settings_.visit.expeditionId;
    if (!services_.amber)
    {
        engine::Log::Info("[DigsiteController] No amber source is registered; digsite " + std::to_string(expeditionId) +
                              " holds no amber",
                          Channel);
        return 0;
    }
    if (!services_.amber->GetHasUnlockedAmberFeature())
        return 0;
    auto placement = services_.amber->GetDigsiteAmberConfig(expeditionId);
    if (!placement)
    {
        engine::Log::Error("[DigsiteController] The amber balance has no entry for digsite " +
                               std::to_string(expeditionId) + "; it holds no amber",
                           Channel);
        return 0;
    }
    const ShapeContent* shape = settings_.content->FirstShapeOfKind(ShapeKind::Amber);
    if (!shape)
    {
        engine::Log::Error("[DigsiteController] The dig content has no amber shape; no amber is placed", Channel);
        return 0;
    }
    // Checked before the luck roll, so a digsite that lacks the needed block does not use up a
    // roll.
    if (!TemplateForHardness(placement->BlockHardness))
    {
        engine::Log::Error("[DigsiteController] Digsite " + std::to_string(expeditionId) +
                               " has no block of the amber's hardness " + std::to_string(placement->BlockHardness) +
                               "; it holds no amber",
                           Channel);
        return 0;
    }
    // Eligibility first, so the luck streaks only count digsites that could hold amber.
    if (services_.amber->GetRevealedDinoNamesInDigsite(expeditionId).empty())
    {
        engine::Log::Info("Could not distribute amber because no Dino from this digsite was revealed yet!", Channel);
        return 0;
    }
    if (!services_.amber->TryLuckProtectAmberAppearance(placement->AppearChance))
        return 0;
    const int32_t placed = DistributeAmber(*placement);
    if (placed == 0)
    {
        engine::Log::Warning("[DigsiteController] Amber was due in digsite " + std::to_string(expeditionId) +
                                 " but none fitted; it counts as not appeared",
                             Channel);
        // The luck call has already answered yes by now, so the amber source has to be told
        // separately that nothing was placed.
        services_.amber->RecordAmberNotPlaced();
    }
    return placed;
}

int32_t DigsiteGenerator::DistributeAmber(const DigsiteAmberPlacement& placement)
{
    const ShapeContent* shape = settings_.content->FirstShapeOfKind(ShapeKind::Amber);
    // No allowed layer is no place for amber (the placement search alone would read it as any layer).
    if (!shape || placement.SpawnAllowedLayers.empty())
        return 0;
    // An amber fills at least one cell, so more tries than cells can never all succeed.
    const int32_t cells = width_ * height_ * depth_;
    // In a grid of 10 x 5 x 10, a MaxAmber of 2000 becomes 500 tries and a negative one becomes 0.
    // The debug flag sets 2 tries here but does not skip the checks in TryDistributeAmber.
    int32_t tries = settings_.debugForceAmberAppearance ? 2 : std::clamp(placement.MaxAmber, 0, cells);
    int32_t count = 0;
    while (tries > 0)
    {
        PositioningResult result = TryPlaceCollectable(*shape, placement.SpawnAllowedLayers, false);
        // Only the block at the anchor is matched to the hardness, not those under the shape's
        // other cells.
        if (result.Success && EnsureAmberIsOnBlockWithHardness(result.Placement, placement.BlockHardness))
            ++count;
        --tries;
    }
    return count;
}

const BlockKindContent* DigsiteGenerator::TemplateForHardness(int32_t hardness) const
{
    // Also keeps the subtraction below from going negative, which as a size_t would become a huge
    // index.
    if (hardness < 2)
        return defaultBlock_;
    const size_t listed = static_cast<size_t>(hardness - 2);
    // Hardness 3 looks at entry 1 first. The entry's own hardness is compared as well, because a
    // kind left out by the constructor shifts the later ones forward; the loop below then finds
    // them.
    if (listed < kinds_.size() && kinds_[listed].kind->hardness == hardness)
        return kinds_[listed].kind;
    for (const Kind& kind : kinds_)
        if (kind.kind->hardness == hardness)
            return kind.kind;
    if (defaultBlock_->hardness == hardness)
        return defaultBlock_;
    return nullptr;
}

bool DigsiteGenerator::EnsureAmberIsOnBlockWithHardness(Vector3Int cell, int32_t hardness)
{
    const BlockKindContent* kind = TemplateForHardness(hardness);
    if (!kind)
        return false;
    BlockSlot& slot = Slot(cell);
    if (slot.blockKind == kind)
        return true;
    // Another kind of the same hardness is good enough, so it is not swapped. Below 2 this
    // shortcut does not apply, and the block must be the plain template itself.
    if (hardness >= 2 && slot.hardness == hardness)
        return true;
    // Replacing is allowed here, so this fails only for a cell outside the grid or on the forced
    // front edge.
    return AddBlockAtCoordinate(*kind, cell, true);
}

int32_t DigsiteGenerator::TryDistributeCollectionItem()
{
    const int32_t expeditionId = settings_.visit.expeditionId;
    // The order matters: the luck roll is reached only when a source exists and says that an item
    // may spawn here.
    if (!services_.collections || !services_.collections->MaySpawnCollectableItem(expeditionId) ||
        !services_.collections->TryLuckProtectCollectionItemAppearance(expeditionId))
        return 0;
    return DistributeCollectionItem();
}

int32_t DigsiteGenerator::DistributeCollectionItem()
{
    const ShapeContent* shape = settings_.content->FirstShapeOfKind(ShapeKind::CollectionItem);
    if (!shape)
    {
        engine::Log::Error("[DigsiteController] The dig content has no collection-item shape; none is placed", Channel);
        return 0;
    }
    // Places at most one item. Each round makes up to PositionAttempts draws of its own, so the
    // search gives up after 10 * 51 = 510 anchors.
    for (int32_t i = 0; i < CollectionItemPlacements; ++i)
        if (TryPlaceCollectable(*shape, {}, false).Success)
            return 1;
    engine::Log::Warning("[DigsiteController] No room for the collection item of digsite " +
                             std::to_string(settings_.visit.expeditionId) + " after " +
                             std::to_string(CollectionItemPlacements * PositionAttempts) + " tries; none is placed",
                         Channel);
    return 0;
}

PositioningResult DigsiteGenerator::TryPlaceCollectable(const ShapeContent& shape, std::span<const int32_t> possibleYs,
                                                        bool shouldConsiderMinDepth)
{
    const Vector3Int anchor = FindCollectableOpenPosition(shape.cells, possibleYs, shouldConsiderMinDepth);
    // A found anchor has x of 0 or more, so testing x alone is enough to recognise the failure
    // value.
    if (anchor.x == -1)
        return {};
    PositioningResult result;
    result.Success = true;
    result.Placement = anchor;
    result.CollectableIndex = InsertCollectableInPosition(shape, shape.cells, anchor);
    return result;
}

Vector3Int DigsiteGenerator::FindCollectableOpenPosition(std::span<const Vector3Int> offsets,
                                                         std::span<const int32_t> possibleYs,
                                                         bool shouldConsiderMinDepth)
{
    const int32_t minDepth = settings_.visit.fossilMinDepth;
    for (int32_t attempt = 0; attempt < PositionAttempts; ++attempt)
    {
        const int32_t ax = services_.random->Range(0, width_);
        const int32_t ay = services_.random->Range(0, height_);
        // Odd rows are shifted, so the same offset would bend a shape differently there: (0, 0, 1)
        // moves half a cell to the right from an even row but half a cell to the left from an odd
        // one. A depth of 6 gives anchor rows 0, 2 and 4.
        const int32_t az = 2 * services_.random->Range(0, depth_ / 2); // anchors on even rows keep row parity
        bool nearTop = false;
        bool acceptable = true;
        for (Vector3Int offset : offsets)
        {
            const Vector3Int cell{ax + offset.x, ay + offset.y, az + offset.z};
            // True once some cell has at most minDepth layers above it. With height 8 and minDepth
            // 2 that means y of 5 or more. One such cell is enough, and the rest of the shape may
            // lie deeper.
            if (cell.y >= height_ - minDepth - 1)
                nearTop = true;
            // The bounds test has to come first, because the two Slot() reads after it are
            // unchecked.
            if (!InBounds(cell) || Slot(cell).hasCollectable || Slot(cell).forceEmptyBlock)
            {
                acceptable = false;
                break;
            }
        }
        // The allowed layers apply to the anchor's y alone; other cells of the shape may reach
        // into other layers.
        if (acceptable && !possibleYs.empty() && std::ranges::find(possibleYs, ay) == possibleYs.end())
            acceptable = false;
        if (acceptable && (!shouldConsiderMinDepth || nearTop))
            return {ax, ay, az};
    }
    return {-1, -1, -1};
}

// Marks the cells without checking them, so the anchor must come from FindCollectableOpenPosition
// for the same offsets, with no other placement in between.
int32_t DigsiteGenerator::InsertCollectableInPosition(const ShapeContent& shape, std::span<const Vector3Int> offsets,
                                                      Vector3Int anchor)
{
    PlacedCollectable placed;
    placed.shape = &shape;
    placed.anchor = anchor;
    // Taken before the push, so it is the position the new entry will have. Entries are only
    // appended or cleared together, which keeps the indices stored in the slots valid.
    const auto index = static_cast<int32_t>(placed_.size());
    for (Vector3Int offset : offsets)
    {
        const Vector3Int cell = anchor + offset;
        BlockSlot& slot = Slot(cell);
        slot.hasCollectable = true;
        slot.collectableIndex = index;
        placed.cells.push_back(cell);
    }
    placed_.push_back(std::move(placed));
    return index;
}

} // namespace Cretavale::Digsite
