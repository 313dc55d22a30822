#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "museum/catalogue/GridTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
namespace ui
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace ui
} // namespace engine

namespace Cretavale::Museum
{

class MuseumController;
class MuseumGridModel;
class MuseumInventoryManager;
class MuseumInventoryScreen;
class MuseumObjectConfig;
class MuseumPanel;

// The stash's strip, telling when a drag of it begins and ends (the camera does not pan meanwhile).
class StashScrollRect final : public engine::ui::ScrollRect
{
public:
    engine::Event<> onBeginDrag;
    engine::Event<> onEndDrag;

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;
};

// A tap on the stash's backdrop (outside the strip) closes it.
class StashBackdrop final : public engine::Behaviour, public engine::ui::IPointerClickHandler
{
public:
    engine::Event<> onTap;
    void OnPointerClick(engine::ui::PointerEventData&) override { onTap.Invoke(); }
};

// One stored object: its name, its look, and for a dinosaur its fossil completion and its income a minute,
// for a decoration its size in cells. A tap brings it back into the museum; a dinosaur's info button opens its
// skeleton.
class InventoryItemCard final : public engine::Behaviour
{
public:
    engine::ui::Text* itemNameText = nullptr;
    engine::ui::Image* itemImage = nullptr;
    engine::ui::Image* completionBar = nullptr; // its fill follows the fossils found
    engine::ui::Text* objectSizeText = nullptr;
    engine::ui::Text* incomeText = nullptr;
    engine::ui::Button* moreInfoButton = nullptr;
    std::shared_ptr<MuseumObjectConfig> config;
    MuseumInventoryScreen* museumInventory = nullptr;
    std::string objectId;

    void SetupDecoration(std::shared_ptr<MuseumObjectConfig> decoration, MuseumInventoryScreen& screen);
    void SetupDinosaur(std::shared_ptr<MuseumObjectConfig> dinosaur, MuseumInventoryScreen& screen);
    void OnItemCardPressed();
    void OnMoreInfoButtonPressed();

private:
    void SetupCommon(const std::string& name);
};

// The stash screen of edit mode: a horizontal strip of cards, one per stored object, with a dinosaur tab and a
// decoration tab. Picking a card places the object through the scene controller, when its kind's limit and the
// room's space allow.
class MuseumInventoryScreen final : public engine::Behaviour
{
public:
    static constexpr const char* SkeletonVisualizerKey = "SkeletonVisualizer";
    static constexpr const char* SkeletonScene = "SkeletonVisualization";

    engine::GameObject* fossilButtonSelectedGroup = nullptr;
    engine::GameObject* fossilButtonDeselectedGroup = nullptr;
    engine::GameObject* decorationButtonSelectedGroup = nullptr;
    engine::GameObject* decorationButtonDeselectedGroup = nullptr;
    StashScrollRect* listScroll = nullptr;
    int cardSize = 280;
    StashBackdrop* backdropEventHandler = nullptr;
    MuseumInventoryManager* museumInventoryManager = nullptr;
    MuseumGridModel* museumGridModel = nullptr;
    MuseumPanel* museumPanel = nullptr;
    MuseumController* museumController = nullptr;
    std::vector<InventoryItemCard*> itemCardsList;

    void SetVisible(bool state);
    bool IsVisible() const { return isVisible; }
    void OnFossilTabPressed();
    void OnDecorationTabPressed();
    void OnExitButtonPressed();
    void SelectItem(const std::string& id, Vector3Int dimensions, bool isDecoration);
    // The local x of card i of n, in canvas units: centred on the strip, one pitch apart.
    static float CardX(int index, int count, int cardSize);
    // Subscriptions attached to the strip and the backdrop (once, however often the screen opens).
    size_t HandlerCount() const;

protected:
    void Awake() override;

private:
    void Initialize();
    void SetupCardList(const std::vector<std::string>& ids);
    void ClearCards();
    InventoryItemCard* MakeCard(engine::GameObject& content, const std::string& id);

    bool isInitialized = false;
    bool isVisible = false;
    std::vector<engine::Subscription> handlers_;
};

} // namespace Cretavale::Museum
