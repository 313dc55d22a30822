#pragma once

#include "engine/assets/Addressables.h"
#include "engine/async/Routine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "progression/levels/LevelReward.h"
#include "screens/Modal.h"

#include <functional>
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
class ScrollRect;
class Slider;
struct Sprite;
class Text;
} // namespace engine::ui

namespace Cretavale::ProgressionTrack
{

class LevelInfosService;

// ---- what the track shows, apart from its objects ----

// A level's reward lines as its node shows them: the unlocks (digsites, rooms, features) one holder each, every
// other line (amounts, decorations) in one small-rewards holder.
struct NodeRewards
{
    std::vector<LevelReward> big;
    bool hasSmall = false;
    bool hasScientists = false;
    // Holders used with `templates` group sizes on hand (0: none shown).
    int GroupSize(int templates) const;
};
NodeRewards SplitRewards(const std::vector<LevelReward>& rewards);

// A holder's name key, icon and frame names (in the track's atlas); `reward` null for the small rewards.
struct HolderLook
{
    std::string nameKey;
    std::string icon;
    std::string frame;
    bool found = true;
};
HolderLook LookOf(const LevelReward* reward, bool isUnlocked, bool hasScientists);
// "{blocked_}rewards_{icon}" and "lvl_reward_{sm|md}_{frame}" inside the atlas.
std::string IconAddress(const HolderLook& look, bool isUnlocked);
std::string FrameAddress(const HolderLook& look, bool isSmall);

// The XP bar in level units: value v is level floor(v) + 1 with the fraction of that level's XP.
struct XpBarState
{
    float value = 0;
    int pointerXp = 0; // XP from level 1, shown at the pointer
};
float XpBarMaximum(int maxLevel);
XpBarState XpBarAt(const LevelInfosService& levels, int level, int xp);
// The state before the last gain of a level-up that reached `level` (the previous level's end of XP).
XpBarState XpBarBeforeLevelUp(const LevelInfosService& levels, int level, int xp, int lastXpGained);
// The vertical normalized position that centres the target: shifted by (mask centre - target centre) / (content
// height - view height); unchanged when the content fits.
float ScrollToCentre(float normalized, float maskCentreY, float targetCentreY, float contentHeight, float viewHeight);

// ---- the popups inside the track ----

// One reward of the level-up popup.
class LevelUpRewardCard : public engine::Behaviour
{
public:
    engine::ui::Text* title = nullptr;
    engine::ui::Text* amountText = nullptr;
    engine::ui::Image* icon = nullptr;

    void SetupAsSc(int amount);
    void SetupAsHc(int amount);
    void SetupAsScientists(int amount);
    void SetupAsDecoration(const std::string& decorationId);
    void SetupAsMuseumUpgradeUnlock();

private:
    void Show(const std::string& titleText, int amount, engine::Color iconColour);
};

// The new level and one card per reward, spawned one after another; its close button shows after the last.
class LevelUpRewardsPopup : public engine::Behaviour
{
public:
    static constexpr float OPEN_ANIMATION_DELAY = 1.0f;
    static constexpr float CardInterval = 0.3f;

    engine::ui::Text* levelNumberText = nullptr;
    engine::GameObject* rewardsScrollContentHolder = nullptr;
    engine::ui::Button* closeButton = nullptr;
    std::function<LevelUpRewardCard*(engine::GameObject& holder)> cardPrefab;
    engine::Event<> OnPopupClosed;

    void OpenPopup(int newLevel, std::vector<LevelReward> levelRewards);
    void ClosePopup();
    int CardCount() const;

private:
    engine::Routine SpawnCards(std::vector<LevelReward> rewards);
    engine::Routine CloseAfterAnimation();
    engine::Routine running_;
    bool closing_ = false;
};

// The unlocks of the level, one at a time: picture, title and description; its continue button shows the next.
class LevelUpFeatureUnlockPopup : public engine::Behaviour
{
public:
    static constexpr float StepSeconds = 1.0f; // the close animation before the next unlock

    engine::ui::Text* titleText = nullptr;
    engine::ui::Text* descriptionText = nullptr;
    engine::ui::Image* featureUnlockImage = nullptr;
    engine::ui::Button* continueButton = nullptr;

    void AnimateUnlocks(std::vector<LevelReward> unlocks, std::function<void()> endCallback);
    void Close();
    int CurrentUnlockIndex() const { return currentUnlockIndex_; }
    // The title key, description key and picture address of one unlock line.
    static void SetupData(const LevelReward& unlock, std::string& titleKey, std::string& descriptionKey,
                          std::string& picture);

protected:
    void OnDestroy() override;

private:
    void ShowCurrent();
    void ReleasePicture();
    engine::Routine Next();

    engine::Addressables::Handle<engine::ui::Sprite> picture_;
    std::vector<LevelReward> unlocks_;
    int currentUnlockIndex_ = 0;
    std::function<void()> endCallback_;
    engine::Routine running_;
    bool closing_ = false;
};

// ---- the track ----

// One level on the track: its number, the XP it starts at while locked, and its rewards.
class ProgressionTrackLevelNode : public engine::Behaviour
{
public:
    engine::ui::Text* levelText = nullptr;
    engine::ui::Text* xpText = nullptr;
    engine::ui::Image* levelNodeImage = nullptr;
    engine::GameObject* rewardsRoot = nullptr;

    void Init(int level, int currentLevel);
    void SetupRewards(bool isUnlocked);
    void PlayUnlock();
    bool IsUnlocked() const { return unlocked_; }
    int HolderCount() const;

private:
    int level_ = 0;
    bool unlocked_ = false;
};

// The modal "ProgressionTrackModal": every level as a node, the XP bar with its pointer and, for a level-up, the
// sequence: the bar fills, the new level's node unlocks, then the rewards popup and each unlock in turn; only then
// can the player close it or scroll. Closing after a level-up asks for a review where the review rules allow it,
// and otherwise shows an interstitial ("LevelUpModal").
class ProgressionTrackModal : public Modal
{
public:
    static constexpr const char* Address = "ProgressionTrackModal";
    static constexpr float xpAnimationDuration = 2.0f;
    static constexpr float xpBarTopOffset = 1.25f;

    engine::ui::Button* closeButton = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
    engine::GameObject* nodesRoot = nullptr;
    engine::ui::Slider* xpBar = nullptr;
    engine::ui::Text* xpText = nullptr;
    LevelUpRewardsPopup* levelUpRewardsPopup = nullptr;
    LevelUpFeatureUnlockPopup* levelUpFeatureUnlockPopup = nullptr;
    std::function<ProgressionTrackLevelNode*(engine::GameObject& root)> levelNodePrefab;

    void OpenModal(const Parameters& parameters) override;
    void ClosePopup() override;
    // The close button: refused while the level-up sequence runs.
    void OnCloseButtonPressed();

    bool IsLevelUp() const { return isLevelUp_; }
    bool SequenceRunning() const { return sequence_.IsRunning() || waitingForPopups_; }
    const std::vector<ProgressionTrackLevelNode*>& Nodes() const { return levelNodes_; }
    int PointerXp() const { return pointerXp_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildList(int currentLevel);
    void ShowXp(XpBarState state);
    engine::Routine LevelUpSequence();
    void OnRewardsPopupClosed();
    void EndSequence();

    std::vector<ProgressionTrackLevelNode*> levelNodes_;
    bool isLevelUp_ = false;
    bool isInitialized_ = false;
    bool waitingForPopups_ = false;
    int pointerXp_ = 0;
    engine::Routine sequence_;
    engine::Subscription rewardsClosed_;
};

// Opens the track: from the museum's level button, and for each level-up (after the level-up's delay), while the
// museum's canvas holds one.
class LevelButton : public engine::Behaviour
{
public:
    engine::ui::Button* button = nullptr;
    engine::ui::Text* levelText = nullptr;
    engine::ui::Image* fillImage = nullptr;
    static constexpr const char* MAX_TEXT = "MAX";

    void Refresh();
    void OnClick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription xpChanged_;
    engine::Subscription trackRequested_;
};

void RegisterProgressionTrackModal();
LevelButton* AddLevelHud(engine::GameObject& canvas);

} // namespace Cretavale::ProgressionTrack
