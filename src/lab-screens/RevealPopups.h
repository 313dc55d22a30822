/*
 * Declares the cards and popups that show what a box held, and the one call that builds them. A
 * caller gets the four popups from BuildRevealPopups, hands one its data, and awaits the task that
 * its sequence returns. The fossil and amber popups each point to a research card for DNA, and the
 * amber popup also points to a card for pose parts. Widget pointers and timings are public fields
 * of each object, while the amounts being shown are private and read through getters.
 */
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace engine
{
// Forward declarations are enough here because these types appear only behind pointers, references
// and shared pointers. A source file that uses their members has to include the full definitions.
class GameObject;
}
namespace engine::ui
{
class CanvasGroup;
class Image;
class Text;
} // namespace engine::ui
namespace Cretavale::Widgets
{
class NumberRollingAnimation;
}
namespace Cretavale::Catalogue
{
class DinossaurConfig;
}
namespace Cretavale::Inventory
{
class FossilData;
class CollectionItemData;
} // namespace Cretavale::Inventory
namespace Cretavale::AmberSystem
{
class IAmberReward;
class AmberRewardCosmeticParts;
class AmberRewardDna;
} // namespace Cretavale::AmberSystem

// The popups of a box's reveal. Each is a timed sequence on the game clock: its Play operations are tasks that end
// when the sequence is over (and raise OnCloseAnimationEnd), so the strategies show one find after the other.
// Timings are fields with the game's defaults; the cards only display, and nothing here is stored.
namespace Cretavale::LabScreens
{

// DNA gained toward the dinosaur's next research step.
class RewardResearchCard final : public engine::Behaviour
{
public:
    // One compile-time constant for every research card, unlike the popups' timing fields, which
    // can be changed on each object.
    static constexpr float ANIMATION_DURATION = 0.6f;

    // The widget pointers start null and are raw, so destroying the card frees none of the
    // widgets. Whoever builds the card assigns them.
    engine::ui::Text* dinoNameText = nullptr;
    engine::ui::Text* dnaGainedText = nullptr;
    engine::ui::Text* resultingDnaText = nullptr;
    engine::ui::Image* nextUpgradeIconImage = nullptr;
    engine::ui::Image* dnaSlider = nullptr; // filled 0..1
    engine::GameObject* unlockFx = nullptr;
    engine::GameObject* convertedToCurrencyOverlay = nullptr;
    engine::ui::Text* currencyAmountText = nullptr;
    engine::ui::Image* currencyIcon = nullptr;
    Widgets::NumberRollingAnimation* dnaRollingAnimation = nullptr;

    // The config is shared but const, so the card can read the catalogue entry and not change it.
    // The three ints convert silently into one another, so swapped arguments still compile.
    void Setup(std::shared_ptr<const Catalogue::DinossaurConfig> dinossaurConfig, int dnaGained, int originalExpeditionId,
               int accumulatedDna);
    // Takes the dinosaur's id where Setup takes its config, and its ints come in another order:
    // the gain is second and the accumulated DNA third.
    void AnimateDnaGain(int dinoId, int dnaToGain, int accumulatedDna);
    void ShowConvertedToCurrencyOverlay(int originalExpeditionId);

    int AccumulatedDna() const { return accumulatedDna_; }
    float TargetBarValue() const { return target_; }

private:
    // Both values are 0 on a new card, so the getters return 0 until an operation has stored
    // something.
    int accumulatedDna_ = 0;
    float target_ = 0;
};

// Pose parts gained toward a pose.
class CosmeticPartsRewardCard final : public engine::Behaviour
{
public:
    engine::ui::Text* currentProgressText = nullptr;
    engine::ui::Text* totalRequiredText = nullptr;
    engine::ui::Image* cosmeticProgressSlider = nullptr;
    Widgets::NumberRollingAnimation* partsIncreaseRollingAnimation = nullptr;
    engine::GameObject* alternativeRewardOverlay = nullptr;
    engine::ui::CanvasGroup* visualObjectCanvasGroup = nullptr;
    engine::ui::Image* currencyImage = nullptr;
    engine::ui::Text* currencyText = nullptr;
    engine::ui::Text* convertedOverlayTitleText = nullptr;
    engine::ui::Text* convertedOverlayDescriptionText = nullptr;

    // The reward comes by const reference, so this call takes no share in its ownership; the
    // config comes as a shared pointer.
    void Setup(std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig, const AmberSystem::AmberRewardCosmeticParts& reward);
    // The caller chooses the duration here, while the research card has a fixed one. No amounts
    // are passed, so they have to come from what the card already holds, which makes Setup the
    // earlier call.
    void AnimateBarAndValueIncrease(float animationDuration);
    // Takes the reward interface rather than one concrete kind, so a single overlay serves
    // whichever reward is given instead.
    void SetupAlternativeRewardOverlay(const AmberSystem::IAmberReward& alternativeReward);
    // The replaced card shows at half opacity once its overlay comes up.
    void SetVisualObjectTransparent();

    float CurrentAmount() const { return currentAmount; }
    float NewAmount() const { return newAmount; }
    int TotalPartsRequired() const { return totalPartsRequired; }

private:
    // Float amounts over an int total divide as floats: 3 of 12 parts gives 0.25, where two ints
    // would give 0. The total starts at 0, so a division made before it is set yields NaN or
    // infinity, not a usable fill.
    float currentAmount = 0;
    float newAmount = 0;
    int totalPartsRequired = 0;
    bool replaced_ = false;
};

// One fossil of a box: it leaves the box, its stars light up, the title says new or better; a repeated fossil
// turns into "RESEARCH" credits and DNA instead.
class FossilBoxPopupAnimations final : public engine::Behaviour
{
public:
    // These are defaults of each object, not shared constants: changing one affects this popup
    // alone, even where another popup has a field of the same name.
    float qualityHolderScaleTime = 0.2f;
    float titleHolderScaleTime = 0.2f;
    float fadeOutTime = 0.2f;
    float rewardDelay = 0.2f;
    float fadeInTime = 0.2f;
    float currencyHolderMoveTime = 0.2f;
    float dnaResearchCardTime = 0.3f;
    float waitTimeDelay = 0.4f;
    float unboxingDelay = 0.8f;
    float delayToMoveAway = 5;
    float starFadeTime = 0.25f;
    float delayWithRepeatedFossil = 1;
    float delayWithRepeatedResearchCard = 1.5f;
    float feedbackDelay = 0.7f;

    engine::GameObject* titleHolder = nullptr;
    engine::GameObject* repeatedTitleHolder = nullptr;
    engine::GameObject* repeatedOverlay = nullptr;
    engine::GameObject* currencyHolder = nullptr;
    engine::GameObject* dnaCurrencyHolder = nullptr;
    engine::GameObject* betterFossilVfx = nullptr;
    engine::GameObject* repeatedFossilVfx = nullptr;
    engine::GameObject* bgGlowVfx = nullptr;
    engine::GameObject* mcIcon = nullptr;
    engine::GameObject* dnaIcon = nullptr;
    // The braces set all three pointers to null; without them the array could hold indeterminate
    // values. Valid indexes are 0 to 2, so a rarity used to walk the stars must stay within three.
    std::array<engine::GameObject*, 3> qualityStars{};
    engine::ui::Text* dinoName = nullptr;
    engine::ui::Text* boxAmountText = nullptr;
    engine::ui::Text* newFossilText = nullptr;
    engine::ui::Text* betterFossilText = nullptr;
    engine::ui::Text* repeatedDnaText = nullptr;
    engine::ui::Text* repeatedMcText = nullptr;
    engine::ui::Text* boneNameText = nullptr;
    RewardResearchCard* dinoResearchCard = nullptr;

    // The discovery and amber popups declare no such event; for those, a caller follows the
    // returned task.
    engine::Event<> OnCloseAnimationEnd;

    // Call this before either Play operation, since neither takes the fossil. The last two
    // arguments are both ints, the count left in the box first and the expedition id second.
    void SetupData(std::shared_ptr<Inventory::FossilData> fossilData, int remainingInBox, int boxOriginalExpeditionId);
    // The caller decides which sequence fits: this one for a new or better fossil, told apart by
    // the flag, and the next one for a repeated fossil, with the amounts to show.
    engine::Task<void> PlayOpenAnimation(bool isBetterFossil);
    engine::Task<void> PlayRepeatedFossilOpenAnimation(int accumulatedDna, int newDna, int mcAmount);
    void ToggleVfxs(bool value);

    int LitStars() const;
    bool IsPlaying() const { return playing_; }

private:
    void Reset();
    engine::Task<void> StarSequence(int rarity, bool better);
    void GiveRepeatedFossilFeedback(int accumulatedDna, int newDna, int mc);

    // Shared ownership keeps the fossil and its config alive while a sequence is suspended between
    // steps, even if the caller lets go of them.
    std::shared_ptr<Inventory::FossilData> fossil_;
    std::shared_ptr<Catalogue::DinossaurConfig> dinossaurConfig;
    // Starts at -1 rather than 0, so an expedition id of 0 can be told from one not yet set.
    int boxOriginalExpeditionId_ = -1;
    int currentFossilRarity = 0;
    bool playing_ = false;
};

// The first fossils of a dinosaur not yet unlocked: the dinosaur is presented before them.
class NewDinoDiscoveryPopupAnimations final : public engine::Behaviour
{
public:
    float titleScaleTime = 0.2f;
    float dinoCardScaleTime = 0.2f;
    float collectionHolderEnterTime = 0.2f;
    float backgroundFadeTime = 0.2f;
    float animationsDelay = 0.4f;
    float secondsToPlayCloseAnimation = 2.5f;

    engine::GameObject* titleHolder = nullptr;
    engine::GameObject* dinoCardHolder = nullptr;
    engine::ui::Text* dinoNameText = nullptr;
    engine::ui::Text* factText = nullptr;
    engine::ui::CanvasGroup* backgroundCanvasGroup = nullptr;

    // Setup and playback are one call here, so there is no separate Play operation to order after
    // it.
    engine::Task<void> SetupDinoDataAndStart(std::shared_ptr<Catalogue::DinossaurConfig> dinoConfig);
    // The class declares no playing flag, so the answer has to come from its widgets or its base.
    bool IsShowing() const;
};

// The rewards of an amber box, one after the other: DNA on the DNA card, pose parts on the parts card, a replaced
// reward in the amber reward modal.
class AmberBoxPopupAnimations final : public engine::Behaviour
{
public:
    float titleHolderScaleTime = 0.2f;
    float fadeOutTime = 0.2f;
    float fadeInTime = 0.2f;
    float dnaResearchCardTime = 0.3f;
    float amberRewardCardTime = 0.3f;
    float openRewardDelay = 0.5f;
    float animationsDelay = 0.4f;
    // Pose parts and DNA each have their own show, hide and end delays, so one kind can be retimed
    // without touching the other.
    float showPoseRewardDelay = 0.5f, hidePoseRewardDelay = 0.5f, endPoseRewardAnimationDelay = 0.5f;
    float showDnaRewardDelay = 0.5f, hideDnaRewardDelay = 0.5f, endDnaRewardAnimationDelay = 0.5f;
    float closePopupDelay = 1;

    engine::GameObject* dnaRewardCard = nullptr;
    engine::GameObject* poseRewardCard = nullptr;
    engine::ui::Text* cardDinoNameText = nullptr;
    engine::ui::Text* bottomDinoNameText = nullptr;
    engine::ui::Text* floatingDnaAmountText = nullptr;
    engine::ui::Text* progressTypeName = nullptr;
    engine::GameObject* repeatedRewardModalParent = nullptr;
    RewardResearchCard* rewardResearchCard = nullptr;
    CosmeticPartsRewardCard* cosmeticPartsRewardCard = nullptr;

    // The caller picks one of the three setups by reward. Shared pointers passed by value let a
    // coroutine body keep config and reward alive across its suspensions, where references could
    // dangle.
    engine::Task<void> SetupForCosmeticPartsReward(std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig,
                                                   std::shared_ptr<AmberSystem::AmberRewardCosmeticParts> reward);
    engine::Task<void> SetupForDnaReward(std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig,
                                         std::shared_ptr<AmberSystem::AmberRewardDna> reward, int accumulatedDna);
    // Takes the interface, because the reward that was replaced can be of more than one kind.
    engine::Task<void> SetupForRepeatedReward(std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig,
                                              std::shared_ptr<AmberSystem::IAmberReward> reward,
                                              int originalExpeditionId, int accumulatedDna);

    int RewardedDnaAmount() const { return rewardedDnaAmount; }

private:
    // A plain function that is done when it returns, so const references are enough here, unlike
    // in the tasks above.
    void Texts(const Catalogue::DinossaurConfig& config, const AmberSystem::IAmberReward& reward);

    int rewardedDnaAmount = 0;
};

// A collection item: a new one fills a step of its collection's bar, a repeated one turns into "RESEARCH".
class CollectionsBoxPopupAnimations final : public engine::Behaviour
{
public:
    float titleHolderScaleTime = 0.2f;
    float fadeOutTime = 0.2f;
    float fadeInTime = 0.2f;
    float collectionItemCardTime = 0.3f;
    float openRewardDelay = 0.4f;
    float increaseCardBarTime = 0.6f;
    float waitTimeDelay = 0.4f;
    float unboxingDelay = 1.2f;
    float openFossilObjectDelay = 0.6f;
    float delayShowingCollectionItem = 2;
    float delayShowingCollectionIncrease = 0.8f;
    float delayRepeatedOpen = 1.6f;
    float delayRepeatedReward = 1;

    engine::GameObject* titleHolder = nullptr;
    engine::GameObject* repeatedTitleHolder = nullptr;
    engine::GameObject* itemCard = nullptr;
    engine::GameObject* currencyHolder = nullptr;
    engine::GameObject* mcIcon = nullptr;
    engine::ui::Text* itemNameText = nullptr;
    engine::ui::Text* collectionNameText = nullptr;
    engine::ui::Text* repeatedMcAmountRwdText = nullptr;
    engine::ui::Image* collectionItemImage = nullptr;
    engine::ui::Image* collectionSlider = nullptr;
    engine::ui::Text* collectionAmountText = nullptr;

    engine::Event<> OnCloseAnimationEnd;

    // Both Play operations take the item themselves and SetupData is private, so unlike the fossil
    // popup there is no setup call to make first.
    engine::Task<void> PlayOpenAnimation(std::shared_ptr<Inventory::CollectionItemData> data);
    engine::Task<void> PlayRepeatedItemOpenAnimation(std::shared_ptr<Inventory::CollectionItemData> data);
    void DeactivateVfxs();

    int CollectionTotalAmount() const { return collectionTotalAmount; }
    int CollectionCurrentAmount() const { return collectionCurrentAmount; }

private:
    void SetupData(const Inventory::CollectionItemData& item);
    // A task of its own, so that a sequence can await it as one step; being private, it cannot be
    // started from outside.
    engine::Task<void> Unboxing();

    // Both are ints, so a bar fill needs a cast first: 2 of 5 is 0 in integer division and 0.4 in
    // float. The total is 0 until set, and an integer division by it is undefined.
    int collectionTotalAmount = 0;
    int collectionCurrentAmount = 0;
};

// Builds the popups of the reveal onto the reveal canvas.
struct RevealPopups
{
    // Copying this struct copies four pointers, not the popups, so each copy refers to the same
    // objects. A default-made one holds only nulls.
    FossilBoxPopupAnimations* fossil = nullptr;
    NewDinoDiscoveryPopupAnimations* discovery = nullptr;
    AmberBoxPopupAnimations* amber = nullptr;
    CollectionsBoxPopupAnimations* collectionItem = nullptr;
};
// The canvas is a reference, so the caller must have a live one before building.
RevealPopups BuildRevealPopups(engine::GameObject& canvas);

} // namespace Cretavale::LabScreens
