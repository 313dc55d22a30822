#pragma once

#include "engine/core/Behaviour.h"
#include "museum/catalogue/GridTypes.h"

#include <string>

namespace engine
{
class GameObject;
}

namespace Cretavale::Museum
{

// One floor tile of the grid, shown while the player edits the museum: the plain mark, or under a selected
// object the free mark (it fits) or the blocked mark (it does not).
class MuseumGridTile final : public engine::Behaviour
{
public:
    static constexpr const char* PrefabName = "MuseumGridTile";
    static constexpr const char* Layer = "MuseumTile";

    engine::GameObject* defaultTile = nullptr;
    engine::GameObject* freeObject = nullptr;
    engine::GameObject* occupiedObject = nullptr;
    Vector3Int coordinates;
    std::string roomId;

    void ShowPositioningFeedback(bool isFree);
    void HidePositioningFeedback();
    void SetTileVisible(bool state);

    // The tile template: a pickable square on the layer "MuseumTile" with its three marks.
    static void RegisterPrefab();
    // The tiles' layer, named on first use.
    static int TileLayer();
    static constexpr int TileLayerNumber = 8;
};

} // namespace Cretavale::Museum
