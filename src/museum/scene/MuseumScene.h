#pragma once

#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "museum/catalogue/GridTypes.h"
#include "museum/grid/MuseumSeams.h"

#include <memory>
#include <string>

namespace engine
{
class GameObject;
class Scene;
namespace ui
{
class Button;
class Text;
} // namespace ui
} // namespace engine

namespace Cretavale::Museum
{

class MuseumGrid;

// The floor the museum opens while the rooms and their expansions are not there yet: one grid with the first
// room ("ROOM_1") open at its corner.
struct MuseumFloorLayout
{
    Vector2Int gridDimensions{24, 24};
    std::string roomId = "ROOM_1";
    Vector2Int roomPivot{0, 0};
    Vector2Int roomSize{12, 12};
};

// Sets the grid up when the scene loads (a load task the loading screen waits for): the cells, the first room
// open and current, then the saved objects. Until the museum's scene controller comes it also stands for the
// museum's edit mode (Pedestals::IMuseumEditMode) while the scene is loaded.
class MuseumFloor final : public engine::Behaviour
{
public:
    MuseumFloorLayout layout;
    MuseumGrid* grid = nullptr;
    engine::GameObject* gridOrigin = nullptr;

    engine::Task<void> SetUp();
    bool IsSetUp() const { return setUp_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<void> editMode_;
    bool setUp_ = false;
};

// The edit controls over the Museum: "EditButton" turns edit mode on and off; while an object is selected,
// "RotateButton", "PlaceButton" and "StashButton" act on it (stashing is offered only when the object may go).
class MuseumEditControls final : public engine::Behaviour
{
public:
    MuseumGrid* grid = nullptr;
    engine::ui::Button* editButton = nullptr;
    engine::ui::Text* editLabel = nullptr;
    engine::GameObject* selectionBar = nullptr;
    engine::ui::Button* rotateButton = nullptr;
    engine::ui::Button* placeButton = nullptr;
    engine::ui::Button* stashButton = nullptr;

    void ToggleEditMode();

protected:
    void Start() override;

private:
    void OnSelection(const MuseumSelectionState& state);
    void Refresh();

    engine::Subscription selection_;
    engine::Subscription mode_;
};

// Builds the Museum's world into the scene and its edit controls onto the scene's main canvas.
void BuildMuseumWorld(engine::Scene& scene, engine::GameObject& canvas);

} // namespace Cretavale::Museum
