#pragma once

#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"

#include <memory>

namespace engine
{
class GameObject;
class Scene;
class Transform;
} // namespace engine
namespace engine::ui
{
class Text;
}
namespace Cretavale
{
class CameraController;
}
namespace Cretavale::Catalogue
{
class DinossaurConfig;
}

namespace Cretavale::CollectionScreens
{

class DinossaurSlot;

// The skeleton viewer scene ("SkeletonVisualization"): the dinosaur of the preference "SkeletonVisualizer" on its
// pedestal at its real size, with its facts. Dragging turns the camera about the skeleton; while the camera looks up
// from below the pedestal hides, so the bones stay in view. Back loads the Museum.
class SkeletonVisualizer final : public engine::Behaviour
{
public:
    static constexpr const char* ScreenName = "SkeletonVisualizer";

    engine::ui::Text* nameText = nullptr;
    engine::ui::Text* dietText = nullptr;
    engine::ui::Text* periodText = nullptr;
    engine::ui::Text* weightText = nullptr;
    engine::ui::Text* lengthText = nullptr;
    engine::ui::Text* descriptionText = nullptr;
    engine::GameObject* pedestalPositionRef = nullptr;
    CameraController* cameraController = nullptr;
    // The camera's forward direction may point down or at most this much up for the pedestal to show.
    float lookingFromAboveAngleLimit = 0.1f;

    const std::shared_ptr<Catalogue::DinossaurConfig>& Dino() const { return dino_; }
    DinossaurSlot* Slot() const { return slot_; }
    engine::GameObject* Pedestal() const { return pedestal_; }
    bool PedestalShown() const { return pedestalShown_; }
    static void OnBackButtonPressed();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Task<void> SetUp();
    void ShowFacts();

    std::shared_ptr<Catalogue::DinossaurConfig> dino_;
    DinossaurSlot* slot_ = nullptr;
    engine::GameObject* pedestal_ = nullptr;
    bool pedestalShown_ = true;
};

// The pedestal model: one block per pedestal type under a selector, the skeleton slot on top.
DinossaurSlot* BuildPedestalModel(engine::GameObject& parent, float topSize);
// Builds the viewer scene.
void BuildSkeletonVisualizationScene(engine::Scene& scene);

} // namespace Cretavale::CollectionScreens
