#pragma once

#include "collection/inventory/CollectableData.h"
#include "digsite/DigContent.h"
#include "digsite/DigsiteTypes.h"
#include "digsite/expedition/visit/ExpeditionData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace Cretavale::Catalogue
{
class DinossaurConfig;
}

namespace Cretavale::Digsite::Collectables
{

// One cell a buried shape fills: a child object of the shape, its offset from the shape's anchor cell.
class GridCoordinateData final : public engine::Behaviour
{
public:
    Vector3Int coordinates;
    std::shared_ptr<engine::Behaviour> Clone() const override { return CopyOf(*this); }
};

// The config on a buried shape's root: where its pivot and effect point are, which cells it fills, and the found
// record it makes when it is uncovered. One kind per kind of find.
class DiggingCollectableConfig : public engine::Behaviour
{
public:
    static constexpr float DIAGONAL = 1.4142135f;

    engine::GameObject* pivotTransform = nullptr; // lands on the anchor cell
    engine::GameObject* fxTransform = nullptr;    // where the uncover effect, the crate and the radar marker go
    engine::Color boxGizmoColor{1, 1, 1, 0.2f};
    float blockSide = 0.5f;

    virtual ShapeKind Kind() const = 0;

    // The offsets of the GridCoordinateData on the root and its active descendants, in hierarchy order; a new
    // list on every call.
    std::vector<Vector3Int> GetCollectableCoordinates() const;
    // Where a cell offset lies from the pivot, on the grid's lattice (odd rows shifted by half a diagonal).
    engine::Vector3 GetGridPosition(int x, int y, int z) const;

    // The found record of this find, with id -1 so the inventory gives it one. Null when there is nothing to
    // record (a collection item with no eligible item).
    virtual std::shared_ptr<Inventory::CollectableData> CreateCollectable(int32_t expeditionId) = 0;
};

class DiggingFossilConfig final : public DiggingCollectableConfig
{
public:
#if CRETAVALE_DEV_BUILD
    // QA switch: once the guided onboarding is over, every fossil is of the highest quality, without a draw.
    static inline bool onlySuperbFossils = false;
#endif

    int32_t dinoId = 0;
    std::string fossilName;

    ShapeKind Kind() const override
    {
        return ShapeKind::Fossil;
    }
    void Init(const Expedition::DigsiteFossilConfig& config);
    // The quality index (FossilRarity) of a new fossil of the dinosaur.
    int ChooseFossilRarity(const Catalogue::DinossaurConfig& dino) const;
    std::shared_ptr<Inventory::CollectableData> CreateCollectable(int32_t expeditionId) override;
};

class DiggingAmberConfig final : public DiggingCollectableConfig
{
public:
    std::shared_ptr<Catalogue::DinossaurConfig> dinossaur; // chosen when the amber is uncovered

    ShapeKind Kind() const override { return ShapeKind::Amber; }
    // One of the digsite's revealed dinosaurs, drawn uniformly; throws when there is none.
    std::shared_ptr<Catalogue::DinossaurConfig> ChooseDino(int32_t expeditionId) const;
    std::shared_ptr<Inventory::CollectableData> CreateCollectable(int32_t expeditionId) override;
};

class DiggingCollectionItemConfig final : public DiggingCollectableConfig
{
public:
    ShapeKind Kind() const override { return ShapeKind::CollectionItem; }
    std::shared_ptr<Inventory::CollectableData> CreateCollectable(int32_t expeditionId) override;
};

} // namespace Cretavale::Digsite::Collectables
