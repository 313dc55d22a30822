#pragma once

#include "collection/catalogue/DinossaurConfig.h"
#include "collection/pedestals/DinosaurDisplay.h"
#include "engine/core/Behaviour.h"
#include "museum/catalogue/MuseumObjectConfig.h"

#include <memory>
#include <vector>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

namespace Cretavale::Museum
{

// A footprint marker inside an object's visuals: one covered cell, as its offset from the pivot cell.
class GridCoordinateData final : public engine::Behaviour
{
public:
    Vector3Int coordinates;
};

// The skeleton shown on a pedestal: the dinosaur's bones built from its layout, scaled to stand within the
// pedestal's top.
class MuseumDinosaurSlot final : public Pedestals::DinosaurSlotView
{
public:
    // The top of the pedestal in the slot's space: the skeleton fits within width (x) and depth (z).
    float topWidth = 1;
    float topDepth = 1;

    void Init(std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig) override;
    // Builds the skeleton again (a new pose, skin or bone).
    void UpdateDinossaur();
    engine::GameObject* Skeleton() const { return skeleton_; }

private:
    std::shared_ptr<const Catalogue::DinossaurConfig> config_;
    engine::GameObject* skeleton_ = nullptr;
};

// The visuals of one museum object: the turned pivot with its look, and the footprint markers. The object
// template "MuseumObjectVisual" serves every catalogue entry: Init builds the markers from the entry's
// dimensions and the look from the entry (a pedestal with its dinosaur's skeleton, or the decoration's shapes).
class PedestalEffectsController;

// The pieces of a pedestal under `root`: the centre stretched to `proportions` (x, z), its trims and corners,
// the plaques when asked, the rock on top, the glow and the effects.
void BuildPedestalPieces(engine::GameObject& root, engine::Vector3 proportions, bool withPlaques);

class MuseumGridObjectConfig final : public engine::Behaviour
{
public:
    static constexpr const char* PrefabName = "MuseumObjectVisual";
    static constexpr float CELL_SIZE = 1.0f;

    engine::Transform* pivotTransform = nullptr;
    PedestalEffectsController* pedestalEffect = nullptr;
    MuseumDinosaurSlot* dinoSlot = nullptr;
    engine::GameObject* decorationGameObject = nullptr;
    std::vector<Vector3Int> coordinatesList;
    std::vector<GridCoordinateData*> coordinateDataList;
    bool isListInitialized = false;
    std::shared_ptr<MuseumObjectConfig> museumObjectConfig;
    int32_t dinoId = -1;

    void Init(std::shared_ptr<MuseumObjectConfig> config);
    // The footprint in the current rotation, read once from the markers.
    const std::vector<Vector3Int>& GetCoordinates();
    // Turns the pivot to (0, angle, 0) over `duration` seconds and the footprint a quarter turn.
    void Rotate(bool clockwise, int angle, float duration);
    std::string GetId() const;
    // The pedestal's alert: shown while the dinosaur has a new pose or skin and the alerts are visible.
    void RefreshPedestalAlert();
    // The dinosaur of this id; null for a decoration or an id the dinosaur catalogue lacks.
    std::shared_ptr<Catalogue::DinossaurConfig> GetDinoConfig() const;
    engine::Transform* PivotTransform() const { return pivotTransform; }
    engine::GameObject* DecorationGameObject() const { return decorationGameObject; }

    static void RegisterPrefab();
    // The offsets x × z of a footprint of these dimensions, in the order the markers are made.
    static std::vector<Vector3Int> FootprintOf(Vector3Int dimensions);
    static Vector3Int TurnClockwise(Vector3Int offset) { return {offset.z, 0, -offset.x}; }
    static Vector3Int TurnCounterClockwise(Vector3Int offset) { return {-offset.z, 0, offset.x}; }

private:
    void BuildPedestal(const MuseumObjectConfig& config);
    void BuildDecoration(const MuseumObjectConfig& config);
    void ReadFootprint();
};

} // namespace Cretavale::Museum
