#pragma once

#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Camera;
class GameObject;
} // namespace engine
namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui
namespace Cretavale::Widgets
{
class NumberRollingAnimation;
}
namespace Cretavale::Catalogue
{
class DinossaurConfig;
}
namespace Cretavale::Inventory
{
class FossilData;
}
namespace Cretavale::Lab
{
class LabBoxFossil;
}

namespace Cretavale::LabScreens
{

using FossilList = std::vector<std::shared_ptr<Inventory::FossilData>>;

// The summary after the placement: the skeleton's progress, the stars and the income the box adds.
class NewFossilRevealPopupGroup final : public engine::Behaviour
{
public:
    float fillTime = 1.2f;
    engine::Color inProgressFillColor{0.33f, 0.52f, 0.30f, 1};
    engine::Color perfectFillColor{1, 0.82f, 0.2f, 1};

    engine::ui::Text* headerText = nullptr;
    engine::GameObject* newTag = nullptr;
    engine::GameObject* completedTag = nullptr;
    std::vector<engine::GameObject*> dinosaurStars;
    engine::ui::Text* progressText = nullptr;
    engine::ui::Image* fillImage = nullptr;
    engine::ui::Text* dietText = nullptr;
    engine::ui::Text* periodText = nullptr;
    engine::ui::Text* sizeText = nullptr;
    engine::ui::Text* currentIncomeText = nullptr;
    Widgets::NumberRollingAnimation* dinoIncomeNumberRollingAnimation = nullptr;
    engine::GameObject* addedIncomeGroup = nullptr;
    engine::ui::Text* addedIncomeText = nullptr;
    engine::GameObject* addFossilButtonGroup = nullptr;

    void Init(std::shared_ptr<Lab::LabBoxFossil> box, std::shared_ptr<Catalogue::DinossaurConfig> dinoConfig,
              std::function<void()> onClose);
    void OnAddButtonPressed();

    bool IsNewDino() const { return isNewDino; }
    int InitialFossilRevealedCount() const { return initialFossilRevealedCount; }
    int RevealedCount() const { return revealed_; }
    int MaximumCount() const { return maximum_; }
    int CurrentIncome() const { return currentIncome; }
    int NewIncome() const { return newIncome; }

private:
    engine::Task<void> Animate();

    std::shared_ptr<Lab::LabBoxFossil> unboxedBox;
    std::shared_ptr<Catalogue::DinossaurConfig> dinoConfig;
    std::function<void()> onCloseCallback;
    int initialFossilRevealedCount = 0;
    bool isNewDino = false;
    int currentIncome = 0;
    int newIncome = 0;
    int revealed_ = 0;
    int maximum_ = 0;
};

// The placement screen: a small room with the dinosaur's skeleton, the camera flies to it, the new and better
// fossils take their places one by one, then the summary; its button ends the reveal.
class FossilRevealPanel final : public engine::Behaviour
{
public:
    static constexpr const char* ScreenName = "FossilRevealPanel";
    static constexpr const char* InterstitialPlacement = "FossilRevealNewFossil";
    float fossilUpdateDelay = 0.4f;
    float resultPopupsShowDelay = 1;
    float cameraMoveDuration = 8;
    float maxCameraDistance = 7;

    engine::Camera* roomCamera = nullptr;
    engine::GameObject* revealScenario = nullptr; // the room's scenery, on while the panel shows
    engine::GameObject* skeletonSpawnPoint = nullptr;
    engine::GameObject* skipPanel = nullptr;
    engine::GameObject* revealPanel = nullptr;
    NewFossilRevealPopupGroup* newFossilGroup = nullptr;
    engine::GameObject* repeatedFossilGroup = nullptr;

    engine::Event<> onFossilRevealClosed;

    // Builds the room and starts the camera's flight; ends once it has started.
    engine::Task<void> AnimateFossilsOnSkeleton(std::shared_ptr<Lab::LabBoxFossil> box, FossilList newFossils,
                                                FossilList betterFossils);
    void FossilRevealPressed();
    void SkipAnimation();
    void CloseFossilReveal();

    engine::GameObject* Skeleton() const { return skeleton_; }
    // The bones shown on the skeleton, in the order they were placed.
    const std::vector<std::string>& PlacedBones() const { return placed_; }
    bool CompletedEffectShown() const { return completedEffect_; }
    bool IsFlying() const { return flying_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildSkeleton();
    void ToggleFossil(const Inventory::FossilData& fossil, bool on);
    engine::Task<void> Fly();
    engine::Task<void> RevealFossils();

    std::shared_ptr<Lab::LabBoxFossil> box_;
    std::shared_ptr<Catalogue::DinossaurConfig> dinoConfig_;
    FossilList newFossils_, betterFossils_;
    engine::GameObject* skeleton_ = nullptr;
    engine::Vector3 startCameraPos_{};
    engine::Quaternion startCameraRot_{};
    engine::Vector3 cameraTarget_{};
    std::vector<std::string> placed_;
    bool completedEffect_ = false;
    bool flying_ = false;
    bool revealing_ = false;
};

} // namespace Cretavale::LabScreens
