#pragma once

#include "collection/inventory/CollectableTypes.h"
#include "digsite/expedition/ExpeditionConfig.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <optional>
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
class ScrollRect;
class Text;
} // namespace engine::ui
namespace Cretavale::Widgets
{
class NavigationBar;
}

namespace Cretavale::Expedition
{

class ExpeditionController;
class ExpeditionModel;

// What the player has of one dinosaur of a digsite.
enum class ExpeditionFossilState
{
    UNKNOWN = 0,    // not found at this digsite yet
    INCOMPLETE = 1, // found, skeleton not complete
    COMPLETE = 2,
    PERFECT = 3, // complete and superb
};

// The state a dinosaur's cell shows: UNKNOWN until it was found at the digsite, then by its skeleton.
ExpeditionFossilState FossilStateOf(bool foundHere, bool complete, Inventory::FossilRarity rarity);

// A digsite's marker on the map, highlighted while its card is in focus (the highlight starts hidden).
class ExpeditionDigsiteLocation final : public engine::Behaviour
{
public:
    int32_t expeditionId = 0;
    engine::GameObject* animatedGroup = nullptr;
    engine::ui::Image* digsiteLocationImage = nullptr;
    engine::Color digsiteOpenColor{0.93f, 0.62f, 0.15f, 1};
    engine::Color digsiteBlockedColor{0.45f, 0.42f, 0.38f, 1};

    void ShowLocation();
    void HideLocation();
    void SetOpen(bool open);
    bool IsShown() const;
    engine::ui::RectTransform* rectTransform() const;
};

// A small dinosaur cell of a card: the background of its state and the dinosaur's head unless UNKNOWN.
class ExpeditionDetailsFossilInfoCard final : public engine::Behaviour
{
public:
    engine::GameObject* unknownIconBackground = nullptr;
    engine::GameObject* incompleteIconBackground = nullptr;
    engine::GameObject* completeIconBackground = nullptr;
    engine::GameObject* perfectIconBackground = nullptr;
    engine::GameObject* fossilHeadImage = nullptr;

    void SetState(ExpeditionFossilState state);
    ExpeditionFossilState State() const { return state_; }

private:
    ExpeditionFossilState state_ = ExpeditionFossilState::UNKNOWN;
};

// A row of the details popup: the group of its state, the revealed bones out of all, the name ("???????" until
// found there).
class ExpeditionDetailsFossilInfo final : public engine::Behaviour
{
public:
    static constexpr const char* UnknownName = "???????";

    engine::GameObject* unknownGroup = nullptr;
    engine::GameObject* incompleteGroup = nullptr;
    engine::GameObject* completeGroup = nullptr;
    engine::GameObject* perfectGroup = nullptr;
    engine::GameObject* progressBar = nullptr; // scaled from the left by revealed / bones
    engine::GameObject* fossilHeadImage = nullptr;
    engine::ui::Text* fossilNameText = nullptr;

    void SetState(ExpeditionFossilState state, const std::string& dinoName, int revealed, int bones);
    ExpeditionFossilState State() const { return state_; }

private:
    ExpeditionFossilState state_ = ExpeditionFossilState::UNKNOWN;
};

// One digsite of the strip: name, price, required level, lock, its dinosaurs' cells; it grows while in focus.
class ExpeditionCard final : public engine::Behaviour
{
public:
    static constexpr float UnlockAnimationSeconds = 0.8f;

    engine::ui::Text* titleText = nullptr;
    engine::ui::Text* levelRequiredText = nullptr;
    std::string levelRequiredString = "ExpeditionLevelRequiredLocaleKey";
    engine::ui::Text* priceText = nullptr;
    engine::GameObject* lockedGroup = nullptr;
    // Shown while the digsite's content must be downloaded before a visit (the digsites from index 10).
    engine::GameObject* downloadGroup = nullptr;
    bool needsDownload = false; // the last answer of the digsite content fetcher
    float scaleStep = 0.01f;
    float minScale = 1;
    float maxScale = 1.3f;
    float currentScale = 1;
    int32_t expeditionId = 0;
    std::vector<ExpeditionDetailsFossilInfoCard*> fossilInfoCellList;
    ExpeditionController* expeditionController = nullptr;
    ExpeditionModel* expeditionModel = nullptr;
    std::optional<ExpeditionConfig> config;
    bool inFocus = false;
    bool isUnlocking = false;

    void Setup(const ExpeditionConfig& digsite, ExpeditionModel& model, ExpeditionController& controller);
    void UpdateCells();
    void UpdateLockState();
    // Asks whether the digsite's content is on the device and shows the download mark when it is not; the
    // shipped digsites never need one.
    void RefreshDownloadMark();
    void PlayUnlockAnimation();
    void OnCardPressed();
    // The scale after one frame: scaleStep towards maxScale in focus, towards minScale otherwise, held in range.
    static float StepScale(float current, bool inFocus, float step, float minScale, float maxScale);
    void UpdateScale();
    engine::ui::RectTransform* rectTransform() const;

    engine::Event<ExpeditionCard*> Pressed;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float unlockRemaining_ = 0;
};

// The details of a digsite: its name and price, its dinosaurs' rows, the enter button that pays and starts a visit.
class ExpeditionDetailsPopup final : public engine::Behaviour
{
public:
    engine::GameObject* popupRoot = nullptr; // the own object when unset
    engine::ui::Text* expeditionNameText = nullptr;
    engine::ui::Text* expeditionCostText = nullptr;
    engine::ui::Button* enterButton = nullptr;
    std::vector<ExpeditionDetailsFossilInfo*> fossilInfoCellList;
    ExpeditionController* expeditionController = nullptr;
    ExpeditionModel* expeditionModel = nullptr;
    int32_t expeditionId = 0;

    void ShowPopup(const ExpeditionConfig& config);
    void Hide();
    bool IsShown() const;
    void OnEnterPressed();
};

// The expedition map: the strip of digsite cards over the map. The card nearest the strip's centre is in focus:
// it grows and its marker shows, and the map scrolls to it; a strip let go snaps onto it. Pressing a card opens its
// details with the enter button.
class ExpeditionCanvas final : public engine::Behaviour
{
public:
    static constexpr float SnapJumpDistance = 10;

    std::shared_ptr<ExpeditionModel> expeditionModel;
    std::shared_ptr<ExpeditionController> expeditionController;
    std::vector<ExpeditionCard*> expeditionCardsList;
    ExpeditionDetailsPopup* expeditionDetailsPopup = nullptr;
    engine::ui::ScrollRect* mapScroll = nullptr;
    engine::ui::ScrollRect* listScroll = nullptr;
    float mapScrollCenter = 0;  // the map viewport's centre offset
    float listScrollCenter = 0; // the strip viewport's centre offset
    std::shared_ptr<const engine::audio::AudioClip> unlockDigsiteAudioClip, enterMapClip;
    // Makes a card under the strip's content (the shipped look, or a test's).
    std::function<ExpeditionCard*(engine::GameObject& content)> expeditionCard;
    float cardSize = 300;
    float snapToListCardSpeed = 20;
    float freeListScrollSpeed = 250;
    float mapScrollSpeed = 20;
    std::map<ExpeditionCard*, ExpeditionDigsiteLocation*> cardSiteDict;
    std::map<int32_t, ExpeditionDigsiteLocation*> expeditionSitesDict;
    ExpeditionCard* focusCard = nullptr;
    ExpeditionDigsiteLocation* focusSite = nullptr;
    bool isInitialized = false;

    // Builds or refreshes the strip from the model's digsites.
    void SetExpeditions();
    // Snaps the strip onto the newest card (the last one, walking from the first, whose digsite can be unlocked;
    // the first card when even the first cannot) and plays the pending unlock animation there.
    void SetScrollToNewestCard();
    // Focus on the card nearest the centre; called on every scroll of the strip.
    void OnListScrolled();
    // The snap of the strip onto the focused card, when it is not dragged and slow.
    void SnapList();
    engine::GameObject* GetFirstExpedition() const;
    void OnCardPressed(ExpeditionCard* card);
    // Enters the digsite of the open details (pays and loads the dig scene).
    void EnterExpedition(int32_t expeditionId);

    // The strip's maths, for any number of cards.
    static float CardLocalX(int index, int count, float cardSize, float centreX);
    // The index of the card nearest the centre; the first of equals. -1 without cards.
    static int FocusIndex(const std::vector<float>& cardOffsetsFromCentre);
    // One step from current towards target: at most maxStep, and onto the target once within SnapJumpDistance.
    static float StepTowards(float current, float target, float maxStep);
    // The newest card: the last one, walking from the first, whose digsite can be unlocked; 0 when none can.
    static int NewestCardIndex(const std::vector<bool>& canUnlock);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetFocus(ExpeditionCard* card);
    float ContentX() const;
    void SetContentX(float x);
    float FocusTargetX(const ExpeditionCard& card) const;
    void MoveMap();

    ExpeditionCard* pendingUnlock_ = nullptr;
};

// A small icon (on the museum's map tab) shown while the player preference "ShouldShowNewDigsiteAlert" is 1; it
// re-reads on every level-up while enabled.
class NewDigsiteAlert final : public engine::Behaviour
{
public:
    static constexpr const char* PrefKey = "ShouldShowNewDigsiteAlert";

    engine::GameObject* alertIcon = nullptr;

    void CheckAlert();
    void DisableIcon();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription levelUp_;
};

// The map screen in the game's look, built into the museum's screens and bound to the navigation bar's
// expedition tab (which it unlocks, with its NewDigsiteAlert). Stable names: "ExpeditionScreen" with "Map",
// "CardStrip" and its cards "ExpeditionCard<id>", "MapBackButton"; the popup "ExpeditionDetailsPopup" with
// "EnterButton", "CloseButton" and rows "DinoRow<i>".
ExpeditionCanvas* AddExpeditionMapScreen(Widgets::NavigationBar& bar, engine::GameObject& screens);

} // namespace Cretavale::Expedition
