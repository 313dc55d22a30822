#pragma once

#include "collection/catalogue/DinoUpgradeTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "screens/Modal.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class GameObject;
} // namespace engine
namespace engine::ui
{
class Button;
class Image;
class Slider;
class Text;
} // namespace engine::ui

namespace Cretavale::CollectionScreens
{

enum class SkinCardState : int32_t
{
    UNAVAILABLE = 0,
    IN_PROGRESS = 1,
    AVAILABLE = 2,
    ACTIVE = 3,
};
enum class PoseCardState : int32_t
{
    UNAVAILABLE = 0,
    UNDISCOVERED = 1,
    IN_PROGRESS = 2,
    AVAILABLE = 3,
    ACTIVE = 4,
};

// What a cosmetic card shows, whatever its kind.
struct CosmeticCardParts
{
    engine::GameObject* unavailable = nullptr;
    engine::GameObject* undiscovered = nullptr; // poses only
    engine::GameObject* inProgress = nullptr;
    engine::GameObject* available = nullptr;
    engine::GameObject* active = nullptr;
    engine::GameObject* skinlessAvailable = nullptr; // the default skin's look
    engine::GameObject* skinlessActive = nullptr;
    engine::GameObject* alertIcon = nullptr;
    engine::ui::Button* cardButton = nullptr;
    engine::GameObject* progressGroup = nullptr;
    engine::ui::Text* currentText = nullptr;
    engine::ui::Text* totalText = nullptr;
    engine::ui::Text* nameText = nullptr;
};

// A skin of a dinosaur: a default or acquired one can be worn (a tap makes it active); another shows its parts.
class SkinCard final : public engine::Behaviour
{
public:
    CosmeticCardParts parts;
    std::function<void(int32_t dinoId, const std::string& skinId)> onTapped;

    void Setup(int32_t dinoId, std::string skinId, int index);
    void Refresh();
    SkinCardState State() const { return state_; }
    const std::string& SkinId() const { return skinId_; }

private:
    int32_t dinoId_ = -1;
    std::string skinId_;
    bool featureAvailable_ = false;
    bool isDefault_ = false;
    SkinCardState state_ = SkinCardState::UNAVAILABLE;
};

// A pose of a dinosaur: as the skin card, with "undiscovered" while the pose feature is open and no part is found.
class PoseCard final : public engine::Behaviour
{
public:
    CosmeticCardParts parts;
    std::function<void(int32_t dinoId, const std::string& poseId)> onTapped;

    void Setup(int32_t dinoId, std::string poseId, int index);
    void Refresh();
    PoseCardState State() const { return state_; }
    const std::string& PoseId() const { return poseId_; }

private:
    int32_t dinoId_ = -1;
    std::string poseId_;
    bool featureAvailable_ = false;
    bool isDefault_ = false;
    bool undiscovered_ = false;
    PoseCardState state_ = PoseCardState::UNAVAILABLE;
};

// The skins (or poses) of one dinosaur as cards, and the coming-soon card last while there are fewer than two.
template <class Card> class CosmeticPanel : public engine::Behaviour
{
public:
    engine::GameObject* grid = nullptr;
    engine::GameObject* comingSoonCard = nullptr;
    std::function<Card*(engine::GameObject& parent)> cardTemplate;
    std::vector<Card*> cards;

protected:
    void ClearCards();
    void OnDisable() override;
};

class SkinPanel final : public CosmeticPanel<SkinCard>
{
public:
    static constexpr const char* ScreenName = "MuseumSkinPanel";
    void Setup(int32_t dinoId);
    void OnCardTapped(int32_t dinoId, const std::string& skinId);
};

class PosePanel final : public CosmeticPanel<PoseCard>
{
public:
    static constexpr const char* ScreenName = "MuseumPosePanel";
    void Setup(int32_t dinoId);
    void OnCardTapped(int32_t dinoId, const std::string& poseId);
};

// The skin or pose button of a dinosaur: its badge while the dinosaur has a new one.
class CosmeticButtonAlert final : public engine::Behaviour
{
public:
    enum class Kind
    {
        Skin,
        Pose,
    };
    Kind kind = Kind::Skin;
    engine::GameObject* alertIcon = nullptr;

    void Setup(int32_t dinoId);
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t dinoId_ = -1;
    engine::Subscription acquired_;
};

// A dinosaur's facts, its income, its DNA and next step, its skeleton, skins and poses (address
// "DinossaurInformationPanel"; its one parameter is the dinosaur's id).
class DinossaurInformationPanel final : public Modal
{
public:
    static constexpr const char* Address = "DinossaurInformationPanel";
    static constexpr const char* ScreenName = "DinoInfoPanel";

    engine::Animator* animator = nullptr; // "Show" with DNA research open, "NoDNA" before
    engine::ui::Text* nameText = nullptr;
    engine::ui::Text* dietText = nullptr;
    engine::ui::Text* weightText = nullptr;
    engine::ui::Text* lengthText = nullptr;
    engine::ui::Text* periodText = nullptr;
    engine::ui::Text* incomeText = nullptr;
    engine::ui::Text* bonesText = nullptr;
    engine::GameObject* dnaPart = nullptr;
    engine::ui::Slider* dnaSlider = nullptr;
    engine::ui::Text* dnaText = nullptr;
    engine::GameObject* buyGlow = nullptr;
    engine::ui::Button* buyButton = nullptr;   // buys the next step, after a confirmation
    engine::ui::Text* priceText = nullptr;     // the next step's price
    engine::ui::Image* rewardImage = nullptr;  // the next step's icon; pressed, it opens the timeline
    // A purchase from the panel is done; it carries the kind of step bought.
    engine::Event<Catalogue::UpgradeType> OnUpgradePurchaseFinished;
    CosmeticButtonAlert* skinButton = nullptr;
    CosmeticButtonAlert* poseButton = nullptr;
    SkinPanel* skinPanel = nullptr;
    PosePanel* posePanel = nullptr;

    void OpenModal(const Parameters& parameters) override;
    void Setup(int32_t dinoId);
    void OpenSkins();
    void OpenPoses();
    void OpenSkeleton();
    void OpenResearch();
    // The DNA, the way to the next step, its icon and price, and the buy button while a step can be bought.
    void RefreshDna();
    void OnBuyButtonPressed();
    // The confirmed purchase of the step shown: bought, the panel refreshed, the results shown.
    void PurchaseConfirmed(const std::string& upgradeId);
    const std::optional<std::string>& NextUpgradeId() const { return nextUpgradeId_; }
    int32_t DinoId() const { return dinoId_; }

private:
    int32_t dinoId_ = -1;
    std::optional<std::string> nextUpgradeId_;
};

void ShowDinossaurInformationPanel(int32_t dinoId);
void RegisterDinossaurInformationPanel();

} // namespace Cretavale::CollectionScreens
