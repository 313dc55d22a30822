#pragma once

#include "collection/inventory/CollectableTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "widgets/CreditChangeSubscription.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Image;
struct Sprite;
class Text;
} // namespace engine::ui
namespace Cretavale::Catalogue
{
class DinossaurConfig;
}

// The shared widgets that read the dinosaur collection.
namespace Cretavale::Widgets
{

// A dinosaur's fossil progress: the fill, "owned/total", and its stars once the skeleton is complete.
class FilledProgressBar : public engine::Behaviour
{
public:
    engine::GameObject* counterGroup = nullptr;
    float fillTime = 1;
    engine::ui::Image* fillImage = nullptr;
    engine::ui::Text* completionText = nullptr;
    std::vector<engine::ui::Image*> starsImageGroup;
    std::shared_ptr<engine::ui::Sprite> emptyStarSprite;
    std::shared_ptr<engine::ui::Sprite> filledStarSprite;
    engine::Color inProgressFillColor{0, 1, 0, 1};
    engine::Color perfectFillColor{1, 0.92156863f, 0.015686275f, 1};

    void UpdateProgressByDinoConfig(const Catalogue::DinossaurConfig& dinoConfig);
    // With animateStep the bar starts one fossil short and the counter types its way to the new count over
    // fillTime x 5 s; the fill always moves to value / maxValue over fillTime.
    void ChangeProgressBar(int value, int maxValue, Inventory::FossilRarity dinosaurRarity, bool animateStep);
    void UpdateStars(bool isVisible, int amount);
};

// The research tab's dot: lit while a revealed dinosaur can take its next pedestal upgrade with the research
// the player holds (strictly more than its cost), and below its last pedestal level.
class UpgradeAlert : public engine::Behaviour
{
public:
    engine::ui::Image* image = nullptr; // the own object's image when unset

    void CheckAlert() { CheckAlert("RESEARCH"); }
    void CheckAlert(const std::string& creditName);
    void ToggleAlert(bool isOn);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    CreditChangeSubscription subscription_;
};

} // namespace Cretavale::Widgets
