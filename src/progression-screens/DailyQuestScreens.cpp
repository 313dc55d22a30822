/*
 * Shows the day's quests: a HUD button opens a popup, which holds one card per quest and the daily
 * reward. AddDailyQuestHud builds and wires the whole tree while it is inactive, then switches it
 * on. All progress lives in DailyQuestService; button, popup and cards derive their state from it
 * and redraw on its events. A collect press goes from the card through its callback to the popup,
 * which asks the service and, on success, marks the card, starts the reward's flight and redraws.
 * Closing only deactivates the popup, so its cards are reused at the next opening.
 */
#include "progression-screens/DailyQuestScreens.h"

#include "economy/game-credits/CreditsService.h"
#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "framework/epoch-time/Epoch.h"
#include "localization/ILocalization.h"
#include "localization/LocalizationUtils.h"
#include "persistent-data/IPersistentData.h"
#include "popups/PopupLook.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/quests/DailyQuestService.h"
#include "progression/quests/QuestProviders.h"
#include "screens/ScreenStateController.h"
#include "widgets/MuseumSeams.h"
#include "widgets/ResourceFeedback.h"

#include <cstdio>

namespace Cretavale::DailyQuest
{

using engine::GameObject;
using QuillGames::Quests::QuestPtr;
using QuillGames::Quests::QuestRewardPtr;
using QuillGames::TolmarLocalization::LocalizationUtils;
using QuillGames::TolmarLocalization::TextKey;
using ServiceLocator::GameServices;

namespace
{
const engine::Color Grey{0.5f, 0.5f, 0.5f, 1};
const engine::Color Gold{0.98f, 0.80f, 0.30f, 1};

// Falls back to the key itself when there is no localization service or no text for the key, so a
// label shows something traceable instead of staying blank.
std::string Localized(const std::string& key)
{
    if (auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>())
        if (auto text = localization->Get(key))
            return *text;
    return key;
}

// Builds a palette with exactly one entry per QuestState, so a lookup in it finds a colour for all
// three states.
std::vector<QuestStateColor> StateColors(engine::Color inProgress, engine::Color completed, engine::Color collected)
{
    return {{QuestState::INPROGRESS, inProgress}, {QuestState::COMPLETED, completed}, {QuestState::COLLECTED, collected}};
}

// Accepts null, which lets cards and popups leave optional parts unwired.
void Show(GameObject* object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

// Looked up afresh whenever the popup or the button is enabled, rather than kept for good. The
// result can be null, and callers test for that.
std::shared_ptr<DailyQuestService> ServiceOfRun()
{
    return GameServices::GetService<DailyQuestService>();
}
} // namespace

engine::Color GetColorFromState(QuestState state, const std::vector<QuestStateColor>& entries)
{
    for (const auto& entry : entries)
        if (entry.state == state)
            return entry.color;
    // An image given this colour becomes invisible, so a palette that lacks a state hides its
    // image in that state.
    return engine::Color{0, 0, 0, 0};
}

// Negative time counts as zero. For example, 3725 gives "1:02:05", 90000 gives "25:00:00" and 59
// gives "00:59".
std::string FormatTimeLeft(int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Large enough for any input: the greatest int64_t gives 16 digits of hours, and with ":MM:SS"
    // and the terminator that makes 23 characters.
    char buffer[40];
    const long long hours = seconds / 3600;
    if (hours > 0)
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", hours, static_cast<long long>(seconds / 60 % 60),
                      static_cast<long long>(seconds % 60));
    else
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", static_cast<long long>(seconds / 60 % 60),
                      static_cast<long long>(seconds % 60));
    return buffer;
}

// Names are matched exactly, including case. Fly treats the empty result as a credit without a
// flight.
std::string FeedbackIdOf(const std::string& creditName)
{
    using Widgets::ResourceFeedbackId;
    if (creditName == "RESEARCH")
        return ResourceFeedbackId::QUEST_MC;
    if (creditName == "SOFT")
        return ResourceFeedbackId::QUEST_SC;
    if (creditName == "HARD")
        return ResourceFeedbackId::QUEST_HC;
    if (creditName == DailyQuestPopup::POWER_UP_RADAR)
        return ResourceFeedbackId::QUEST_POWER_UP_RADAR;
    return "";
}

// ---- card ----

void DailyQuestQuestCard::Setup(QuestPtr quest, bool isCollected, std::function<void()> onCollectedCallback)
{
    // Quest, collected flag and callback are all replaced before Refresh runs at the end, because
    // Refresh works out the state from the first two.
    quest_ = std::move(quest);
    isCollected_ = isCollected;
    onCollectedCallback_ = std::move(onCollectedCallback);
    // The objective's target amount fills the placeholder of the localized description; a quest
    // without an objective shows 0.
    if (objectiveText && quest_)
        objectiveText->SetText(LocalizationUtils::Format(
            Localized(quest_->ViewParams().DescriptionLocalizationKey),
            {std::to_string(quest_->Objective() ? quest_->Objective()->ObjectiveAmount() : 0)}));
    if (rewardAmountText)
    {
        // Only the first reward is shown, and OnQuestCollected uses the same one for the flight. A
        // missing quest, an empty list or a null first entry falls back to a default CreditAmount.
        CreditAmount reward = quest_ && !quest_->Rewards().empty() && quest_->Rewards().front()
                                  ? QuestRewardProvider::Describe(*quest_->Rewards().front())
                                  : CreditAmount{};
        rewardAmountText->SetText("+" + std::to_string(reward.Amount) + " " + reward.Name);
        if (rewardImage)
            if (auto credits = GameServices::GetService<CreditsService>())
                if (auto sprite = credits->GetCreditSprite(reward.Name))
                {
                    // White replaces the amber given to the placeholder in MakeCard. Without a
                    // sprite neither call runs, and the icon keeps its earlier look.
                    rewardImage->SetSprite(sprite);
                    rewardImage->SetColor(engine::Color::White());
                }
    }
    Refresh();
}

void DailyQuestQuestCard::OnEnable()
{
    // MakeCard adds this component before Setup has supplied a quest, so the first enable may find
    // none. Later enables redraw a card that was hidden.
    if (quest_)
        Refresh();
}

// Derives the state again from isCollected_ and the quest, then applies it to each wired part. It
// can be called at any time and does nothing before Setup.
void DailyQuestQuestCard::Refresh()
{
    if (!quest_)
        return;
    // Collected is tested first because the objective can still report complete after collecting;
    // the other order would offer the reward again.
    state_ = isCollected_                          ? QuestState::COLLECTED
             : quest_->IsQuestObjectiveComplete() ? QuestState::COMPLETED
                                                  : QuestState::INPROGRESS;
    if (bgImage)
        bgImage->SetColor(GetColorFromState(state_, rewardBgColorByState));
    if (progressFill)
    {
        progressFill->SetColor(GetColorFromState(state_, progressSliderColorByState));
        progressFill->SetFillAmount(quest_->Objective() ? quest_->Objective()->GetQuestProgressPercentage() : 0);
    }
    Show(questInProgressPanel, state_ != QuestState::COLLECTED);
    Show(questCollectedText ? &questCollectedText->gameObject() : nullptr, state_ == QuestState::COLLECTED);
    Show(rewardGlowImage, state_ == QuestState::COMPLETED);
    // While in progress this reads like "3/5"; otherwise it is the collect prompt. On a collected
    // card the prompt is not seen, because the text sits inside the panel hidden above.
    if (progressText && quest_->Objective())
        progressText->SetText(state_ == QuestState::INPROGRESS
                                  ? std::to_string(quest_->Objective()->TrackedValueCurrentAmount()) + "/" +
                                        std::to_string(quest_->Objective()->ObjectiveAmount())
                                  : Localized(CLICK_TO_COLLECT_LOCALE_KEY));
    if (button)
        button->SetInteractable(state_ == QuestState::COMPLETED);
}

void DailyQuestQuestCard::CollectQuest()
{
    // Relies on the state from the last Refresh. The service still has the final say in
    // OnQuestCollected.
    if (state_ != QuestState::COMPLETED)
        return;
    if (onCollectedCallback_)
    {
        // The callback leads into the popup, and a popup Setup during the call would assign a new
        // onCollectedCallback_ to this card. The local copy keeps the running function alive
        // through that.
        auto callback = onCollectedCallback_;
        callback();
    }
}

// ---- popup ----

void DailyQuestPopup::OnEnable()
{
    service_ = ServiceOfRun();
    // Comes before the service check because OnDisable returns to the last screen whether or not a
    // service was found. Moving it below the check would break that pairing.
    ScreenStateController::Instance()->ChangeScreen("DailyQuests");
    if (!service_)
        return;
    service_->SendOpenAnalytics();
    subscriptions_.clear();
    // The callbacks hold a handle instead of a plain pointer and do nothing once it no longer
    // yields the popup.
    engine::Handle<DailyQuestPopup> self(this);
    // Progress only changes numbers and states, so a redraw is enough. A new day brings other
    // quests and another reward, which is why the subscription below runs the full Setup.
    subscriptions_.push_back(service_->OnDailyQuestProgressChanged.Subscribe(
        [self]
        {
            if (auto* popup = self.Get())
                popup->RefreshDailyQuest();
        }));
    subscriptions_.push_back(service_->OnNewDailyQuestStarted.Subscribe(
        [self]
        {
            if (auto* popup = self.Get())
                popup->Setup();
        }));
    Setup();
    timer_ = StartRoutine(TimeLeftLoop());
}

void DailyQuestPopup::OnDisable()
{
    // TimeLeftLoop has no exit of its own, so this stop is what ends it. The subscriptions go too,
    // and OnEnable takes both up again.
    timer_.Stop();
    timer_ = engine::Routine();
    subscriptions_.clear();
    // Disabling can happen when no screen controller exists, and then there is no screen to return
    // to.
    if (ScreenStateController::HasInstance())
        ScreenStateController::Instance()->ReturnToLastScreen();
}

engine::Routine DailyQuestPopup::TimeLeftLoop()
{
    for (;;)
    {
        // Writes the time before waiting, so the text does not stay empty for the first interval.
        ShowTimeLeft();
        co_await engine::RealDelay(1);
    }
}

void DailyQuestPopup::ShowTimeLeft()
{
    if (timeLeftText && service_)
        timeLeftText->SetText(FormatTimeLeft(service_->GetTimeLimitRemaining()));
}

void DailyQuestPopup::Setup()
{
    if (!service_)
        return;
    SetupDailyQuest(service_->GetDailyReward());
    SetupQuests(service_->GetDailyQuests());
    // Has to come last: it redraws the cards that SetupQuests has just filled or hidden.
    RefreshDailyQuest();
}

void DailyQuestPopup::SetupDailyQuest(const QuestRewardPtr& reward)
{
    CreditAmount described = reward ? QuestRewardProvider::Describe(*reward) : CreditAmount{};
    // Kept for OnDailyQuestCollected, which needs the credit's name for the flight without
    // describing the reward again.
    mainRewardCreditName_ = described.Name;
    if (rewardAmountText)
        rewardAmountText->SetText("+" + std::to_string(described.Amount) + " " + described.Name);
    if (rewardImage)
        if (auto credits = GameServices::GetService<CreditsService>())
            if (auto sprite = credits->GetCreditSprite(described.Name))
            {
                rewardImage->SetSprite(sprite);
                rewardImage->SetColor(engine::Color::White());
            }
}

// Reuses cards by slot and makes only the ones still lacking. With three cards present, a day of
// four quests adds one for slot 3, and a day of two hides the card of slot 2. It uses service_
// without a test, which Setup has already done.
void DailyQuestPopup::SetupQuests(const std::vector<QuestPtr>& quests)
{
    std::vector<bool> collected = service_->GetCollectedQuests();
    for (size_t slot = 0; slot < quests.size(); ++slot)
    {
        // Even a null card takes its place in the list, so card indexes keep matching the
        // service's quest indexes.
        if (questCards_.size() <= slot && content && questCardPrefab)
            questCards_.push_back(questCardPrefab(*content, static_cast<int>(slot)));
        if (slot >= questCards_.size() || !questCards_[slot])
            continue;
        // Waking a hidden card makes it redraw the quest it held before; the Setup that follows
        // replaces that at once.
        questCards_[slot]->gameObject().SetActive(true);
        engine::Handle<DailyQuestPopup> self(this);
        const int index = static_cast<int>(slot);
        // A slot beyond the end of the collected list counts as not collected. The callback
        // carries the slot number, which is how the popup and the service identify the quest.
        questCards_[slot]->Setup(quests[slot], slot < collected.size() && collected[slot],
                                 [self, index]
                                 {
                                     if (auto* popup = self.Get())
                                         popup->OnQuestCollected(index);
                                 });
    }
    // A shorter day leaves the extra cards hidden.
    for (size_t slot = quests.size(); slot < questCards_.size(); ++slot)
        if (questCards_[slot])
            questCards_[slot]->gameObject().SetActive(false);
}

// Redraws the reward panel and the visible cards from the service's current counts without
// changing which quest a card holds.
void DailyQuestPopup::RefreshDailyQuest()
{
    if (!service_)
        return;
    const int collected = service_->GetQuestsCollectedAmount();
    const int slots = static_cast<int>(service_->GetCollectedQuests().size());
    // The reward flag is tested first, since all quests can still count as collected after the
    // reward was taken. COMPLETED here means that every quest has been collected, not merely
    // finished.
    state_ = service_->GetRewardCollected()         ? QuestState::COLLECTED
             : service_->AreAllDailyQuestsCollected() ? QuestState::COMPLETED
                                                      : QuestState::INPROGRESS;
    // This panel also holds the reward icon, bar, glow and collect button, so hiding it removes
    // them together.
    Show(questInProgressPanel, state_ != QuestState::COLLECTED);
    Show(questCollectedPanel, state_ == QuestState::COLLECTED);
    Show(collectedOverlay, state_ == QuestState::COLLECTED);
    Show(progressCompleteText, state_ == QuestState::COMPLETED);
    Show(rewardGlow, state_ == QuestState::COMPLETED);
    if (rewardBgImage)
        rewardBgImage->SetColor(GetColorFromState(state_, rewardBgColorByState));
    // With 2 of 3 quests collected the bar stands at about 0.67 and the text reads "2/3". The test
    // on slots avoids a division by zero on a day without quests.
    if (progressFill)
        progressFill->SetFillAmount(slots > 0 ? static_cast<float>(collected) / static_cast<float>(slots) : 0.0f);
    if (progressText)
        progressText->SetText(std::to_string(collected) + "/" + std::to_string(slots));
    if (collectButton)
        collectButton->SetInteractable(state_ == QuestState::COMPLETED);
    // Hidden cards are left over from a longer day and still hold its quests, so they are passed
    // over.
    for (auto* card : questCards_)
        if (card && card->gameObject().activeSelf())
            card->Refresh();
}

// Starts the flight at the given object, or at the origin when it is null. Credits without a
// feedback id, or a missing feedback service, simply give no flight; the collecting itself has
// already happened.
void DailyQuestPopup::Fly(GameObject* from, const std::string& creditName)
{
    const std::string id = FeedbackIdOf(creditName);
    if (id.empty())
        return;
    if (auto feedback = GameServices::GetService<Widgets::IResourceFeedbackService>())
        feedback->ShowFeedback(from ? from->transform().position() : engine::Vector3{}, id, "");
}

void DailyQuestPopup::OnDailyQuestCollected()
{
    // The service decides whether the reward is granted. On a refusal nothing flies and nothing is
    // redrawn.
    if (!service_ || !service_->OnDailyQuestCollected())
        return;
    // The start position is read while the icon is still showing, because the redraw below hides
    // the panel that holds it. Without an icon the popup's own position serves.
    Fly(rewardImage ? &rewardImage->gameObject() : &gameObject(), mainRewardCreditName_);
    RefreshDailyQuest();
}

// Runs from a card's callback. The slot is checked against the cards first, then the service is
// asked, and only its consent changes the card.
void DailyQuestPopup::OnQuestCollected(int slot)
{
    if (!service_ || slot < 0 || static_cast<size_t>(slot) >= questCards_.size())
        return;
    DailyQuestQuestCard* card = questCards_[static_cast<size_t>(slot)];
    if (!service_->TryCollectQuest(slot))
        return;
    // Must precede RefreshDailyQuest: the card reads its own flag there and would otherwise still
    // show as ready to collect.
    card->MarkCollected(true);
    const auto& quest = card->Quest();
    if (quest && !quest->Rewards().empty() && quest->Rewards().front())
        Fly(&card->gameObject(), QuestRewardProvider::Describe(*quest->Rewards().front()).Name);
    RefreshDailyQuest();
}

void DailyQuestPopup::Close()
{
    // Deactivating leads to OnDisable, which stops the timer, drops the subscriptions and returns
    // to the last screen.
    gameObject().SetActive(false);
}

// ---- button ----

void DailyQuestButton::OnEnable()
{
    UpdateButtonVisibility();
}

void DailyQuestButton::OnDisable()
{
    // UpdateButtonVisibility subscribes again at the next enable if the feature is still locked.
    levelUp_.Reset();
}

// Runs on enable and again on level-ups while the feature is locked. Once it is unlocked, Setup
// takes over and no level-up subscription is kept.
void DailyQuestButton::UpdateButtonVisibility()
{
    service_ = ServiceOfRun();
    // Dropped before either branch, so repeated calls never leave more than one level-up
    // subscription.
    levelUp_.Reset();
    if (service_ && service_->IsFeatureUnlocked())
    {
        Setup();
        return;
    }
    engine::Handle<DailyQuestButton> self(this);
    levelUp_ = ProgressionTrack::ExperienceManager::Instance()->OnLevelUp.Subscribe(
        [self]
        {
            if (auto* owner = self.Get())
                owner->UpdateButtonVisibility();
        });
    // Only the button's own object is hidden. This component sits on the HUD object above it, so
    // it stays enabled and can still hear the level-up that unlocks the feature.
    if (button)
        button->gameObject().SetActive(false);
}

// Needs a service, which its caller has just tested for.
void DailyQuestButton::Setup()
{
    if (button)
        button->gameObject().SetActive(true);
    // Setup runs again on later enables; without this clearing, each run would add another three
    // handlers.
    subscriptions_.clear();
    engine::Handle<DailyQuestButton> self(this);
    auto update = [self]
    {
        if (auto* owner = self.Get())
            owner->UpdateButtonState();
    };
    subscriptions_.push_back(service_->OnQuestCollected.Subscribe(update));
    subscriptions_.push_back(service_->OnDailyQuestProgressChanged.Subscribe(update));
    subscriptions_.push_back(service_->OnNewDailyQuestStarted.Subscribe(update));
    UpdateButtonState();
}

bool DailyQuestButton::AlertShown() const
{
    return alertObject && alertObject->activeSelf();
}

// Recomputes interactability, tint, alert dot and icon from the service, and therefore serves as
// the one handler for all three events.
void DailyQuestButton::UpdateButtonState()
{
    if (!service_)
        return;
    const auto& quests = service_->QuestService().ActiveQuests();
    // On a day without active quests the button stays visible, but grey and not pressable.
    const bool interactable = !quests.empty();
    if (button)
    {
        button->SetInteractable(interactable);
        if (auto* image = button->gameObject().GetComponent<engine::ui::Image>())
            image->SetColor(interactable ? PopupLook::Moss : Grey);
    }
    int complete = 0;
    for (const auto& quest : quests)
        complete += quest->IsQuestObjectiveComplete() ? 1 : 0;
    const bool rewardCollected = service_->GetRewardCollected();
    // With 2 quests complete and 1 collected the counts differ and the dot shows. With 3 and 3
    // they match, so the second test is needed to point at the waiting daily reward. The stored
    // alert shows the dot even after the reward was taken.
    const bool alert = (complete != service_->GetQuestsCollectedAmount() && !rewardCollected) ||
                       (service_->AreAllDailyQuestsCollected() && !rewardCollected) ||
                       engine::PlayerPrefs::GetInt(ProgressionTrack::ExperienceManager::QuestsAlert) == 1;
    Show(alertObject, alert);
    if (iconText)
        iconText->SetText(rewardCollected ? "-" : "!");
}

// Records the day of the opening, shows the popup and clears the stored alert.
void DailyQuestButton::OnClick()
{
    if (auto data = GameServices::GetService<QuillGames::Persistence::IPersistentData>())
        data->SetValue(lastTimeOpenedQuestPopupKey,
                       static_cast<int32_t>(
                           QuillGames::EpochTime::Epoch::ToDateTimeUtc(QuillGames::EpochTime::Epoch::Now()).DayOfYear()));
    Show(dailyQuestPopup, true);
    // Cleared before the update below, which reads this value and would otherwise keep the dot
    // lit.
    engine::PlayerPrefs::SetInt(ProgressionTrack::ExperienceManager::QuestsAlert, 0);
    UpdateButtonState();
}

// ---- the HUD ----

namespace
{
// Builds one card under the popup's content and returns its component without a quest; SetupQuests
// supplies that afterwards.
DailyQuestQuestCard* MakeCard(GameObject& content, int slot)
{
    using namespace PopupLook;
    using engine::ui::UiBuilder;
    // Slots 0, 1 and 2 lie at 330, 100 and -130. The step of 230 leaves a gap of 20 between cards
    // 210 high.
    const float y = 330.0f - 230.0f * static_cast<float>(slot);
    auto* background = UiBuilder::CreateImage(content, "Card" + std::to_string(slot), {820, 210}, Paper, nullptr, {0, y});
    GameObject& card = background->gameObject();
    auto* component = card.AddComponent<DailyQuestQuestCard>();
    component->bgImage = background;
    component->rewardBgColorByState = StateColors(Paper, engine::Color{0.85f, 0.95f, 0.80f, 1}, engine::Color{0.80f, 0.80f, 0.80f, 1});
    component->progressSliderColorByState = StateColors(Amber, Moss, Grey);
    component->objectiveText = CreateLabel(card, "Objective", "", 36, {520, 70}, {-130, 55});
    auto* panel = UiBuilder::CreateRect(card, "InProgress", {520, 90}, {-130, -40});
    component->questInProgressPanel = &panel->gameObject();
    UiBuilder::CreateImage(panel->gameObject(), "ProgressBack", {500, 34}, engine::Color{0.85f, 0.80f, 0.70f, 1}, nullptr, {0, 10});
    // Has the size and position of the back image and is created after it, so it is drawn over it.
    // The filled type lets SetFillAmount cut it horizontally.
    auto* fill = UiBuilder::CreateImage(panel->gameObject(), "ProgressFill", {500, 34}, Amber, nullptr, {0, 10});
    fill->SetType(engine::ui::Image::Type::Filled);
    fill->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    component->progressFill = fill;
    component->progressText = CreateLabel(panel->gameObject(), "Progress", "", 30, {500, 44}, {0, -30});
    // Shares its place with the in-progress panel; Refresh shows one or the other.
    component->questCollectedText = LocalizedLabel(card, "CollectedText", TextKey("DailyQuestsCollectedLocaleKey"), 34,
                                                   {520, 60}, {-130, -40}, Moss);
    component->rewardImage = UiBuilder::CreateImage(card, "RewardIcon", {70, 70}, Amber, nullptr, {240, 50});
    component->rewardAmountText = CreateLabel(card, "RewardAmount", "", 30, {240, 50}, {280, -10});
    // Measured from the card's centre, this strip spans 95 to 105 and so lies along the top edge
    // of a card 210 high.
    component->rewardGlowImage = &UiBuilder::CreateImage(card, "Glow", {820, 10}, Gold, nullptr, {0, 100})->gameObject();
    // A child of the card and not of the in-progress panel, so it stays visible after collecting
    // and is merely disabled.
    component->button = LocalizedButton(card, "CollectButton", TextKey("DailyQuestsCollectLocaleKey"), Moss,
                                        [component] { component->CollectQuest(); }, {220, 80}, {300, -70});
    return component;
}
} // namespace

// Builds popup and button under one HUD object on the canvas and returns the button's component.
// The popup can be reached through its dailyQuestPopup.
DailyQuestButton* AddDailyQuestHud(GameObject& canvas)
{
    using namespace PopupLook;
    using engine::ui::UiBuilder;
    auto* hud = GameObject::Create("DailyQuestHud", &canvas);
    // Kept inactive during the build, because the components' OnEnable methods use fields that are
    // assigned further down.
    hud->SetActive(false);
    hud->AddComponent<engine::ui::RectTransform>()->Stretch();

    // The popup: over the screen while shown.
    auto* popupRoot = UiBuilder::CreatePanel(*hud, "DailyQuestPopup", engine::Color{0, 0, 0, 0.6f});
    GameObject& root = popupRoot->gameObject();
    // Inactive in its own right, so switching the HUD on does not open the popup; OnClick does
    // that.
    root.SetActive(false);
    auto* popup = root.AddComponent<DailyQuestPopup>();
    GameObject& card = UiBuilder::CreateImage(root, "Card", {920, 1500}, Paper)->gameObject();
    LocalizedLabel(card, "Title", TextKey("DailyQuestsTitleLocaleKey"), 60, {840, 100}, {0, 680}, Clay);
    LocalizedLabel(card, "TimeLeftCaption", TextKey("DailyQuestsTimeLeftLocaleKey"), 32, {400, 60}, {-150, 600});
    popup->timeLeftText = CreateLabel(card, "TimeLeft", "", 38, {300, 60}, {200, 600}, Clay);
    popup->content = &UiBuilder::CreateRect(card, "Quests", {860, 720}, {0, 150})->gameObject();
    // Cards are not made here. SetupQuests calls this when a day needs more of them than exist.
    popup->questCardPrefab = &MakeCard;

    auto* reward = UiBuilder::CreateImage(card, "DailyReward", {840, 360}, Paper, nullptr, {0, -420});
    popup->rewardBgImage = reward;
    popup->rewardBgColorByState = StateColors(engine::Color{0.93f, 0.88f, 0.76f, 1}, engine::Color{0.98f, 0.90f, 0.60f, 1},
                                              engine::Color{0.80f, 0.80f, 0.80f, 1});
    GameObject& rewardObject = reward->gameObject();
    auto* inProgress = UiBuilder::CreateRect(rewardObject, "InProgress", {840, 360});
    popup->questInProgressPanel = &inProgress->gameObject();
    LocalizedLabel(inProgress->gameObject(), "Caption", TextKey("DailyQuestsRewardLocaleKey"), 30, {780, 60}, {0, 140});
    popup->rewardImage = UiBuilder::CreateImage(inProgress->gameObject(), "RewardIcon", {90, 90}, Amber, nullptr, {-300, 50});
    popup->rewardAmountText = CreateLabel(inProgress->gameObject(), "RewardAmount", "", 40, {300, 70}, {-100, 50});
    UiBuilder::CreateImage(inProgress->gameObject(), "ProgressBack", {600, 36}, engine::Color{0.85f, 0.80f, 0.70f, 1}, nullptr, {0, -30});
    auto* fill = UiBuilder::CreateImage(inProgress->gameObject(), "ProgressFill", {600, 36}, Moss, nullptr, {0, -30});
    fill->SetType(engine::ui::Image::Type::Filled);
    fill->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    popup->progressFill = fill;
    popup->progressText = CreateLabel(inProgress->gameObject(), "Progress", "", 30, {200, 50}, {360, -30});
    popup->progressCompleteText = &LocalizedLabel(inProgress->gameObject(), "Complete",
                                                  TextKey("DailyQuestsProgressCompleteLocaleKey"), 32, {500, 50},
                                                  {0, -80}, Moss)->gameObject();
    // The same edge strip as on a card: 170 to 180 from the centre of a panel 360 high.
    popup->rewardGlow = &UiBuilder::CreateImage(inProgress->gameObject(), "Glow", {840, 10}, Gold, nullptr, {0, 175})->gameObject();
    popup->collectButton = LocalizedButton(inProgress->gameObject(), "CollectButton", TextKey("DailyQuestsCollectLocaleKey"),
                                           Moss, [popup] { popup->OnDailyQuestCollected(); }, {300, 90}, {250, 50});
    auto* collected = LocalizedLabel(rewardObject, "CollectedPanel", TextKey("DailyQuestsAllCollectedLocaleKey"), 36,
                                     {780, 120}, {0, 0}, Moss);
    // Panel and overlay are created visible; the first RefreshDailyQuest at opening sets what the
    // state calls for.
    popup->questCollectedPanel = &collected->gameObject();
    popup->collectedOverlay =
        &UiBuilder::CreateImage(rewardObject, "CollectedOverlay", {840, 360}, engine::Color{1, 1, 1, 0.25f})->gameObject();
    // The overlay covers the whole reward panel, so it is kept from catching touches.
    popup->collectedOverlay->GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    LocalizedButton(card, "CloseButton", TextKey("DailyQuestsCloseLocaleKey"), Clay, [popup] { popup->Close(); },
                    {320, 100}, {0, -680});

    // The button, on the museum's tab.
    auto* component = hud->AddComponent<DailyQuestButton>();
    // The press handler is bound to the component on the HUD object, which therefore has to exist
    // before the button is made.
    auto* button = LocalizedButton(*hud, "DailyQuestButton", TextKey("DailyQuestsButtonLocaleKey"), Moss,
                                   [component] { component->OnClick(); }, {260, 110}, {370, 510});
    component->button = button;
    component->alertObject =
        &UiBuilder::CreateImage(button->gameObject(), "Alert", {36, 36}, engine::Color{0.85f, 0.15f, 0.12f, 1}, nullptr,
                                {115, 45})->gameObject();
    // Added after LocalizedButton has looked up its label, so that lookup cannot pick this text
    // instead.
    component->iconText = CreateLabel(button->gameObject(), "State", "", 26, {40, 40}, {115, 45}, Paper);
    component->dailyQuestPopup = &root;
    button->gameObject().SetActive(false);
    // The popup draws over the button.
    root.SetAsLastSibling();
    // Comes last: it leads to DailyQuestButton::OnEnable, which decides from the unlock state
    // whether the button hidden above appears.
    hud->SetActive(true);
    return component;
}

} // namespace Cretavale::DailyQuest
