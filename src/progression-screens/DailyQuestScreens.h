#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "progression/quests/QuestInterfaces.h"

#include <cstdint>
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
class Text;
} // namespace engine::ui

namespace Cretavale::DailyQuest
{

class DailyQuestService;

enum class QuestState : int32_t
{
    INPROGRESS = 0,
    COMPLETED = 1, // ready to collect
    COLLECTED = 2,
};

struct QuestStateColor
{
    QuestState state = QuestState::INPROGRESS;
    engine::Color color;
};
// The colour of the first entry of that state; transparent black when none.
engine::Color GetColorFromState(QuestState state, const std::vector<QuestStateColor>& entries);

// "H:MM:SS" from an hour on (every hour counted, also past a day), "MM:SS" below.
std::string FormatTimeLeft(int64_t seconds);

// The fly-to-counter feedback of a quest reward's credit ("SOFT" -> "QUEST_SC", ...); empty for none.
std::string FeedbackIdOf(const std::string& creditName);

// One quest of the day: what to do, how far it is, its reward and its own collect button (enabled only while the
// quest is complete and not collected).
class DailyQuestQuestCard : public engine::Behaviour
{
public:
    static constexpr const char* CLICK_TO_COLLECT_LOCALE_KEY = "DailyQuestsClickToCollectLocaleKey";

    engine::ui::Text* objectiveText = nullptr;
    engine::ui::Text* progressText = nullptr;
    engine::ui::Text* rewardAmountText = nullptr;
    engine::ui::Text* questCollectedText = nullptr;
    engine::ui::Image* progressFill = nullptr;
    engine::ui::Image* bgImage = nullptr;
    engine::ui::Image* rewardImage = nullptr;
    engine::GameObject* questInProgressPanel = nullptr;
    engine::GameObject* rewardGlowImage = nullptr;
    engine::ui::Button* button = nullptr;
    std::vector<QuestStateColor> rewardBgColorByState;
    std::vector<QuestStateColor> progressSliderColorByState;

    void Setup(QuillGames::Quests::QuestPtr quest, bool isCollected, std::function<void()> onCollectedCallback);
    void Refresh();
    // The card's button: the popup's service collects the quest; the card follows.
    void CollectQuest();
    void MarkCollected(bool collected) { isCollected_ = collected; }

    QuestState State() const { return state_; }
    const QuillGames::Quests::QuestPtr& Quest() const { return quest_; }

protected:
    void OnEnable() override;

private:
    QuillGames::Quests::QuestPtr quest_;
    bool isCollected_ = false;
    QuestState state_ = QuestState::INPROGRESS;
    std::function<void()> onCollectedCallback_;
};

// The day's quest cards, the progress towards the daily reward, the time left of the day and the daily reward's
// collect button. Set up from the service each time it shows, so what was counted while it was closed is there.
class DailyQuestPopup : public engine::Behaviour
{
public:
    engine::GameObject* content = nullptr;
    engine::GameObject* collectedOverlay = nullptr;
    engine::GameObject* questInProgressPanel = nullptr;
    engine::GameObject* questCollectedPanel = nullptr;
    engine::GameObject* progressCompleteText = nullptr;
    engine::GameObject* rewardGlow = nullptr;
    engine::ui::Image* progressFill = nullptr;
    engine::ui::Image* rewardImage = nullptr;
    engine::ui::Image* rewardBgImage = nullptr;
    engine::ui::Text* rewardAmountText = nullptr;
    engine::ui::Text* progressText = nullptr;
    engine::ui::Text* timeLeftText = nullptr;
    engine::ui::Button* collectButton = nullptr;
    std::vector<QuestStateColor> rewardBgColorByState;
    // Makes one card under `content` (the card template).
    std::function<DailyQuestQuestCard*(engine::GameObject& content, int slot)> questCardPrefab;

    static constexpr const char* POWER_UP_RADAR = "POWER_UP_RADAR";

    void Setup();
    void RefreshDailyQuest();
    void OnDailyQuestCollected();
    void OnQuestCollected(int slot);
    void Close();

    QuestState State() const { return state_; }
    const std::vector<DailyQuestQuestCard*>& Cards() const { return questCards_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine TimeLeftLoop();
    void ShowTimeLeft();
    void SetupDailyQuest(const QuillGames::Quests::QuestRewardPtr& reward);
    void SetupQuests(const std::vector<QuillGames::Quests::QuestPtr>& quests);
    void Fly(engine::GameObject* from, const std::string& creditName);

    std::shared_ptr<DailyQuestService> service_;
    std::vector<DailyQuestQuestCard*> questCards_;
    std::vector<engine::Subscription> subscriptions_;
    engine::Routine timer_;
    QuestState state_ = QuestState::INPROGRESS;
    std::string mainRewardCreditName_;
};

// The museum's quests button: hidden until "Quests" unlocks (shown by the level-up that unlocks it), with an
// alert dot while something waits to be collected or the unlock alert is set; it opens the popup.
class DailyQuestButton : public engine::Behaviour
{
public:
    static constexpr const char* lastTimeOpenedQuestPopupKey = "LastTimeOpenedQuestPopup";

    engine::ui::Button* button = nullptr;
    engine::GameObject* alertObject = nullptr;
    engine::GameObject* dailyQuestPopup = nullptr;
    engine::ui::Text* iconText = nullptr; // stands for the button's icon: the day's state

    void UpdateButtonVisibility();
    void UpdateButtonState();
    void OnClick();
    bool AlertShown() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Setup();

    std::shared_ptr<DailyQuestService> service_;
    engine::Subscription levelUp_;
    std::vector<engine::Subscription> subscriptions_;
};

// The quests button and its popup on a screen's canvas; the button shows once "Quests" is unlocked.
DailyQuestButton* AddDailyQuestHud(engine::GameObject& canvas);

} // namespace Cretavale::DailyQuest
