#pragma once

#include "audio/AudioManager.h"
#include "engine/async/Routine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <map>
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
class Text;
} // namespace engine::ui

namespace Cretavale
{
class RewardedAdButton;
}
namespace Cretavale::Widgets
{
class CurrencyModal;
class NavigationBar;
} // namespace Cretavale::Widgets
namespace Cretavale::Lab
{
class LabBoxBase;
class LabService;
class LabBoxService;
} // namespace Cretavale::Lab

namespace Cretavale::LabScreens
{

class LabPanel;

// The four looks of a card: a box that may start, one that waits for a free scientist, one under analysis, one
// ready to open.
enum class CardLook
{
    Start,
    Queued,
    Analysing,
    Completed,
};

// One panel of a card: the box picture, the box's name, the number of finds, the kind's icon.
struct CardPanel
{
    engine::GameObject* root = nullptr;
    engine::ui::Image* boxImage = nullptr;
    engine::ui::Text* groupName = nullptr;
    engine::ui::Text* quantity = nullptr;
    engine::ui::Image* quantityBackground = nullptr;
    engine::ui::Image* icon = nullptr;
};

// The lab's one sound for its animations: a card whose analysis ends under the player's eyes plays it as its
// completed panel comes in.
class BoxResearchSFX final : public engine::Behaviour
{
public:
    static constexpr const char* DefaultClipPath = "Audio/RevealFossil";

    AudioClipPtr sfx;

    void PlaySFX() { AudioManager::PlaySFX(sfx, 1); }
};

// The card of one box in the lab.
class ResearchItem final : public engine::Behaviour
{
public:
    static constexpr float RefreshSeconds = 0.5f;

    std::shared_ptr<Lab::LabBoxBase> Box;
    LabPanel* lab = nullptr;

    CardPanel startPanel, queuedPanel, analysisPanel, completedPanel;
    engine::ui::Text* timeToAnalysis = nullptr;
    engine::ui::Text* hurryCostText = nullptr;
    engine::ui::Image* progressBar = nullptr;
    engine::ui::Button* startAnalysisButton = nullptr;
    engine::ui::Button* hurryAnalysisCardButton = nullptr;
    engine::ui::Button* collectButton = nullptr;
    BoxResearchSFX* researchSfx = nullptr;

    void SetupItem(std::shared_ptr<Lab::LabBoxBase> box, LabPanel* panel);
    void UpdateState();
    void UpdateCard();
    void StartAnalysis();
    void ShowCollectableInstantRevealPopup();
    void CompleteAnalysis();

    // The tutorial's hooks.
    void OverrideTimerAndRestart(int seconds);
    void StopCountdownAtSeconds(int seconds);
    engine::GameObject* GetCardBackground() const;
    engine::ui::Button* GetStartFossilAnalysisButtonInCard() const { return startAnalysisButton; }
    engine::ui::Button* GetHurryFossilAnalysisButtonInCard() const { return hurryAnalysisCardButton; }
    engine::ui::Button* GetCollectFossilButton() const { return collectButton; }

    CardLook Look() const { return look_; }
    bool IsRefreshing() const { return refresh_.IsRunning(); }
    // Finish instant of the running analysis, UTC ticks.
    int64_t FinishUtcTicks() const { return finishUtcTicks_; }

    // "HH:mm:ss" of the time left plus one second, as the card counts.
    static std::string CountdownText(int64_t remainingTicks);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowOnly(CardLook look);
    void SetHcCost(int cost);
    engine::Routine Refresh();

    CardLook look_ = CardLook::Start;
    int64_t finishUtcTicks_ = 0;
    int64_t totalTimeToReveal_ = 0;
    bool countdownHeld_ = false;
    engine::Routine refresh_;
};

// The lab screen: one card per box (finished first, then running, then waiting), the scientists, the hurry by
// advertisement and the instant reveal for hard currency. A finished box opened here goes to the reveal; its
// finds are recorded when the reveal ends.
class LabPanel final : public engine::Behaviour
{
public:
    static constexpr const char* ScreenName = "LabPanel";
    static constexpr const char* InstantRevealPlacement = "LabInstantReveal";
    static constexpr int Columns = 3;
    static constexpr float ContentWidth = 1080;

    // Quest progress events raised by the lab.
    static constexpr const char* HurryLabQuestEvent = "QuestsProgressEvents/AdWatchedHurryLabProgressEvent";
    static constexpr const char* StartAnalysisQuestEvent = "QuestsProgressEvents/LabAnalysisStartProgressEvent";
    static constexpr const char* OpenBoxLabQuestEvent = "QuestsProgressEvents/OpenLabBoxProgressEvent";
    static constexpr const char* CollectedAmberQuestEvent = "QuestsProgressEvents/CollectedAmberProgressEvent";

    engine::GameObject* scientistImage = nullptr;
    engine::GameObject* analysisGrid = nullptr;
    engine::GameObject* contentSize = nullptr;
    engine::GameObject* labEmptyStateObject = nullptr;
    engine::GameObject* timedAlert = nullptr; // badges re-checked after each refresh (AlertPrefs / TimedAlert)
    engine::GameObject* fossilAlert = nullptr;
    engine::ui::Text* currentScientistsAmountText = nullptr;
    engine::ui::Text* maxScientistsAmountText = nullptr;
    // Instant reveal.
    engine::GameObject* collectableInstantRevealPopup = nullptr;
    engine::ui::Image* instantRevealPopupCrateImage = nullptr;
    Widgets::CurrencyModal* currencyModal = nullptr;
    // Hurry.
    engine::ui::Button* videoAdHurryButton = nullptr;
    engine::GameObject* videoAdHurryGroup = nullptr;
    engine::ui::Text* hurryLabText = nullptr;
    std::string hurryDescriptionText = "LabHurryDescriptionLocaleKey";
    RewardedAdButton* rewardedAdButton = nullptr;
    engine::GameObject* videoAdHurryGroupAcceptButton = nullptr;
    engine::GameObject* freeVideoAdHurryGroupAcceptButton = nullptr;
    engine::GameObject* disabledWatchAdMessage = nullptr;
    engine::ui::Text* videoAdsLeftText = nullptr;
    engine::ui::Text* timeToRefreshText = nullptr;
    // The template of a card, and the cell geometry of the grid.
    engine::Vector2 cellSize{330, 420};
    engine::Vector2 cellSpacing{20, 30};
    float gridTopInset = 20;

    engine::Event<> onAnalysisCompleted;

    // Screen life.
    void InstantiateResearchItems();
    void DestroyResearchItems();
    void UpdatePanelState();
    void UpdateResearchItems();
    void RefreshScientists();
    void UpdateAdvanceAnalysisButtonState();
    void UpdateWatchVideoAdButton();

    // Player actions.
    void OnHurryLabButtonPressed();
    void OnCancelVideoAdHurryButtonPressed();
    void OnVideoAdWatched(bool hasFinished);
    void ShowCollectableInstantRevealPopup(std::shared_ptr<Lab::LabBoxBase> box);
    void OnCollectableInstantRevealConfirmButtonPressed();
    void OnCollectableInstantRevealCancelButtonPressed();
    void MarkBoxAsCompleted(std::shared_ptr<Lab::LabBoxBase> box);
    void RevealBoxInstantly(std::shared_ptr<Lab::LabBoxBase> box);
    void RevealBox(std::shared_ptr<Lab::LabBoxBase> box);

    // The tutorial's hooks.
    ResearchItem* GetResearchItemAtIndex(int index) const;
    void TutorialOverrideFossilTimer(int seconds);
    void TutorialRestartTimer(int seconds);
    void UnlockFirstFossil();
    void ShowScientistAtBanner(bool show);
    void OverrideShowVideoAdHurryButton(bool show);
    void SetFreeVideoAdButtonIsActiveState(bool free);
    void HurryLabForFree();

    // Cards in their shown order (sibling order of the grid).
    std::vector<ResearchItem*> CardsInOrder() const;
    const std::map<int32_t, ResearchItem*>& Cards() const { return collectableCardsDict; }
    std::shared_ptr<Lab::LabBoxBase> BoxToRevealInstantly() const { return boxToRevealInstantly; }
    bool IsRefreshPending() const { return delayedRefresh_.IsRunning(); }

    // Rows of cards for a count of cards, and the content height they need.
    static int RowsFor(int cards) { return (cards + Columns - 1) / Columns; }

    std::shared_ptr<Lab::LabService> Lab() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStartAnalysis(std::shared_ptr<Lab::LabBoxBase> box);
    void RemoveBox(const Lab::LabBoxBase& box);
    void OnFossilBoxRevealEnd(std::shared_ptr<Lab::LabBoxBase> box);
    void OnAmberBoxRevealEnd(std::shared_ptr<Lab::LabBoxBase> box);
    void OnCollectionItemBoxRevealed(std::shared_ptr<Lab::LabBoxBase> box);
    void ScheduleRefresh(double seconds);
    void SendSpeedUpEvent(const char* eventName, Lab::LabBoxBase& box);
    engine::Routine DelayedRefresh(double seconds);
    engine::Routine RefreshCountdown();
    engine::Routine RevealAndRecord(std::shared_ptr<Lab::LabBoxBase> box);

    std::map<int32_t, ResearchItem*> collectableCardsDict;
    std::shared_ptr<Lab::LabBoxBase> boxToRevealInstantly;
    engine::Subscription startAnalysis_;
    engine::Subscription scientistsUpdated_;
    engine::Routine delayedRefresh_;
    engine::Routine refreshCountdown_;
    bool overrideHurryButton_ = false;
    bool showHurryButton_ = true;
};

// Builds the lab screen into the museum's screens and binds it to the bar's lab tab (which it unlocks).
LabPanel* AddLabScreen(Widgets::NavigationBar& bar, engine::GameObject& screens);

// The crate colour of a box kind, as the cards and the reveal show it.
engine::Color CrateColour(const Lab::LabBoxBase& box);

} // namespace Cretavale::LabScreens
