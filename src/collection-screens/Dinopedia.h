#pragma once

#include "collection-screens/ScreenParts.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "screens/SceneLoader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui
namespace Cretavale::Catalogue
{
class DinossaurConfig;
}

namespace Cretavale::CollectionScreens
{

inline constexpr const char* DinopediaPrefPrefix = "Dinopedia";
inline constexpr const char* SkeletonVisualizerPref = "SkeletonVisualizer";
inline constexpr const char* SkeletonVisualizationScene = "SkeletonVisualization";

// Opens the skeleton viewer on a dinosaur: the viewer reads the dinosaur from the preference "SkeletonVisualizer",
// the museum comes back with `backAction`. From a catalogue card the card's "new" badge is cleared first.
void OpenSkeletonViewer(const Catalogue::DinossaurConfig& dino, MuseumBackAction backAction, bool clearNewBadge);

// The labels that tell a dinosaur's facts; any may be missing.
struct DinoFactLabels
{
    engine::ui::Text* name = nullptr;
    engine::ui::Text* diet = nullptr;
    engine::ui::Text* period = nullptr;
    engine::ui::Text* weight = nullptr;      // in the player's units
    engine::ui::Text* length = nullptr;      // in the player's units
    engine::ui::Text* description = nullptr; // in the player's units
};
// The name, diet and period by their keys (following a change of language), the measures in the player's units.
void ShowDinoFacts(const Catalogue::DinossaurConfig& dino, const DinoFactLabels& labels);

// One dinosaur of the catalogue screen. Locked (not unlocked): dimmed colours, no name, "?" bones and no tap;
// otherwise a tap opens the skeleton viewer; a complete skeleton shows its stars instead of the bone count.
class DinopediaCard final : public engine::Behaviour
{
public:
    static constexpr engine::Color LockedPictureColor{0.28f, 0.165f, 0, 1};
    static constexpr engine::Color LockedBackgroundColor{0.75f, 0.7f, 0.6f, 1};
    static constexpr int StarCount = 3;

    engine::ui::Button* button = nullptr;
    engine::ui::Image* background = nullptr;
    engine::ui::Image* picture = nullptr;
    engine::ui::Text* nameText = nullptr;
    engine::ui::Text* boneCountText = nullptr;
    engine::GameObject* starsGroup = nullptr;
    std::vector<engine::ui::Image*> stars;
    engine::GameObject* completeMark = nullptr;
    engine::GameObject* badge = nullptr;
    engine::Color backgroundColor = engine::Color::White();
    engine::Color pictureColor = engine::Color::White();
    engine::Color filledStarColor{1, 0.8f, 0.1f, 1};
    engine::Color emptyStarColor{0.5f, 0.45f, 0.4f, 1};

    // `completed` answers whether the skeleton is complete.
    void Setup(std::shared_ptr<Catalogue::DinossaurConfig> config, bool& completed, bool overrideLocked = false);
    bool IsLocked() const { return locked_; }
    const std::shared_ptr<Catalogue::DinossaurConfig>& Config() const { return config_; }

protected:
    void OnDestroy() override;

private:
    // The dinosaur's picture ("image"), its diet's colour over a plain tile without one.
    void LoadPicture();

    std::shared_ptr<Catalogue::DinossaurConfig> config_;
    HeldSprite picture_;
    bool locked_ = false;
};

// A dinosaur's small badge: enabled it shows its icon on the active background, disabled its lock. Its world
// position is where a pointer or a flying reward aims.
class DinoInfoBadgeIcon final : public engine::Behaviour
{
public:
    engine::GameObject* icon = nullptr;
    engine::GameObject* lockIcon = nullptr;
    engine::GameObject* activeBackground = nullptr;

    void SetEnabled(bool state);
    engine::Vector3 GetPosition() const;
};

// The catalogue of every dinosaur in catalogue order, three cards a row, with the count of complete skeletons
// ("complete/all"). The cards are made each time the screen shows and go when it hides.
class DinopediaPanel final : public engine::Behaviour
{
public:
    static constexpr const char* ScreenName = "Dinopedia";

    engine::ui::RectTransform* cardsRoot = nullptr;
    engine::ui::Text* counterText = nullptr;
    std::function<DinopediaCard*(engine::GameObject& parent)> cardTemplate;

    const std::vector<DinopediaCard*>& Cards() const { return cards_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<DinopediaCard*> cards_;
};

// The catalogue's card as the game draws it (a picture, the name, the bone count or the stars, the badge).
DinopediaCard* BuildDinopediaCard(engine::GameObject& parent);
// The catalogue screen under `parent`: the title, the counter and the scrolling grid of cards.
DinopediaPanel* BuildDinopediaScreen(engine::GameObject& parent, engine::Vector2 size, engine::Vector2 position);

} // namespace Cretavale::CollectionScreens
