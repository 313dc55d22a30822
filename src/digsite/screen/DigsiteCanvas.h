#pragma once

#include "digsite/generation/DigsiteModel.h"
#include "economy/game-credits/CreditAmount.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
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
class Text;
} // namespace engine::ui
namespace QuillGames::TolmarLocalization::UI
{
class TextLocalize;
}

namespace Cretavale
{
class CreditsService;
class RewardedAdButton;
namespace Widgets
{
class CurrencyModal;
}
} // namespace Cretavale

namespace Cretavale::Digsite
{

class DigsiteController;

// The found/total pairs last pushed to the heads-up display; the results show them.
struct DigsiteCollectSummary
{
    int32_t totalFossils = 0;
    int32_t totalAmbers = 0;
    int32_t totalCollectionItems = 0;
    int32_t collectedFossils = 0;
    int32_t collectedAmbers = 0;
    int32_t collectedCollectionItems = 0;
};

// One line of the results' list of boxes: "x<amount>", hidden for 0.
class ResultBox : public engine::Behaviour
{
public:
    engine::ui::Text* amountText = nullptr;
    void Show(int32_t amount);
};

// A fossil box of the results: the dinosaur's name once the player has unlocked it, question marks before.
class DinoSpecificResultBox final : public ResultBox
{
public:
    static constexpr const char* QUESTION_MARKS_LOCALE_KEY = "LabCollectionNotRevealedLocaleKey";
    QuillGames::TolmarLocalization::UI::TextLocalize* dinoNameLocalize = nullptr;

    void SetupAndShow(int32_t dinoId, int32_t collectedAmount);
    void SetDinoName(int32_t dinoId);
};

// The results of a visit: the boxes found, the found/total summary, the return to the museum and the paid
// replay (recoloured while the soft-currency balance changes).
class ResultModal final : public engine::Behaviour
{
public:
    engine::ui::Text* fossilCounterText = nullptr;
    engine::ui::Text* amberCounterText = nullptr;
    engine::ui::Text* collectionItemCounterText = nullptr;
    engine::GameObject* amberCounter = nullptr;
    engine::GameObject* collectionItemCounter = nullptr;
    engine::GameObject* boxesHolder = nullptr;
    engine::GameObject* resultBoxesObject = nullptr;
    engine::GameObject* emptyStateObject = nullptr;
    // Result boxes made under a parent (the shipped look, or a test's).
    std::function<DinoSpecificResultBox*(engine::GameObject& parent)> fossilBoxTemplate;
    std::function<ResultBox*(engine::GameObject& parent)> amberBoxTemplate;
    ResultBox* collectionItemObject = nullptr;
    engine::GameObject* replayButton = nullptr;
    engine::ui::Text* replayButtonText = nullptr;
    engine::Color canReplayColor{1, 1, 1, 1};
    engine::Color cantReplayColor{1, 0.35f, 0.3f, 1};
    engine::ui::Button* returnButton = nullptr;
    engine::ui::Text* returnButtonText = nullptr;
    engine::GameObject* goToLabAlert = nullptr;
    std::string returnButtonTextNoFossilsKey = "DigsiteReturnNoFossilsLocaleKey";
    std::string returnButtonTextGotFossilsKey = "DigsiteReturnGotFossilsLocaleKey";
    int32_t replayCost = 0;

    void SetupModal(const std::vector<std::shared_ptr<Lab::LabBoxBase>>& foundBoxes, int32_t cost, bool canReplay,
                    const DigsiteCollectSummary& summary);
    void UpdateReplayButton(bool canReplay);
    // The boxes spawned by the last setup.
    const std::vector<ResultBox*>& SpawnedBoxes() const { return spawned_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetupDigsiteCollectSummary(const DigsiteCollectSummary& summary);
    void SetupBoxes(const std::vector<std::shared_ptr<Lab::LabBoxBase>>& boxes, bool any);
    void SetupReturnButton(bool any);
    void SetupReplayButton(int32_t cost, bool canReplay);
    void SpawnBoxes(const std::vector<std::shared_ptr<Lab::LabBoxBase>>& boxes);
    void DisableBoxes();
    void OnCurrencyChange(const std::string& creditName);

    std::vector<ResultBox*> spawned_;
    std::shared_ptr<CreditsService> listening_;
};

// Sells the visit's one energy refill for hard currency, gives it for a watched rewarded ad, and lets the player
// end the dig. During the guided onboarding it gives the refill free as well, so the first dig never strands a
// player with no gems and no ad. While shown it holds a camera lock and the screen name "OutOfEnergyPanel".
class OutOfEnergyPanel final : public engine::Behaviour
{
public:
    std::string digsiteId;
    RewardedAdButton* rewardedAdButton = nullptr;
    DigsiteController* digsiteController = nullptr;
    engine::ui::Button* hardCurrencyButton = nullptr;
    Widgets::CurrencyModal* currencyModal = nullptr;
    engine::GameObject* freeRecoveryButton = nullptr; // shown during the guided onboarding only

    void SetDigsiteId(std::string id);
    void TryBuyEnergy();
    void OnAdFinished(bool hasFinished);
    // The refill without payment (the onboarding's button).
    void RecoveryEnergy();
    // Ends the visit with what was found.
    void EndVisit();
    const CreditAmount& Price() const { return price_; }
    bool HoldsCameraLock() const { return cameraLockKey_.has_value(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<CreditsService> creditsService_;
    CreditAmount price_;
    std::optional<int32_t> cameraLockKey_;
};

// The heads-up display of the dig scene: found/total counters, the energy text and bar, the quit button, the
// power-up buttons, the QA "get all" button; it opens the out-of-energy panel and the results.
class DigsiteCanvas final : public engine::Behaviour, public IDigsiteScreen
{
public:
    engine::ui::Text* energyText = nullptr;
    engine::GameObject* energyBarScaleObject = nullptr;
    engine::GameObject* fossilCountObject = nullptr;
    engine::ui::Text* fossilCountText = nullptr;
    engine::GameObject* amberCountObject = nullptr;
    engine::ui::Text* amberCountText = nullptr;
    engine::GameObject* CollectionItemCountObject = nullptr;
    engine::ui::Text* CollectionItemCountText = nullptr;
    engine::GameObject* DigsiteEnding = nullptr;
    ResultModal* resultModal = nullptr;
    engine::GameObject* outOfEnergyPanelObject = nullptr;
    OutOfEnergyPanel* outOfEnergyPanel = nullptr;
    engine::GameObject* quitDigsiteButton = nullptr;
    engine::GameObject* getAllDebugButton = nullptr;
    std::vector<engine::GameObject*> powerUpButtonObjects;
    std::shared_ptr<const engine::audio::AudioClip> openDigsiteClip, openResultsClip;
    DigsiteController* digsiteController = nullptr;
    int32_t expeditionCost = 0;
    DigsiteCollectSummary digsiteCollectSummary;

    void UpdateFossilCounter(int32_t fossilFound, int32_t fossilTotal) override;
    void UpdateAmberCounter(int32_t amberFound, int32_t amberTotal) override;
    void UpdateCollectionItemCounter(int32_t itemsFound, int32_t itemTotal) override;
    void UpdateEnergyText(int32_t currentEnergy, int32_t totalEnergy) override;
    void OpenDigsiteEnding(const std::vector<std::shared_ptr<Lab::LabBoxBase>>& foundBoxes,
                           int32_t cost) override;
    void ToggleOutOfEnergyModal(bool isEnabled, const std::string& digsiteId) override;
    std::vector<engine::GameObject*> PowerUpButtonObjects() const override { return powerUpButtonObjects; }
    void ReplayDigsite();
    void UpdateReplayButton();
    void EndDigsite();

    // The fraction the energy bar shows for current of total: 0 for a total of 0 or less, clamped to 0..1.
    static float EnergyFraction(int32_t current, int32_t total);

protected:
    void Start() override;
};

// The dig screen in the game's look under the scene's main canvas, wired to the scene's controller (which it
// sets itself on as its screen). Widget names are stable: "EnergyBar", "EnergyText", "FossilCounter",
// "AmberCounter", "CollectionItemCounter", "QuitButton", "GetAllButton"; the panel "OutOfEnergyPanel" with
// "HardCurrencyButton", "RewardedAdButton", "FreeRefillButton", "EndDigButton"; the results "DigsiteEnding" with
// "ReturnButton" and "ReplayButton".
DigsiteCanvas* BuildDigsiteScreen(engine::GameObject& canvasRoot, DigsiteController& controller);

} // namespace Cretavale::Digsite
