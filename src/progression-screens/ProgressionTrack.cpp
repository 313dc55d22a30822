/*
 * Builds the level progression screen in code and drives it: a scrolling column of level nodes
 * beside an XP bar, two popups layered on top, and the HUD button that opens it. A request goes
 * through ModalService, which may wait first, then loads the modal and hands it a single bool
 * saying whether a level-up caused the opening. In the plain case the modal shows the current
 * state. After a level-up it starts one level back, animates the gain, then chains the rewards
 * popup and the unlock popup through callbacks, with closing and scrolling locked until
 * EndSequence. Levels, rewards and XP thresholds come from LevelInfosService, and the player's
 * position from ExperienceManager.
 */
#include "progression-screens/ProgressionTrack.h"

#include "ads/policy/AdsManager.h"
#include "balance/ContentNames.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/Addressables.h"
#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectMask2D.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "localization/LocalizationUtils.h"
#include "museum/safe/MuseumSafe.h"
#include "popups/PopupLook.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelFeatures.h"
#include "progression/levels/LevelInfosService.h"
#include "prompts/review/InAppReviewManager.h"
#include "screens/ModalService.h"
#include "screens/ScreenBlockerManager.h"
#include "screens/ScreenStateController.h"
#include "services/analytics/IAnalytics.h"
#include "widgets/ResourceFeedback.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace Cretavale::ProgressionTrack
{

using engine::GameObject;
using engine::Vector2;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "ProgressionTrack";
// The {0} is filled by IconAddress and FrameAddress with a sprite name, which selects one sprite
// inside the atlas.
constexpr const char* AtlasAddress = "Assets/_Cretavale/Atlas/ProgressionTrack.spriteatlas[{0}]";
// Stands in for the real reward name on levels that are still locked.
constexpr const char* LockedKey = "LabCollectionNotRevealedLocaleKey";
// Vertical room one level takes in the list. MakeNode builds nodes 20 shorter and the layout puts
// 20 between them, so 240 + 20 gives 260. Change the three together, or the content height set in
// BuildList no longer fits the nodes.
constexpr float NodeHeight = 260;

// Falls back to the key itself when the service or the text is absent, so a gap in the
// translations shows on screen as a raw key instead of a blank label.
std::string Localized(const std::string& key)
{
    if (auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>())
        if (auto text = localization->Get(key))
            return *text;
    return key;
}

// Looked up at the time of use and not cached. The result can be null, so callers test it before
// reading levels.
std::shared_ptr<LevelInfosService> Levels()
{
    return GameServices::GetService<LevelInfosService>();
}

// Separates rewards that open something new from plain goods. These types get a holder of their
// own on the track and a page in the unlock popup; the remaining types share one mixed holder.
bool IsUnlockLine(const LevelReward& reward)
{
    return reward.Type == LevelUpRewardType::Digsite || reward.Type == LevelUpRewardType::MuseumRoom ||
           reward.Type == LevelUpRewardType::Feature;
}

// Name-text colour by frame.
engine::Color FrameColour(const std::string& frame)
{
    // Takes the usual 0 to 255 channels and scales them to the 0 to 1 range of engine::Color.
    auto rgb = [](int r, int g, int b) { return engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1}; };
    if (frame == "museum")
        return rgb(108, 64, 3);
    if (frame == "map")
        return rgb(148, 36, 32);
    if (frame == "player")
        return rgb(27, 54, 84);
    // Also the colour for the "blocked" frame that LookOf assigns to locked levels.
    return rgb(60, 96, 135);
}

// Returns a pointer into the FeatureUnlocks table, not a copy, or null when the id has no entry.
const FeatureUnlockInfo* FeatureTexts(const std::string& id)
{
    for (const auto& texts : FeatureUnlocks)
        if (id == texts.featureId)
            return &texts;
    return nullptr;
}
} // namespace

// ---- the maths ----

int NodeRewards::GroupSize(int templates) const
{
    // The plain rewards add one holder however many there are. With 4 templates, 2 unlocks plus
    // some gold give 3, while 5 unlocks plus gold would give 6 and are cut to 4.
    return std::min(static_cast<int>(big.size()) + (hasSmall ? 1 : 0), templates);
}

// Keeps the unlocks in their original order and reduces the other rewards to two flags, since the
// mixed holder shows neither their number nor their amounts.
NodeRewards SplitRewards(const std::vector<LevelReward>& rewards)
{
    NodeRewards split;
    for (const auto& reward : rewards)
    {
        if (IsUnlockLine(reward))
            split.big.push_back(reward);
        else
        {
            split.hasSmall = true;
            // Sticks at true once a scientist reward has been seen, whatever follows it. LookOf
            // uses it to pick the box icon.
            split.hasScientists |= reward.Type == LevelUpRewardType::Scientists;
        }
    }
    return split;
}

// Chooses name key, icon and frame for one holder. A null reward stands for the mixed holder, not
// for an error. The choice by type comes first and the locked override last, so a locked holder
// keeps the icon of its real reward.
HolderLook LookOf(const LevelReward* reward, bool isUnlocked, bool hasScientists)
{
    HolderLook look;
    if (!reward)
        look = {"ProgressionTrackVariedRewardsLocaleKey", hasScientists ? "common_scientists_box" : "common_box",
                "player"};
    else if (reward->Type == LevelUpRewardType::Digsite)
    {
        // Digsite ids count from 1 while the table counts from 0, so id "3" reads entry 2. Text
        // that is not a number makes atoi return 0 and the index -1, which the range check turns
        // into an empty name key; the icon and frame are still set.
        const int index = std::atoi(reward->Id.c_str()) - 1;
        look = {index >= 0 && index < static_cast<int>(ContentNames::Digsites.size())
                    ? std::string(ContentNames::Digsites[static_cast<size_t>(index)].key) + "NameLocaleKey"
                    : std::string(),
                "digsite", "map"};
    }
    else if (reward->Type == LevelUpRewardType::MuseumRoom)
        look = {"ProgressionTrackMuseumExpansionLocaleKey", "museumexpand", "museum"};
    else if (reward->Type == LevelUpRewardType::Feature)
    {
        // Maps a feature id to its icon and frame. The title comes from FeatureUnlocks, so a new
        // feature needs an entry in both tables; with one of them absent the look counts as not
        // found.
        static const std::map<std::string, std::pair<const char*, const char*>> features = {
            {"Amber", {"ambar", "map"}},          {"DnaResearch", {"research", "museum"}},
            {"PowerUpRadar", {"radar", "map"}},   {"Quests", {"quests", "museum"}},
            {"CollectionItems", {"fossilizedobjs", "map"}}};
        auto it = features.find(reward->Id);
        const FeatureUnlockInfo* texts = FeatureTexts(reward->Id);
        if (it == features.end() || !texts)
            look.found = false;
        else
            look = {std::string(texts->titleLocaleKey), it->second.first, it->second.second};
    }
    else
        look.found = false;
    // Reports the unknown reward but still returns the look, so the holder stays in place. The
    // check precedes the locked override, which means the error is logged for locked levels too.
    if (!look.found)
        engine::Log::Error("Could not find the name for a reward with type " +
                               std::to_string(static_cast<int>(reward ? reward->Type : LevelUpRewardType::SC)) +
                               " and id '" + (reward ? reward->Id : std::string()) + "'",
                           Channel);
    // Hides what the reward is until the level is reached. The icon name is left alone because
    // IconAddress adds its own prefix for locked levels.
    if (!isUnlocked)
    {
        look.nameKey = LockedKey;
        look.frame = "blocked";
    }
    return look;
}

// An unlocked digsite asks for the sprite "rewards_digsite", a locked one for
// "blocked_rewards_digsite". A new icon therefore needs both sprites in the atlas.
std::string IconAddress(const HolderLook& look, bool isUnlocked)
{
    return QuillGames::TolmarLocalization::LocalizationUtils::Format(
        AtlasAddress, {std::string(isUnlocked ? "" : "blocked_") + "rewards_" + look.icon});
}

// Needs no locked flag, because LookOf has already changed the frame to "blocked". A small holder
// with the "map" frame gives "lvl_reward_sm_map".
std::string FrameAddress(const HolderLook& look, bool isSmall)
{
    return QuillGames::TolmarLocalization::LocalizationUtils::Format(
        AtlasAddress, {std::string("lvl_reward_") + (isSmall ? "sm" : "md") + "_" + look.frame});
}

// One unit on the bar is one level and level 1 sits at 0, so the last level sits at maxLevel - 1.
// The offset leaves some room past it.
float XpBarMaximum(int maxLevel)
{
    return static_cast<float>(maxLevel - 1) + ProgressionTrackModal::xpBarTopOffset;
}

// Whole levels give the integer part and progress inside the level the fraction. Level 3 with 50
// XP out of 200 gives 2 + 0.25 = 2.25. The pointer text instead carries the XP summed over the
// earlier levels plus the current XP.
XpBarState XpBarAt(const LevelInfosService& levels, int level, int xp)
{
    const int threshold = levels.GetTotalXpForNextLevel(level);
    XpBarState state;
    // A threshold of zero or less adds no fraction, which keeps the division from running on zero.
    state.value = static_cast<float>(level - 1) +
                  (threshold > 0 ? static_cast<float>(xp) / static_cast<float>(threshold) : 0.0f);
    state.pointerXp = levels.GetLevelCumulativeXp(level) + xp;
    return state;
}

// Rebuilds the bar as it stood before the last gain by undoing the carry into the new level. At
// level 4 with 20 XP, after a gain of 50 and with 200 needed on level 3, the old XP was 20 + 200 -
// 50 = 170, so the bar starts at 2 + 170/200 = 2.85. The sum assumes that the gain crossed one
// level boundary.
XpBarState XpBarBeforeLevelUp(const LevelInfosService& levels, int level, int xp, int lastXpGained)
{
    // Held at 1 or above, so a call at level 1 does not ask for level 0.
    const int previous = std::max(1, level - 1);
    return XpBarAt(levels, previous, xp + levels.GetTotalXpForNextLevel(previous) - lastXpGained);
}

float ScrollToCentre(float normalized, float maskCentreY, float targetCentreY, float contentHeight, float viewHeight)
{
    // Content that fits in the view has nowhere to scroll, and returning here also keeps the
    // divisor below above zero.
    if (contentHeight <= viewHeight)
        return normalized;
    return std::clamp(normalized + (maskCentreY - targetCentreY) / (contentHeight - viewHeight), 0.0f, 1.0f);
}

// ---- reward card ----

void LevelUpRewardCard::Show(const std::string& titleText, int amount, engine::Color iconColour)
{
    // Shared by the SetupAs methods, which differ in text, amount and colour. Widgets that were
    // not assigned are skipped.
    if (title)
        title->SetText(titleText);
    if (amountText)
    {
        // An amount of 0 marks a reward without a quantity, such as a decoration or a museum
        // expansion, and hides the label so that "+0" is not seen.
        amountText->gameObject().SetActive(amount > 0);
        amountText->SetText("+" + std::to_string(amount));
    }
    if (icon)
        icon->SetColor(iconColour);
    // Starts at 70 percent so that the card visibly pops in; OutBack overshoots the full size
    // slightly before settling on it.
    gameObject().transform().localScale = engine::Vector3{0.7f, 0.7f, 0.7f};
    engine::Tweens::ScaleTo(gameObject().transform(), 1.0f, 0.6f).SetEase(engine::Ease::OutBack);
}

void LevelUpRewardCard::SetupAsSc(int amount)
{
    Show(Localized("StarterBundleGoldLocaleKey"), amount, PopupLook::Amber);
}

void LevelUpRewardCard::SetupAsHc(int amount)
{
    Show(Localized("StarterBundleGemsLocaleKey"), amount, engine::Color{0.35f, 0.65f, 0.95f, 1});
}

void LevelUpRewardCard::SetupAsScientists(int amount)
{
    Show(Localized("StarterBundleScientistsLocaleKey"), amount, PopupLook::Moss);
}

// The text key is derived from the id, so a new decoration needs a text under "MuseumObject_"
// followed by that id.
void LevelUpRewardCard::SetupAsDecoration(const std::string& decorationId)
{
    Show(Localized("MuseumObject_" + decorationId), 0, PopupLook::Clay);
}

void LevelUpRewardCard::SetupAsMuseumUpgradeUnlock()
{
    Show(Localized("ProgressionTrackMuseumExpansionLocaleKey"), 0, PopupLook::Paper);
}

// ---- rewards popup ----

void LevelUpRewardsPopup::OpenPopup(int newLevel, std::vector<LevelReward> levelRewards)
{
    // The same popup object serves repeated level-ups, so the flag left by the previous close has
    // to be cleared or ClosePopup would ignore the button.
    closing_ = false;
    gameObject().SetActive(true);
    // Hidden until SpawnCards has gone through the rewards, so the player cannot leave halfway
    // through the deal.
    if (closeButton)
        closeButton->gameObject().SetActive(false);
    if (levelNumberText)
        levelNumberText->SetText(std::to_string(newLevel));
    // Ends a routine left from an earlier opening; two of them would fill the same holder with
    // cards.
    running_.Stop();
    running_ = StartRoutine(SpawnCards(std::move(levelRewards)));
}

// Counts cards that are really on show. Cards marked for destruction can still be among the
// children, so they are left out.
int LevelUpRewardsPopup::CardCount() const
{
    int count = 0;
    if (rewardsScrollContentHolder)
        for (GameObject* child : rewardsScrollContentHolder->Children())
            count += child->activeSelf() && !child->IsPendingDestroy() ? 1 : 0;
    return count;
}

// Takes the rewards by value because the routine runs on over several frames, long after the
// caller's list may be gone.
engine::Routine LevelUpRewardsPopup::SpawnCards(std::vector<LevelReward> rewards)
{
    if (rewardsScrollContentHolder)
        for (GameObject* child : rewardsScrollContentHolder->Children())
        {
            // Destruction is deferred, so the old card is switched off first and disappears at
            // once. MakeRewardCard likewise skips children pending destruction when it picks a
            // grid place.
            child->SetActive(false);
            GameObject::Destroy(child);
        }
    co_await engine::Delay(OPEN_ANIMATION_DELAY);
    for (const LevelReward& reward : rewards)
    {
        LevelUpRewardCard* card = nullptr;
        // Yields null when the holder or the card factory is absent; the cases below then set
        // nothing up and the loop carries on.
        auto make = [&]() -> LevelUpRewardCard*
        { return rewardsScrollContentHolder && cardPrefab ? cardPrefab(*rewardsScrollContentHolder) : nullptr; };
        switch (reward.Type)
        {
        case LevelUpRewardType::SC:
            if ((card = make()))
                card->SetupAsSc(reward.Quantity);
            break;
        case LevelUpRewardType::HC:
            if ((card = make()))
                card->SetupAsHc(reward.Quantity);
            break;
        case LevelUpRewardType::Scientists:
            if ((card = make()))
                card->SetupAsScientists(reward.Quantity);
            break;
        case LevelUpRewardType::Decoration:
            if ((card = make()))
                card->SetupAsDecoration(reward.Id);
            break;
        case LevelUpRewardType::MuseumRoom:
            if ((card = make()))
                card->SetupAsMuseumUpgradeUnlock();
            break;
        default: // digsites, features and museum currency have no card: the unlock popup shows them
            break;
        }
        // The pause runs for rewards without a card as well, so a digsite in the middle of the
        // list leaves a longer gap between its neighbours.
        co_await engine::Delay(CardInterval);
    }
    // Reached after the last pause, and the one place where the player gets the continue button
    // back.
    if (closeButton)
        closeButton->gameObject().SetActive(true);
}

void LevelUpRewardsPopup::ClosePopup()
{
    // A second press during the closing wait is dropped; otherwise it would restart the wait from
    // the beginning.
    if (closing_)
        return;
    closing_ = true;
    if (closeButton)
        closeButton->gameObject().SetActive(false);
    running_.Stop();
    running_ = StartRoutine(CloseAfterAnimation());
}

// Hides the popup before raising the event, so a subscriber that opens the unlock popup does so
// with this one already gone. Nothing is awaited after the object goes inactive, so the event does
// not depend on the routine being resumed.
engine::Routine LevelUpRewardsPopup::CloseAfterAnimation()
{
    co_await engine::Delay(1.0);
    gameObject().SetActive(false);
    OnPopupClosed.Invoke();
}

// ---- unlock popup ----

void LevelUpFeatureUnlockPopup::SetupData(const LevelReward& unlock, std::string& titleKey, std::string& descriptionKey,
                                          std::string& picture)
{
    // Fills three outputs for one unlock. Digsites and museum rooms share fixed texts whatever
    // their id, while features look theirs up. A feature id without an entry leaves the outputs as
    // the caller passed them.
    if (unlock.Type == LevelUpRewardType::Digsite)
    {
        titleKey = "BottomBarExpeditionIconLocaleKey";
        descriptionKey = "NewDigsiteUnlockDescriptionLocaleKey";
        picture = "Assets/_Cretavale/Sprites/FeatureUnlocks/img-featureUnlock-Digsite.png";
    }
    else if (unlock.Type == LevelUpRewardType::MuseumRoom)
    {
        titleKey = "ProgressionTrackMuseumExpansionLocaleKey";
        descriptionKey = "NewRoomUnlockDescriptionLocaleKey";
        picture = "Assets/_Cretavale/Sprites/FeatureUnlocks/img-featureUnlock-Museum.png";
    }
    else if (const FeatureUnlockInfo* texts = FeatureTexts(unlock.Id))
    {
        titleKey = texts->titleLocaleKey;
        descriptionKey = texts->descriptionLocaleKey;
        picture = texts->pictureAddress;
    }
}

// Takes over the list and the callback, then shows the unlocks one at a time, moved on by the
// continue button. An empty list hides the popup and calls back at once, so the caller's sequence
// still reaches its end.
void LevelUpFeatureUnlockPopup::AnimateUnlocks(std::vector<LevelReward> unlocks, std::function<void()> endCallback)
{
    unlocks_ = std::move(unlocks);
    endCallback_ = std::move(endCallback);
    currentUnlockIndex_ = 0;
    closing_ = false;
    if (unlocks_.empty())
    {
        gameObject().SetActive(false);
        // The member is emptied before the call, so the callback runs once and may itself start a
        // new AnimateUnlocks without its new callback being wiped afterwards.
        if (auto callback = std::exchange(endCallback_, nullptr))
            callback();
        return;
    }
    ShowCurrent();
}

// Needs currentUnlockIndex_ to lie inside unlocks_. AnimateUnlocks ensures that by turning away
// empty lists, and Next by comparing with the size.
void LevelUpFeatureUnlockPopup::ShowCurrent()
{
    std::string titleKey, descriptionKey, picture;
    SetupData(unlocks_[static_cast<size_t>(currentUnlockIndex_)], titleKey, descriptionKey, picture);
    gameObject().SetActive(true);
    if (titleText)
        titleText->SetText(Localized(titleKey));
    if (descriptionText)
        descriptionText->SetText(Localized(descriptionKey));
    if (featureUnlockImage)
    {
        // Transparent until the picture arrives; a picture that cannot load leaves the card without one.
        featureUnlockImage->SetColor(engine::Color{1, 1, 1, 0});
        // The load may finish after the popup is gone, so the completion gets a handle that can be
        // checked instead of a raw pointer.
        engine::Handle<engine::ui::Image> image(featureUnlockImage);
        // Gives back the previous unlock's picture before picture_ is overwritten; without this
        // its handle would be lost and the asset would stay loaded. The image is already
        // transparent at this point, so the swap is not visible.
        ReleasePicture();
        auto handle = engine::Addressables::LoadAssetAsync<engine::ui::Sprite>(picture);
        picture_ = handle;
        auto arrive = [image, picture](engine::Addressables::Handle<engine::ui::Sprite> loaded)
        {
            // A failed load is logged and the image stays transparent. A popup destroyed or hidden
            // in the meantime is left untouched.
            auto* target = image.Get();
            if (loaded.Status() != engine::AsyncOperationStatus::Succeeded || !loaded.Result())
                engine::Log::Warning("Could not load icon " + picture, Channel);
            else if (target && target->gameObject().activeInHierarchy())
            {
                target->SetSprite(loaded.Result());
                target->SetColor(engine::Color::White());
            }
        };
        // A load that is already complete is applied immediately, so the picture is there from the
        // first frame of the pop-in.
        if (handle.IsDone())
            arrive(handle);
        else
            handle.OnCompleted(arrive);
    }
    // Grows from nothing for each unlock in turn, so the change to the next one reads as a new
    // card even though the object is reused.
    gameObject().transform().localScale = engine::Vector3{0, 0, 0};
    engine::Tweens::ScaleTo(gameObject().transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutQuad);
    // Undoes the lock that Close set when the player left the previous unlock.
    if (continueButton)
        continueButton->SetInteractable(true);
}

// Resetting the handle makes a repeated call harmless: the second one finds nothing valid to
// release.
void LevelUpFeatureUnlockPopup::ReleasePicture()
{
    if (picture_.IsValid())
        engine::Addressables::Release(picture_);
    picture_ = {};
}

// The last picture is kept when the popup hides. It is given back here or when ShowCurrent next
// runs.
void LevelUpFeatureUnlockPopup::OnDestroy()
{
    ReleasePicture();
}

// Works as a step forward rather than a plain close: Next decides whether another unlock follows.
// The flag and the disabled button stop a double press from skipping one.
void LevelUpFeatureUnlockPopup::Close()
{
    if (closing_ || unlocks_.empty())
        return;
    closing_ = true;
    if (continueButton)
        continueButton->SetInteractable(false);
    running_.Stop();
    running_ = StartRoutine(Next());
}

// With two unlocks the first press moves the index from 0 to 1 and shows the second. The next
// press moves it to 2, which equals the size, so the popup hides and calls back.
engine::Routine LevelUpFeatureUnlockPopup::Next()
{
    co_await engine::Delay(StepSeconds);
    // Has to be cleared before the next unlock appears, or Close would ignore the button on it.
    closing_ = false;
    ++currentUnlockIndex_;
    if (currentUnlockIndex_ < static_cast<int>(unlocks_.size()))
    {
        ShowCurrent();
        co_return;
    }
    gameObject().SetActive(false);
    if (auto callback = std::exchange(endCallback_, nullptr))
        callback();
}

// ---- node ----

void ProgressionTrackLevelNode::Init(int level, int currentLevel)
{
    // Puts the node in its resting state for the given current level and can be run again on a
    // reused node. During a level-up BuildList passes the level before the gain, so the new
    // level's node starts locked and PlayUnlock can open it in view.
    level_ = level;
    unlocked_ = level <= currentLevel;
    auto levels = Levels();
    if (levelText)
    {
        levelText->SetText(std::to_string(level));
        levelText->SetColor(unlocked_ ? engine::Color::White() : PopupLook::Ink);
    }
    if (xpText)
    {
        // The XP total is a target, so it is shown on levels still ahead and hidden on those
        // already reached.
        xpText->gameObject().SetActive(!unlocked_);
        xpText->SetText(levels ? std::to_string(levels->GetLevelCumulativeXp(level)) + " XP" : "");
    }
    if (levelNodeImage)
        levelNodeImage->SetColor(unlocked_ ? PopupLook::Moss : engine::Color{0.6f, 0.6f, 0.6f, 1});
    // Level 1 is where the player starts, so its node gets no reward holders.
    if (level > 1)
        SetupRewards(unlocked_);
}

// Counts active holders instead of children, because SetupRewards hides surplus holders and keeps
// them for reuse.
int ProgressionTrackLevelNode::HolderCount() const
{
    if (!rewardsRoot)
        return 0;
    int shown = 0;
    for (size_t i = 0; i < rewardsRoot->childCount(); ++i)
        shown += rewardsRoot->GetChild(i)->activeSelf() ? 1 : 0;
    return shown;
}

// Can be called repeatedly. Init calls it for the first look, and LevelUpSequence calls it again
// with true to reveal the names once the level has opened.
void ProgressionTrackLevelNode::SetupRewards(bool isUnlocked)
{
    auto levels = Levels();
    if (!levels || !rewardsRoot)
        return;
    constexpr int Templates = 4; // groups of one to four holders
    const NodeRewards split = SplitRewards(levels->GetLevelRewards(level_));
    const int shown = split.GroupSize(Templates);
    // The count before the cut to four. With 4 unlocks and some gold, wanted is 5 and shown is 4:
    // the error is logged and the mixed holder, which comes last, is the one left out.
    const int wanted = static_cast<int>(split.big.size()) + (split.hasSmall ? 1 : 0);
    if (wanted > shown)
        engine::Log::Error("Number of rewards (" + std::to_string(wanted) + ") is bigger than number of holders (" +
                               std::to_string(shown) + ")!",
                           Channel);
    // Creates just the holders that are still lacking. They are 170 wide and placed 170 apart at
    // -255, -85, 85 and 255, so four of them fill the row edge to edge.
    while (static_cast<int>(rewardsRoot->childCount()) < shown)
    {
        const int index = static_cast<int>(rewardsRoot->childCount());
        auto* holder = UiBuilder::CreateImage(*rewardsRoot, "Holder" + std::to_string(index), {170, 150},
                                              engine::Color{0.88f, 0.81f, 0.68f, 1}, nullptr, {-255.0f + 170.0f * index, 0});
        PopupLook::CreateLabel(holder->gameObject(), "Name", "", 24, {160, 90}, {0, -20});
    }
    for (int i = 0; i < static_cast<int>(rewardsRoot->childCount()); ++i)
    {
        GameObject* holder = rewardsRoot->GetChild(static_cast<size_t>(i));
        holder->SetActive(i < shown);
        if (i >= shown)
            continue;
        // The unlocks take the first places. The index after them has no single reward, and the
        // null it passes makes LookOf return the mixed look.
        const LevelReward* reward = i < static_cast<int>(split.big.size()) ? &split.big[static_cast<size_t>(i)] : nullptr;
        const HolderLook look = LookOf(reward, isUnlocked, split.hasScientists);
        if (auto* name = holder->Find("Name") ? holder->Find("Name")->GetComponent<engine::ui::Text>() : nullptr)
        {
            name->SetText(Localized(look.nameKey));
            name->SetColor(FrameColour(look.frame));
        }
    }
}

// Gives the node the colours Init uses for an unlocked level and adds a punch. The reward holders
// still look locked afterwards; LevelUpSequence reveals them a second later as a separate beat.
void ProgressionTrackLevelNode::PlayUnlock()
{
    unlocked_ = true;
    if (levelNodeImage)
    {
        levelNodeImage->SetColor(PopupLook::Moss);
        engine::Tweens::PunchScale(levelNodeImage->gameObject().transform(), {1.1f, 1.1f, 1.1f}, 0.3f, 10, 1);
    }
    if (levelText)
        levelText->SetColor(engine::Color::White());
    if (xpText)
        xpText->gameObject().SetActive(false);
}

// ---- the modal ----

void ProgressionTrackModal::OpenModal(const Parameters& parameters)
{
    // Sets the default first, so an opening without parameters counts as a plain visit. The
    // pointer form of any_cast gives null on a value of another type instead of throwing, and the
    // default then stands.
    isLevelUp_ = false;
    if (!parameters.empty())
        if (const bool* levelUp = std::any_cast<bool>(&parameters[0]))
            isLevelUp_ = *levelUp;
    auto levels = Levels();
    auto* experience = ExperienceManager::Instance();
    const int level = experience->GetCurrentLevel();
    // After a level-up the list is drawn as it was one level earlier, so the sequence has
    // something to unlock.
    BuildList(isLevelUp_ ? level - 1 : level);
    // Keeps the list still while the sequence plays; EndSequence lets it scroll again.
    if (scroll)
        scroll->vertical = !isLevelUp_;
    // The scale is set before ShowXp places a value on it.
    if (levels && xpBar)
        xpBar->SetMaxValue(XpBarMaximum(levels->GetMaxLevel()));
    // Starts at the same point from which LevelUpSequence will animate, so the bar does not jump
    // when the routine begins.
    if (levels)
        ShowXp(isLevelUp_ ? XpBarBeforeLevelUp(*levels, level, experience->GetCurrentXp(), experience->GetLastXpGained())
                          : XpBarAt(*levels, level, experience->GetCurrentXp()));
    if (closeButton)
        closeButton->SetInteractable(!isLevelUp_);
    if (!isLevelUp_)
        if (auto analytics = GameServices::GetService<QuillGames::IAnalytics>())
            analytics->SendEvent("ptrack_open", {});
    if (levelUpRewardsPopup)
        levelUpRewardsPopup->gameObject().SetActive(false);
    if (levelUpFeatureUnlockPopup)
        levelUpFeatureUnlockPopup->gameObject().SetActive(false);
    // Must be set before the object is activated, because OnEnable may run during SetActive and
    // starts the sequence just when this flag is true.
    isInitialized_ = true;
    gameObject().SetActive(true);
    ScreenStateController::Instance()->ChangeScreen("ProgressionTrack");
    // Covers a modal that was already active, for which SetActive does not trigger OnEnable. The
    // running check prevents a second start when OnEnable has already begun the sequence.
    if (isLevelUp_ && gameObject().activeInHierarchy() && !sequence_.IsRunning())
        sequence_ = StartRoutine(LevelUpSequence());
}

void ProgressionTrackModal::OnEnable()
{
    // The routine ends once the rewards popup is open, while the level-up is still in progress.
    // waitingForPopups_ covers that stretch, so re-enabling the modal does not replay the
    // animation.
    if (isInitialized_ && isLevelUp_ && !sequence_.IsRunning() && !waitingForPopups_)
        sequence_ = StartRoutine(LevelUpSequence());
}

void ProgressionTrackModal::OnDisable()
{
    // Makes a later activation count for nothing until OpenModal has prepared the screen again.
    isInitialized_ = false;
}

// Creates nodes on the first opening and reuses them afterwards. Level n lives at index n - 1, and
// the loop goes up in order so that appending keeps this true.
void ProgressionTrackModal::BuildList(int currentLevel)
{
    auto levels = Levels();
    if (!levels || !nodesRoot)
        return;
    const int maxLevel = levels->GetMaxLevel();
    for (int level = 1; level <= maxLevel; ++level)
    {
        if (static_cast<int>(levelNodes_.size()) < level && levelNodePrefab)
            levelNodes_.push_back(levelNodePrefab(*nodesRoot));
        // Without a node factory the list stays short, so the level is skipped instead of being
        // read past the end.
        if (static_cast<size_t>(level - 1) < levelNodes_.size())
            levelNodes_[static_cast<size_t>(level - 1)]->Init(level, currentLevel);
    }
    if (auto* rect = nodesRoot->GetComponent<engine::ui::RectTransform>())
    {
        Vector2 size = rect->sizeDelta;
        // The content height is computed, not measured: 50 levels give 50 * 260 = 13000. The
        // immediate rebuild puts the nodes in place now instead of at the next layout pass.
        size.y = NodeHeight * static_cast<float>(maxLevel);
        rect->sizeDelta = size;
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

void ProgressionTrackModal::ShowXp(XpBarState state)
{
    // Set without notifying, since this is a display update and not input from the player.
    if (xpBar)
        xpBar->SetValueWithoutNotify(state.value);
    pointerXp_ = state.pointerXp;
    if (xpText)
        xpText->SetText(std::to_string(pointerXp_) + " XP");
}

// Fills the bar, opens the new node, reveals its rewards and opens the rewards popup, in that
// order. The routine ends there; OnRewardsPopupClosed picks up when the player continues.
engine::Routine ProgressionTrackModal::LevelUpSequence()
{
    // Raised before the first await and lowered in EndSequence, so it spans both the routine and
    // the popups that follow it.
    waitingForPopups_ = true;
    // Lets the opening frame finish before anything moves.
    co_await engine::EndOfFrame();
    auto levels = Levels();
    auto* experience = ExperienceManager::Instance();
    const int level = experience->GetCurrentLevel();
    if (levels)
    {
        // The bar fills from the state before the gain to the state now.
        const XpBarState from = XpBarBeforeLevelUp(*levels, level, experience->GetCurrentXp(), experience->GetLastXpGained());
        const XpBarState to = XpBarAt(*levels, level, experience->GetCurrentXp());
        const double start = engine::Time::time();
        for (float t = 0; t < 1.0f;)
        {
            co_await engine::NextFrame();
            // Measured on the clock, not in frames, so the length does not depend on the frame
            // rate. The cap at 1 makes the last step land exactly on the target. Halfway from 2.85
            // to 3.1 the bar stands at 2.975.
            t = std::min(1.0f, static_cast<float>((engine::Time::time() - start) / xpAnimationDuration));
            ShowXp({from.value + (to.value - from.value) * t,
                    from.pointerXp + static_cast<int>(static_cast<float>(to.pointerXp - from.pointerXp) * t)});
        }
    }
    if (static_cast<size_t>(level - 1) < levelNodes_.size())
        levelNodes_[static_cast<size_t>(level - 1)]->PlayUnlock();
    co_await engine::Delay(1.0);
    if (static_cast<size_t>(level - 1) < levelNodes_.size())
        levelNodes_[static_cast<size_t>(level - 1)]->SetupRewards(true);
    co_await engine::Delay(1.0);
    // With no rewards popup there would be no close event to continue from, and the modal would
    // stay locked, so the sequence ends here instead.
    if (!levels || !levelUpRewardsPopup)
    {
        EndSequence();
        co_return;
    }
    engine::Handle<ProgressionTrackModal> self(this);
    // Subscribes before opening, so the close event cannot be missed. The lambda checks a handle,
    // because the event could fire after the modal is destroyed.
    rewardsClosed_ = levelUpRewardsPopup->OnPopupClosed.Subscribe(
        [self]
        {
            if (auto* modal = self.Get())
                modal->OnRewardsPopupClosed();
        });
    levelUpRewardsPopup->OpenPopup(level, levels->GetLevelRewards(level));
}

void ProgressionTrackModal::OnRewardsPopupClosed()
{
    // Drops the subscription made for this level-up; the next one makes its own, so handlers do
    // not pile up.
    rewardsClosed_.Reset();
    auto levels = Levels();
    std::vector<LevelReward> unlocks;
    // Picks the unlocks out of the level's rewards. A museum room is shown twice by design of this
    // split: as a card in the rewards popup and as a page here.
    if (levels)
        for (const auto& reward : levels->GetLevelRewards(ExperienceManager::Instance()->GetCurrentLevel()))
            if (IsUnlockLine(reward))
                unlocks.push_back(reward);
    // A level with plain rewards alone has nothing more to show, so the screen is released
    // straight away.
    if (!levelUpFeatureUnlockPopup || unlocks.empty())
    {
        EndSequence();
        return;
    }
    engine::Handle<ProgressionTrackModal> self(this);
    levelUpFeatureUnlockPopup->AnimateUnlocks(std::move(unlocks),
                                              [self]
                                              {
                                                  if (auto* modal = self.Get())
                                                      modal->EndSequence();
                                              });
}

// Releases the locks OpenModal set, and every path out of the level-up sequence that runs to its
// end comes through here. isLevelUp_ stays true, because ClosePopup still needs to know why the
// screen was opened.
void ProgressionTrackModal::EndSequence()
{
    waitingForPopups_ = false;
    if (closeButton)
        closeButton->SetInteractable(true);
    if (scroll)
        scroll->vertical = true;
}

void ProgressionTrackModal::OnCloseButtonPressed()
{
    if (closeButton && !closeButton->interactable())
        return; // the level-up sequence is not over yet
    ClosePopup();
}

void ProgressionTrackModal::ClosePopup()
{
    // Read before the sequence is stopped below, since stopping it could change the answer. It is
    // true when a level-up was behind this opening and its sequence has finished.
    const bool afterLevelUp = isLevelUp_ && !SequenceRunning();
    sequence_.Stop();
    // Cuts the link to the rewards popup, so a close event arriving late does not restart the
    // chain on a closed modal.
    rewardsClosed_.Reset();
    ScreenStateController::Instance()->ChangeScreen("MuseumPanel");
    if (ScreenBlockerManager::HasInstance())
        ScreenBlockerManager::Instance()->DeactivateScreenBlocker();
    Modal::ClosePopup();
    // Before the museum safe's guided first collect the level-up offers nothing: a new player meets the safe
    // first. After it, a review where the rules allow it, else an interstitial.
    if (!afterLevelUp || !Museum::MuseumSafeOnboarding::IsDone())
        return;
    if (InAppReviewManager::HasInstance() && InAppReviewManager::Instance()->CanShowRateUs())
        InAppReviewManager::Instance()->TryShowingRateUsPopup("LevelUpModal");
    else if (AdsManager::HasInstance())
        AdsManager::Instance()->ShowInterstitial("LevelUpModal");
}

// ---- level button ----

void LevelButton::OnEnable()
{
    // Subscribes while the button is enabled and OnDisable drops both subscriptions, so switching
    // the HUD off and on does not double them.
    auto* experience = ExperienceManager::Instance();
    engine::Handle<LevelButton> self(this);
    xpChanged_ = experience->OnXpChanged.Subscribe(
        [self]
        {
            if (auto* owner = self.Get())
                owner->Refresh();
        });
    // The level-up asks for the track; it opens here after the level-up's delay.
    trackRequested_ = experience->OnProgressionTrackRequested.Subscribe(
        [](bool isLevelUp, int delayMs)
        {
            if (auto modals = GameServices::GetService<ModalService>())
                modals->ShowProgressionTrackModal(isLevelUp, delayMs);
        });
    // XP may have changed while the button was disabled and not listening, so the display is
    // brought up to date at once.
    Refresh();
}

void LevelButton::OnDisable()
{
    // While the button is disabled it neither follows XP nor answers requests for the track.
    xpChanged_.Reset();
    trackRequested_.Reset();
}

void LevelButton::Refresh()
{
    auto* experience = ExperienceManager::Instance();
    auto levels = Levels();
    if (!levels)
        return;
    const bool max = experience->IsOnMaxLevel();
    const int threshold = levels->GetTotalXpForNextLevel(experience->GetCurrentLevel());
    // The maximum level shows a full bar, and so does a threshold of zero or less, which also
    // avoids dividing by zero. Otherwise 50 XP out of 200 fills a quarter, and the cap keeps
    // surplus XP from going past the end.
    const float fill = max ? 1.0f
                           : std::min(1.0f, threshold > 0 ? static_cast<float>(experience->GetCurrentXp()) /
                                                                static_cast<float>(threshold)
                                                          : 1.0f);
    if (fillImage)
        fillImage->SetFillAmount(fill);
    if (levelText)
        levelText->SetText(max ? MAX_TEXT : std::to_string(experience->GetCurrentLevel()));
}

// A plain visit: no level-up and no delay, so the modal opens at once.
void LevelButton::OnClick()
{
    if (auto modals = GameServices::GetService<ModalService>())
        modals->ShowProgressionTrackModal(false, 0);
}

// ---- the templates ----

namespace
{
// Factory the modal uses as levelNodePrefab. It creates the widgets with empty texts; Init fills
// them and sets the colours. The name follows the number of existing children, so the first node
// is "Level1".
ProgressionTrackLevelNode* MakeNode(GameObject& root)
{
    using namespace PopupLook;
    const size_t index = root.childCount();
    auto* rect = UiBuilder::CreateRect(root, "Level" + std::to_string(index + 1), {820, NodeHeight - 20});
    GameObject& node = rect->gameObject();
    auto* component = node.AddComponent<ProgressionTrackLevelNode>();
    component->levelNodeImage = UiBuilder::CreateImage(node, "Node", {110, 110}, Paper, nullptr, {-340, 0});
    component->levelText = CreateLabel(component->levelNodeImage->gameObject(), "Level", "", 48, {110, 80}, {0, 0});
    component->xpText = CreateLabel(node, "Xp", "", 26, {200, 40}, {-340, -85});
    component->rewardsRoot = &UiBuilder::CreateRect(node, "Rewards", {680, 160}, {80, 0})->gameObject();
    return component;
}

// Factory for one reward card, placed in a grid four wide according to how many live cards the
// holder has. Index 5 falls in column 1 of row 1: x = -330 + 220 = -110 and y = -260.
LevelUpRewardCard* MakeRewardCard(GameObject& holder)
{
    using namespace PopupLook;
    size_t index = 0;
    for (GameObject* child : holder.Children())
        index += child->IsPendingDestroy() ? 0 : 1;
    auto* back = UiBuilder::CreateImage(holder, "Card" + std::to_string(index), {200, 240}, Paper, nullptr,
                                        {-330.0f + 220.0f * static_cast<float>(index % 4), -260.0f * static_cast<float>(index / 4)});
    auto* card = back->gameObject().AddComponent<LevelUpRewardCard>();
    card->icon = UiBuilder::CreateImage(back->gameObject(), "Icon", {100, 100}, Amber, nullptr, {0, 40});
    card->title = CreateLabel(back->gameObject(), "Title", "", 26, {190, 60}, {0, -45});
    card->amountText = CreateLabel(back->gameObject(), "Amount", "", 30, {190, 50}, {0, -95}, Moss);
    return card;
}

// Assembles the whole modal and wires its references. The button callbacks capture plain pointers
// to components under the same root as the buttons.
GameObject* BuildTrack(GameObject* parent)
{
    using namespace PopupLook;
    auto* root = CreateRoot(parent, ProgressionTrackModal::Address);
    auto& card = CreateCard(*root, {960, 1700});
    auto* modal = root->AddComponent<ProgressionTrackModal>();
    LocalizedLabel(card, "Title", TextKey("ProgressionTrackTitleLocaleKey"), 60, {880, 100}, {0, 770}, Clay);

    // The nearly transparent image gives the viewport a surface for drags to land on, and the mask
    // clips the nodes that lie outside it.
    auto* viewport = UiBuilder::CreateImage(card, "Scroll", {900, 1320}, {0, 0, 0, 0.001f}, nullptr, {40, 40});
    viewport->gameObject().AddComponent<engine::ui::RectMask2D>();
    auto* content = UiBuilder::CreateRect(viewport->gameObject(), "Levels", {900, 1320});
    // Anchors and pivot sit at the top edge, so when BuildList sets the height the list grows
    // downwards and level 1 stays at the top.
    content->anchorMin = Vector2{0.5f, 1};
    content->anchorMax = Vector2{0.5f, 1};
    content->pivot = Vector2{0.5f, 1};
    auto* layout = content->gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->spacing = 20;
    layout->childAlignment = engine::ui::TextAnchor::UpperCenter;
    auto* scroll = viewport->gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;
    modal->scroll = scroll;
    modal->nodesRoot = &content->gameObject();
    modal->levelNodePrefab = &MakeNode;

    auto* back = UiBuilder::CreateImage(card, "XpBar", {40, 1320}, {0.3f, 0.26f, 0.22f, 1}, nullptr, {-440, 40});
    auto* fill = UiBuilder::CreateImage(back->gameObject(), "Fill", {40, 1320}, Amber);
    fill->SetRaycastTarget(false);
    auto* fillRect = fill->gameObject().GetComponent<engine::ui::RectTransform>();
    fillRect->Stretch();
    auto* slider = back->gameObject().AddComponent<engine::ui::Slider>();
    slider->SetFillRect(fillRect);
    // Fills downwards to match the list, where levels increase from top to bottom. The minimum of
    // 0 is the value XpBarAt gives for level 1 without XP.
    slider->SetDirection(engine::ui::Slider::Direction::TopToBottom);
    slider->SetMinValue(0);
    // The bar is a display, so the player must not be able to drag it.
    slider->SetInteractable(false);
    modal->xpBar = slider;
    modal->xpText = CreateLabel(card, "XpPointer", "", 32, {300, 50}, {-250, 700}, Clay);
    modal->closeButton = LocalizedButton(card, "CloseButton", TextKey("ProgressionTrackCloseLocaleKey"), Clay,
                                         [modal] { modal->OnCloseButtonPressed(); }, {340, 110}, {0, -760});

    // The level-up rewards, over the track.
    auto* rewards = UiBuilder::CreatePanel(*root, "LevelUpRewardsPopup", engine::Color{0.05f, 0.04f, 0.03f, 0.98f});
    auto* rewardsPopup = rewards->gameObject().AddComponent<LevelUpRewardsPopup>();
    LocalizedLabel(rewards->gameObject(), "Title", TextKey("LevelUpTitleLocaleKey"), 64, {900, 110}, {0, 560}, Amber);
    rewardsPopup->levelNumberText = CreateLabel(rewards->gameObject(), "Level", "", 140, {400, 180}, {0, 380}, Paper);
    rewardsPopup->rewardsScrollContentHolder = &UiBuilder::CreateRect(rewards->gameObject(), "Rewards", {900, 600}, {0, 0})->gameObject();
    rewardsPopup->cardPrefab = &MakeRewardCard;
    rewardsPopup->closeButton = LocalizedButton(rewards->gameObject(), "ContinueButton", TextKey("LevelUpContinueLocaleKey"),
                                                Moss, [rewardsPopup] { rewardsPopup->ClosePopup(); }, {380, 120}, {0, -560});
    // Stays hidden until LevelUpSequence opens it.
    rewards->gameObject().SetActive(false);
    modal->levelUpRewardsPopup = rewardsPopup;

    auto* unlock = UiBuilder::CreatePanel(*root, "LevelUpFeatureUnlockPopup", engine::Color{0.05f, 0.04f, 0.03f, 0.98f});
    auto* unlockPopup = unlock->gameObject().AddComponent<LevelUpFeatureUnlockPopup>();
    unlockPopup->featureUnlockImage = UiBuilder::CreateImage(unlock->gameObject(), "Picture", {600, 420}, engine::Color{1, 1, 1, 0}, nullptr, {0, 250});
    unlockPopup->titleText = CreateLabel(unlock->gameObject(), "Title", "", 64, {900, 110}, {0, -40}, Amber);
    unlockPopup->descriptionText = CreateLabel(unlock->gameObject(), "Description", "", 38, {860, 220}, {0, -220}, Paper);
    unlockPopup->continueButton = LocalizedButton(unlock->gameObject(), "ContinueButton", TextKey("LevelUpContinueLocaleKey"),
                                                  Moss, [unlockPopup] { unlockPopup->Close(); }, {380, 120}, {0, -560});
    unlock->gameObject().SetActive(false);
    modal->levelUpFeatureUnlockPopup = unlockPopup;
    root->SetActive(true);
    return root;
}

// Waits, lifts the blocker that ShowProgressionTrackModal raised, then opens the modal. The
// service is held as a plain pointer through the wait, so it has to outlive the delay.
engine::Task<void> OpenTrackLater(ModalService* modals, bool isLevelUp, int msDelay)
{
    // Delay takes seconds. The cast comes before the division, so 1500 ms becomes 1.5 and not 1.
    co_await engine::Delay(static_cast<double>(msDelay) / 1000.0);
    if (ScreenBlockerManager::HasInstance())
        ScreenBlockerManager::Instance()->DeactivateScreenBlocker();
    modals->LoadAndOpenModal<ProgressionTrackModal>(ProgressionTrackModal::Address, true, nullptr, nullptr, nullptr,
                                                    {std::any(isLevelUp)});
}
} // namespace

// Ties the modal's address to BuildTrack, so the prefab behind it is assembled in code.
void RegisterProgressionTrackModal()
{
    engine::Prefabs::Register(ProgressionTrackModal::Address, &BuildTrack);
}

LevelButton* AddLevelHud(GameObject& canvas)
{
    using namespace PopupLook;
    auto* hud = GameObject::Create("LevelHud", &canvas);
    // Kept inactive while it is being built. OnEnable subscribes and refreshes the widgets, so it
    // should run after the label and the fill image are assigned; the SetActive at the end
    // triggers it.
    hud->SetActive(false);
    hud->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* component = hud->AddComponent<LevelButton>();
    auto* button = CreateButton(*hud, "LevelButton", "", Clay, [component] { component->OnClick(); }, {200, 110}, {-370, 510});
    component->button = button;
    component->levelText = ButtonLabel(*button);
    auto* fill = UiBuilder::CreateImage(button->gameObject(), "XpFill", {180, 14}, Amber, nullptr, {0, -45});
    fill->SetType(engine::ui::Image::Type::Filled);
    fill->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    fill->SetRaycastTarget(false);
    component->fillImage = fill;
    // The XP icons of rewards fly to the level counter.
    auto* sink = button->gameObject().AddComponent<Widgets::ResourceFeedbackSink>();
    sink->id = Widgets::ResourceFeedbackSinkId::HUD_XP_HOLDER;
    sink->group = Widgets::ResourceFeedbackGroup::EXPERIENCE;
    hud->SetActive(true);
    return component;
}

} // namespace Cretavale::ProgressionTrack

namespace Cretavale
{

void ModalService::ShowProgressionTrackModal(bool isLevelUp, int msDelay)
{
    // A positive delay takes the waiting path; zero or less opens the modal right here.
    if (msDelay > 0)
    {
        // The blocker stays up through the wait, so nothing is pressed under the popup about to open.
        if (ScreenBlockerManager::HasInstance())
            ScreenBlockerManager::Instance()->ActivateScreenBlocker(nullptr, nullptr);
        // Nobody awaits the task, so this call returns at once while the wait goes on by itself.
        ProgressionTrack::OpenTrackLater(this, isLevelUp, msDelay).Forget();
        return;
    }
    // The bool travels as the first entry of the parameters, which is where OpenModal looks for
    // it.
    LoadAndOpenModal<ProgressionTrack::ProgressionTrackModal>(ProgressionTrack::ProgressionTrackModal::Address, true,
                                                              nullptr, nullptr, nullptr, {std::any(isLevelUp)});
}

} // namespace Cretavale
