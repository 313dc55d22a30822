#pragma once

#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "museum/catalogue/MuseumObjectConfig.h"
#include "museum/grid/MuseumSeams.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

namespace Cretavale::Museum
{

class DecorationPointsObjectIndicator;
class MuseumGrid;
class MuseumGridObjectConfig;

// A dinosaur pedestal or a decoration standing on the grid. It floats at height 1 while selected and stands at
// 0 when placed; the player taps it to pick it up or put it down and drags it over the floor tiles while edit
// mode is on. Its visuals (MuseumGridObjectConfig) hang below `objectTransform`.
class MuseumGridObject final : public engine::Behaviour,
                               public engine::ui::IPointerClickHandler,
                               public engine::ui::IPointerDownHandler,
                               public engine::ui::IPointerUpHandler,
                               public engine::ui::IBeginDragHandler,
                               public engine::ui::IDragHandler,
                               public engine::ui::IEndDragHandler
{
public:
    static constexpr const char* PrefabName = "MuseumGridObject";
    static constexpr float FloatingHeight = 1;
    static constexpr float DetailsPanSeconds = 0.75f;

    float animationCarryUpDuration = 0.3f;
    float animationPlaceDownDuration = 0.5f;
    engine::Transform* objectTransform = nullptr;

    MuseumGrid* museumGrid = nullptr;
    Vector3Int currentCoordinates;
    std::string roomId;
    std::string uniqueId;
    MuseumObjectSource source = MuseumObjectSource::GRID;
    MuseumGridObjectConfig* gridObjectConfig = nullptr;
    std::shared_ptr<MuseumObjectConfig> objectConfig;
    engine::GameObject* configInstance = nullptr;
    bool isSelected = false;
    bool isDragging = false;
    int32_t rotation = 0;
    DecorationPointsObjectIndicator* decorationPointsIndicator = nullptr;

    // Loads the visuals of the configuration (awaited by the grid's AddObject); false when the catalogue has no
    // such id or its template does not load.
    engine::Task<bool> LoadVisuals(std::string objectId);

    void OnTouchObject();
    void OnStartDrag();
    void OnFinishDrag();
    void OnDragTo(engine::Vector2 screenPoint);

    void RotateClockwise();
    void RotateCounterClockwise();
    // Turns to `rotation` at once (loading): quarter turns clockwise from 0.
    void SetRotation(int32_t target);
    int32_t GetRotation() const { return rotation; }
    void SetPosition(engine::Vector3 position, bool selected);
    void SetObjectSelection(bool shouldSelect);
    // Plays the store's sound, sends the stash event and destroys the object.
    void StashObject();
    void RemoveObject();
    bool IsDecoration() const;
    std::string GetItemTypeId() const;
    const std::vector<Vector3Int>& GetCoordinates();
    void SetVisibilityByRoomId(const std::string& currentRoomId);
    void UpdateObject();
    // The badge of points: a built decoration hides it (one under construction keeps it as it is); a dinosaur
    // shows its stars when stars are asked for and hides it for any other category.
    void ShowDecorationPointsBalloon(DecorationPointCategory selectedCategory);

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    static void RegisterPrefab();

private:
    void SetFloating(bool isFloating, bool shouldPlayPlacementVfxAndSfx);
    void SendAnalytics(const char* decorationEvent, const char* dinoEvent) const;
    void LockCamera(bool locked);

    int32_t cameraLockKey_ = -1;
    engine::Subscription dinoSlots_;
};

} // namespace Cretavale::Museum
