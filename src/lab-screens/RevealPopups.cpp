/*
 * Builds the lab's four reveal popups in code and plays them as coroutines. A play method fills
 * labels from the services, switches its popup on and then moves through steps separated by timed
 * waits; the repeated amber reward waits for a modal to close instead. BuildRevealPopups has to
 * run first, since it creates the objects and gives the components the pointers that the play
 * methods use. The reward cards work in two stages: Setup shows the state before the reward, and a
 * later animate call moves the number and the bar to the state after it, using values that Setup
 * stored.
 */
#include "lab-screens/RevealPopups.h"

#include "collection/catalogue/DinossaurConfig.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/collections/CollectionService.h"
#include "collection/cosmetics/PoseService.h"
#include "collection/inventory/CollectableData.h"
#include "collection/research/DnaResearchService.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "digsite/expedition/amber/AmberConfig.h"
#include "digsite/expedition/amber/AmberRewardModal.h"
#include "digsite/expedition/amber/AmberRewards.h"
#include "digsite/expedition/amber/AmberService.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/anim/Tweens.h"
#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/core/CanvasGroup.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "lab-screens/LabScreenSeams.h"
#include "lab-screens/LabScreenTexts.h"
#include "localization/LocalizationUtils.h"
#include "popups/PopupLook.h"
#include "screens/ModalService.h"
#include "widgets/MuseumSeams.h"
#include "widgets/navigation/Navigation.h"

#include <algorithm>

namespace Cretavale::LabScreens
{

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;
using ServiceLocator::GameServices;
using namespace PopupLook;

namespace
{
constexpr const char* Channel = "Lab";
const Color StarOn{1, 0.82f, 0.2f, 1};
const Color StarOff{0.3f, 0.3f, 0.3f, 1};

// Takes null and does nothing with it, so callers can pass an optional object, or the object of an
// optional label, without a test of their own.
void Show(GameObject* object, bool on)
{
    if (object)
        object->SetActive(on);
}

// Plays an entrance by growing the object from nothing to full size. Only the scale changes, so
// the object has to be active already to be seen.
void Pop(GameObject* object, float seconds)
{
    if (!object)
        return;
    // The zero scale comes first because an earlier run leaves the object at 1, and a tween from 1
    // to 1 would show no movement.
    object->transform().localScale = {0, 0, 0};
    engine::Tweens::ScaleTo(object->transform(), 1.0f, seconds).SetTarget(&object->transform());
}

// Asks for a resource to be shown flying from the object's position. With no object the flight
// starts at a default vector, and without the feedback service nothing is shown.
void Feedback(GameObject* from, const char* id, const char* sink)
{
    if (auto feedback = GameServices::GetService<Widgets::IResourceFeedbackService>())
        feedback->ShowFeedback(from ? from->transform().position() : engine::Vector3{}, id, sink);
}

// Fetched again at each use and null when the service is not registered, so both card methods test
// the result before they use it.
std::shared_ptr<Research::DnaResearchService> Research() { return GameServices::GetService<Research::DnaResearchService>(); }

// Makes a plain rectangle that groups children, so that one Show or Pop acts on the whole group.
GameObject* Holder(GameObject& parent, const char* name, Vector2 size, Vector2 position)
{
    return &UiBuilder::CreateRect(parent, name, size, position)->gameObject();
}

// A filled bar: its back and the fill.
engine::ui::Image* Bar(GameObject& parent, const char* name, Vector2 size, Vector2 position, Color fill)
{
    auto* back = UiBuilder::CreateImage(parent, name, size, Ink, nullptr, position);
    auto* bar = UiBuilder::CreateImage(back->gameObject(), "Fill", size, fill);
    // The filled type with the horizontal method makes the fill amount the drawn share of the
    // width. The fill is as large as its back, so 1 covers the back and 0 leaves it bare.
    bar->SetType(engine::ui::Image::Type::Filled);
    bar->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    bar->SetFillAmount(0);
    return bar;
}
} // namespace

// ---- RewardResearchCard ----

void RewardResearchCard::Setup(std::shared_ptr<const Catalogue::DinossaurConfig> config, int dnaGained,
                               int originalExpeditionId, int accumulatedDna)
{
    // Stored before the null check because AnimateDnaGain falls back to it when it is called with
    // 0.
    accumulatedDna_ = accumulatedDna;
    if (!config)
        return;
    auto research = Research();
    // Without the research service the card shows 0 DNA, and the bar below stays empty.
    const int current = research ? research->GetCurrentDna(config->id) : 0;
    std::optional<std::string> next;
    // The optional is tested as well as the return value, so *next is read below only when it
    // holds an id.
    const bool hasNext = research && research->TryGetNextNotAcquiredUpgradeId(config->id, next) && next;
    // Three cases: no research service gives an empty bar, a next upgrade gives the progress
    // towards it with the accumulated DNA taken into account, and no upgrade left to acquire gives
    // a full bar.
    const float bar = !research ? 0.0f
                                : (hasNext ? research->GetProgressFromLastAcquiredToNextNotAcquired(config->id, accumulatedDna)
                                           : 1.0f);
    target_ = bar;
    SetText(dinoNameText, Localized(config->nameString));
    SetText(resultingDnaText, std::to_string(current));
    // The counter gets the same number as the label, because AnimateDnaGain later rolls it on from
    // there.
    if (dnaRollingAnimation)
        dnaRollingAnimation->SetCurrentValue(static_cast<float>(current));
    // With no upgrade left there is no id to ask an icon for, so the image keeps the sprite it
    // has.
    if (nextUpgradeIconImage && hasNext)
        if (auto upgrades = GameServices::GetService<Upgrades::DinoUpgradeService>())
            nextUpgradeIconImage->SetSprite(upgrades->GetIconSprite(config->id, *next));
    if (dnaSlider)
        dnaSlider->SetFillAmount(bar);
    // A full bar shows the effect at once, whether the DNA suffices for the next upgrade or no
    // upgrade is left.
    Show(unlockFx, bar >= 1);
    if (dnaGainedText)
    {
        dnaGainedText->SetText("+" + std::to_string(dnaGained));
        // A gain of 0 hides the label instead of showing "+0".
        dnaGainedText->gameObject().SetActive(dnaGained > 0);
    }
    // Hidden first, so that a card used again does not keep the overlay of an earlier reward.
    Show(convertedToCurrencyOverlay, false);
    // Compares the DNA before the gain with the maximum. At 200 of 200 a gain of 10 brings up the
    // overlay; at 195 of 200 it does not, although the sum would pass the maximum.
    if (dnaGained > 0 && research && current >= research->GetMaxDna(config->id))
        ShowConvertedToCurrencyOverlay(originalExpeditionId);
}

// Takes the currency and its amount from the amber settings of the expedition the reward belongs
// to. Without settings it returns before the overlay is shown, so the card then looks like one
// with an ordinary gain.
void RewardResearchCard::ShowConvertedToCurrencyOverlay(int originalExpeditionId)
{
    auto amber = GameServices::GetService<AmberSystem::AmberService>();
    const AmberSystem::DigsiteAmberConfig* settings = amber ? amber->GetDigsiteAmberConfigFromExpeditionId(originalExpeditionId) : nullptr;
    if (!settings)
        return;
    Show(convertedToCurrencyOverlay, true);
    SetText(currencyAmountText, std::to_string(settings->CurrencyAmountWhenRepeated));
    if (currencyIcon)
        if (auto credits = GameServices::GetService<CreditsService>())
            currencyIcon->SetSprite(credits->GetCreditSprite(settings->CurrencyTypeWhenRepeated));
}

// Second stage of the card: moves the number and the bar from what Setup drew to the state after
// the gain, both within ANIMATION_DURATION.
void RewardResearchCard::AnimateDnaGain(int dinoId, int dnaToGain, int accumulatedDna)
{
    // 0 means "use the amount given to Setup". The amber popup relies on this, while the fossil
    // popup passes the amount to both calls.
    if (accumulatedDna == 0)
        accumulatedDna = accumulatedDna_;
    // Comes before the service check, so the gain is shown even when there is no research to
    // compute progress from. It also turns on a label that Setup hid.
    if (dnaGainedText)
    {
        dnaGainedText->SetText("+" + std::to_string(dnaToGain));
        dnaGainedText->gameObject().SetActive(true);
    }
    auto research = Research();
    // Without research there is no target to move to, so the number and the bar stay as Setup left
    // them.
    if (!research)
        return;
    std::optional<std::string> next;
    const bool hasNext = research->TryGetNextNotAcquiredUpgradeId(dinoId, next) && next;
    // The progress is asked for the accumulated DNA plus this gain, so 20 accumulated and 15
    // gained ask for 35. With no upgrade left the target is a full bar.
    target_ = hasNext ? research->GetProgressFromLastAcquiredToNextNotAcquired(dinoId, accumulatedDna + dnaToGain) : 1.0f;
    // Three parts are added up: with 20 accumulated, 100 reported by the service and 15 gained,
    // the number ends at 135.
    const int resulting = accumulatedDna + research->GetCurrentDna(dinoId) + dnaToGain;
    // Either the counter rolls the number, or the label jumps to it when there is no counter.
    if (dnaRollingAnimation)
        dnaRollingAnimation->GoToValue(resulting, "", ANIMATION_DURATION);
    else
        SetText(resultingDnaText, std::to_string(resulting));
    if (dnaSlider)
    {
        // The tween outlives this call, so its lambdas take copies of the pointers and of the
        // target and do not use the card itself. The image and the effect object still have to
        // exist until it ends.
        engine::ui::Image* slider = dnaSlider;
        const float target = target_;
        // Switched when the bar arrives, not when it starts: a target of 1 shows the effect and a
        // lower one hides it.
        GameObject* fx = unlockFx;
        engine::Tweens::To([slider] { return slider->fillAmount(); }, [slider](float v) { slider->SetFillAmount(v); },
                           target, ANIMATION_DURATION)
            .SetTarget(slider)
            .OnComplete([fx, target] { Show(fx, target >= 1); });
    }
}

// ---- CosmeticPartsRewardCard ----

void CosmeticPartsRewardCard::Setup(std::shared_ptr<const Catalogue::DinossaurConfig> config,
                                    const AmberSystem::AmberRewardCosmeticParts& reward)
{
    // Takes back the half transparency that a replaced reward may have left on the card.
    if (visualObjectCanvasGroup)
        visualObjectCanvasGroup->SetAlpha(1);
    auto poses = GameServices::GetService<Cosmetics::PoseService>();
    // Without the pose service the progress counts as 0 parts.
    currentAmount = poses ? static_cast<float>(poses->GetPoseAcquisitionProgress(reward.ChosenPose())) : 0.0f;
    // Setup shows the amount before the reward; this sum is kept for AnimateBarAndValueIncrease,
    // which moves the card to it.
    newAmount = currentAmount + static_cast<float>(reward.PartsToGive());
    totalPartsRequired = 0;
    // The total is set back to 0 after a failed lookup, whatever the call wrote into it. From here
    // on 0 stands for "no known requirement".
    if (poses && config && !poses->TryGetPartsNeededToAcquireCosmetic(config->id, reward.ChosenPose(), totalPartsRequired))
        totalPartsRequired = 0;
    SetText(currentProgressText, std::to_string(static_cast<int>(currentAmount)));
    SetText(totalRequiredText, std::to_string(totalPartsRequired));
    if (partsIncreaseRollingAnimation)
        partsIncreaseRollingAnimation->SetCurrentValue(currentAmount);
    // The test keeps the division away from 0, and a card with no known requirement shows a full
    // bar. With 30 of 120 parts the bar starts at 0.25.
    if (cosmeticProgressSlider)
        cosmeticProgressSlider->SetFillAmount(totalPartsRequired > 0 ? currentAmount / static_cast<float>(totalPartsRequired) : 1);
    // Remembered for AnimateBarAndValueIncrease, which has no increase to play when the parts were
    // turned into another reward.
    replaced_ = reward.ReplacedPartsWithOtherReward();
    if (replaced_)
    {
        // Overwrites the progress drawn above with a complete one: with 120 parts required the
        // card reads 120 of 120 under the overlay.
        if (cosmeticProgressSlider)
            cosmeticProgressSlider->SetFillAmount(1);
        SetText(currentProgressText, std::to_string(totalPartsRequired));
        SetupAlternativeRewardOverlay(reward.RewardToApply());
    }
    // Set in both cases, so the overlay of an earlier replaced reward goes away when this one
    // gives real parts.
    Show(alternativeRewardOverlay, replaced_);
}

// Picks the overlay's description, amount and icon by the actual type of the reward that takes the
// parts' place. A reward that is neither DNA nor a currency gets only the title, and the rest of
// the overlay keeps what it showed before.
void CosmeticPartsRewardCard::SetupAlternativeRewardOverlay(const AmberSystem::IAmberReward& alternative)
{
    SetText(convertedOverlayTitleText, Localized("RepeatedTitleLocaleKey"));
    if (auto* dna = dynamic_cast<const AmberSystem::AmberRewardDna*>(&alternative))
    {
        SetText(convertedOverlayDescriptionText, Localized("PartsConvertedToDnaLocaleKey"));
        SetText(currencyText, std::to_string(dna->Amount()));
        if (currencyImage)
            currencyImage->SetColor({0.35f, 0.75f, 0.95f, 1}); // the DNA look
    }
    else if (auto* currency = dynamic_cast<const AmberSystem::AmberRewardCurrency*>(&alternative))
    {
        SetText(convertedOverlayDescriptionText, Localized("DnaConvertedToCurrencyLocaleKey"));
        SetText(currencyText, std::to_string(currency->Amount()));
        if (currencyImage)
            if (auto credits = GameServices::GetService<CreditsService>())
                currencyImage->SetSprite(credits->GetCreditSprite(currency->CurrencyId()));
    }
}

// Second stage of the card; Setup has to run first, since the amounts, the requirement and the
// replaced flag all come from it.
void CosmeticPartsRewardCard::AnimateBarAndValueIncrease(float duration)
{
    // A replaced reward adds no parts, so the card is dimmed and neither the number nor the bar
    // moves.
    if (replaced_)
    {
        SetVisualObjectTransparent();
        return;
    }
    // The amounts are floats for the bar's division and are cut to whole numbers for display.
    if (partsIncreaseRollingAnimation)
        partsIncreaseRollingAnimation->GoToValue(static_cast<int>(newAmount), "", duration);
    else
        SetText(currentProgressText, std::to_string(static_cast<int>(newAmount)));
    if (cosmeticProgressSlider)
    {
        engine::ui::Image* slider = cosmeticProgressSlider;
        // With 30 parts held, 15 given and 120 required, the bar moves from 0.25 to 0.375. Without
        // a requirement it stays full, as Setup drew it.
        const float target = totalPartsRequired > 0 ? newAmount / static_cast<float>(totalPartsRequired) : 1.0f;
        // The getter supplies the present fill as the start, so the bar goes on from where Setup
        // put it. The lambdas hold only the image, which has to exist until the tween ends.
        engine::Tweens::To([slider] { return slider->fillAmount(); }, [slider](float v) { slider->SetFillAmount(v); },
                           target, duration)
            .SetTarget(slider);
    }
}

void CosmeticPartsRewardCard::SetVisualObjectTransparent()
{
    if (visualObjectCanvasGroup)
        visualObjectCanvasGroup->SetAlpha(0.5f);
}

// ---- FossilBoxPopupAnimations ----

void FossilBoxPopupAnimations::SetupData(std::shared_ptr<Inventory::FossilData> fossilData, int remainingInBox,
                                         int boxOriginalExpeditionId)
{
    // Has to run before a play method, which takes the rarity, the dinosaur and the expedition
    // from what is stored here.
    fossil_ = std::move(fossilData);
    boxOriginalExpeditionId_ = boxOriginalExpeditionId;
    auto manager = GameServices::GetService<Catalogue::DinossaurFossilManager>();
    // Null when the manager or the fossil is missing. The research card accepts a null config and
    // then leaves its texts alone.
    dinossaurConfig = (manager && fossil_) ? manager->FindDino(fossil_->DinosaurId()) : nullptr;
    SetText(boxAmountText, std::to_string(remainingInBox));
    SetText(dinoName, manager && fossil_ ? manager->GetLocalizedDinoName(fossil_->DinosaurId()) : std::string());
    // The rarity's number is used as the index of the last star to light, so 0 lights one star. A
    // missing fossil counts as 0.
    currentFossilRarity = fossil_ ? static_cast<int>(fossil_->Rarity()) : 0;
    // The bone's name is found by matching the fossil's name against the dinosaur's fossil
    // configs. A match shows its localized text, or its own name when it has no locale key.
    std::string bone;
    if (dinossaurConfig && fossil_ && fossil_->Fossil())
        for (const auto& config : dinossaurConfig->fossilConfigs)
            if (config.Name() == *fossil_->Fossil())
                bone = Localized(config.nameLocaleKey.empty() ? config.Name() : config.nameLocaleKey);
    // When no config matched, the fossil's raw name is shown, so the label is empty only if there
    // is no fossil name to show.
    SetText(boneNameText, bone.empty() && fossil_ && fossil_->Fossil() ? *fossil_->Fossil() : bone);
}

// Brings the popup back to its state before the unboxing. Both play methods need it, because the
// same objects serve every run and keep the switches of the last one.
void FossilBoxPopupAnimations::Reset()
{
    for (auto* star : qualityStars)
        Show(star, false);
    ToggleVfxs(false);
    // The DNA part lies inside the currency holder, so although it is on it stays unseen until the
    // holder is shown.
    Show(dnaCurrencyHolder, true);
    Show(currencyHolder, false);
}

void FossilBoxPopupAnimations::ToggleVfxs(bool value)
{
    Show(bgGlowVfx, value);
    Show(repeatedFossilVfx, value);
    Show(betterFossilVfx, value);
}

// Counts the stars that are really visible: a star that is switched on under an inactive popup
// does not count.
int FossilBoxPopupAnimations::LitStars() const
{
    int lit = 0;
    for (auto* star : qualityStars)
        if (star && star->activeInHierarchy())
            ++lit;
    return lit;
}

// Lights the stars one by one with starFadeTime before each, then sets the better-fossil effect.
// Rarity 1 waits twice and lights the stars at 0 and 1.
engine::Task<void> FossilBoxPopupAnimations::StarSequence(int rarity, bool better)
{
    for (auto* star : qualityStars)
        Show(star, false);
    // The limits keep the index inside the array. If there are three stars, a rarity of 5 lights
    // all three and a negative one lights only the first.
    const int last = std::clamp(rarity, 0, static_cast<int>(qualityStars.size()) - 1);
    for (int i = 0; i <= last; ++i)
    {
        co_await engine::WaitForSeconds(starFadeTime);
        Show(qualityStars[static_cast<size_t>(i)], true);
    }
    Show(betterFossilVfx, better);
}

// Plays the reveal of a new or better fossil from the values SetupData stored. It leaves the popup
// object active at the end, so hiding it is up to the caller.
engine::Task<void> FossilBoxPopupAnimations::PlayOpenAnimation(bool isBetterFossil)
{
    playing_ = true;
    gameObject().SetActive(true);
    Reset();
    // Both titles sit on the same spot in the title holder, so exactly one of them may be on.
    Show(newFossilText ? &newFossilText->gameObject() : nullptr, !isBetterFossil);
    Show(betterFossilText ? &betterFossilText->gameObject() : nullptr, isBetterFossil);
    Show(titleHolder, true);
    // Reset does not touch the repeated title and overlay, so they are switched off here in case
    // the last run was a repeated fossil.
    Show(repeatedTitleHolder, false);
    Show(repeatedOverlay, false);
    co_await engine::WaitForSeconds(unboxingDelay);
    co_await StarSequence(currentFossilRarity, isBetterFossil);
    // The title is on from the start; Pop takes it down to nothing and grows it again once the
    // stars are lit.
    Pop(titleHolder, titleHolderScaleTime);
    // Several stages are added up into one wait, since no object is switched between them.
    co_await engine::WaitForSeconds(qualityHolderScaleTime + waitTimeDelay + titleHolderScaleTime + delayToMoveAway);
    // Close.
    Show(betterFossilVfx, false);
    co_await engine::WaitForSeconds(fadeOutTime);
    // Cleared before the event, so listeners run with the popup already marked as finished.
    playing_ = false;
    OnCloseAnimationEnd.Invoke();
}

// Plays the reveal of a fossil the player already has, followed by what is paid for it. newDna
// decides the course: above 0 the research card appears and counts up, at 0 the card is neither
// filled nor animated.
engine::Task<void> FossilBoxPopupAnimations::PlayRepeatedFossilOpenAnimation(int accumulatedDna, int newDna, int mcAmount)
{
    playing_ = true;
    gameObject().SetActive(true);
    SetText(repeatedDnaText, "+" + std::to_string(newDna));
    SetText(repeatedMcText, std::to_string(mcAmount));
    // The gain is given as 0 so that the card starts without a gain label or the currency overlay.
    // AnimateDnaGain brings in the real gain further down.
    if (newDna > 0 && dinoResearchCard)
        dinoResearchCard->Setup(dinossaurConfig, 0, boxOriginalExpeditionId_, accumulatedDna);
    // Changes only which objects are on, so the texts written above stay.
    Reset();
    Show(titleHolder, false);
    Show(repeatedTitleHolder, true);
    Show(repeatedOverlay, true);
    co_await engine::WaitForSeconds(unboxingDelay);
    co_await StarSequence(currentFossilRarity, false);
    Pop(repeatedTitleHolder, titleHolderScaleTime);
    co_await engine::WaitForSeconds(qualityHolderScaleTime + waitTimeDelay + titleHolderScaleTime + delayWithRepeatedFossil);
    // The reward: the currencies come up; with no DNA only the museum currency shows.
    Show(repeatedFossilVfx, true);
    Show(currencyHolder, true);
    Show(dnaCurrencyHolder, newDna > 0);
    if (newDna > 0 && dinoResearchCard)
        Pop(&dinoResearchCard->gameObject(), fadeInTime);
    co_await engine::WaitForSeconds(fadeOutTime + rewardDelay + fadeInTime + currencyHolderMoveTime);
    // The flights start at the icons, so this runs while the currency holder is up, after its
    // entrance time and before it is hidden.
    GiveRepeatedFossilFeedback(accumulatedDna, newDna, mcAmount);
    co_await engine::WaitForSeconds(feedbackDelay);
    // The fossil is tested because the dinosaur's id is read from it.
    if (newDna > 0 && dinoResearchCard && fossil_)
        dinoResearchCard->AnimateDnaGain(fossil_->DinosaurId(), newDna, accumulatedDna);
    co_await engine::WaitForSeconds(delayWithRepeatedResearchCard);
    // Close.
    Show(currencyHolder, false);
    // The time for the research card to leave is added only when there was DNA to show; otherwise
    // the popup closes after fadeOutTime.
    co_await engine::WaitForSeconds(fadeOutTime + (newDna > 0 ? currencyHolderMoveTime + waitTimeDelay + dnaResearchCardTime : 0));
    Show(repeatedOverlay, false);
    playing_ = false;
    OnCloseAnimationEnd.Invoke();
}

void FossilBoxPopupAnimations::GiveRepeatedFossilFeedback(int, int newDna, int mc)
{
    // What is shown flying here is granted once the box's reveal is stored (the strategy's grants).
    if (mc > 0)
        Feedback(mcIcon, "hud_mc", "");
    // Each resource is tested on its own, so a payment of only one kind sends up only that one.
    if (newDna > 0)
        Feedback(dnaIcon, "repeated_fossil_reveal_dna", "repeated_fossil_dna_holder");
}

// ---- NewDinoDiscoveryPopupAnimations ----

bool NewDinoDiscoveryPopupAnimations::IsShowing() const
{
    // The object's own switch serves as the state: SetupDinoDataAndStart turns it on first and off
    // last, so no separate flag has to be kept in step.
    return gameObject().activeSelf();
}

// Fills the popup, plays it and, unlike the other popups here, switches its own object off at the
// end.
engine::Task<void> NewDinoDiscoveryPopupAnimations::SetupDinoDataAndStart(std::shared_ptr<Catalogue::DinossaurConfig> dinoConfig)
{
    gameObject().SetActive(true);
    // With a null config the popup still runs its full course, with the texts it already had, so
    // an awaiting caller goes on as usual.
    if (dinoConfig)
    {
        SetText(dinoNameText, Localized(dinoConfig->nameString));
        SetText(factText, Localized(dinoConfig->dinopediaInformation.description));
        auto view = GameServices::GetService<IDinopediaCardView>();
        // Set both ways on each run, because a card view may be registered between two runs.
        if (factText)
            factText->gameObject().SetActive(!view);
        if (view && dinoCardHolder)
            view->ShowDinopediaCard(*dinoCardHolder, dinoConfig);
    }
    if (backgroundCanvasGroup)
        backgroundCanvasGroup->SetAlpha(1);
    Pop(titleHolder, titleScaleTime);
    co_await engine::WaitForSeconds(animationsDelay);
    Pop(dinoCardHolder, dinoCardScaleTime);
    co_await engine::WaitForSeconds(animationsDelay + collectionHolderEnterTime + secondsToPlayCloseAnimation);
    // Shrinks the card to nothing; the Pop of the next run brings it back to full size.
    if (dinoCardHolder)
        engine::Tweens::ScaleTo(dinoCardHolder->transform(), 0.0f, dinoCardScaleTime).SetTarget(&dinoCardHolder->transform());
    // Includes the shrink time, so switching the popup off does not cut the animation short.
    co_await engine::WaitForSeconds(dinoCardScaleTime + animationsDelay / 2 + backgroundFadeTime);
    gameObject().SetActive(false);
}

// ---- AmberBoxPopupAnimations ----

void AmberBoxPopupAnimations::Texts(const Catalogue::DinossaurConfig& config, const AmberSystem::IAmberReward& reward)
{
    // Looked up once, because two labels of the popup carry the same name.
    const std::string name = Localized(config.nameString);
    SetText(cardDinoNameText, name);
    SetText(bottomDinoNameText, name);
    SetText(progressTypeName, Localized("ProgressLocaleKey") + ": " + reward.Name());
}

// Shows the parts card with the amounts before the reward, lets it pop in and then counts up. The
// config may be null, which leaves the texts unfilled, but the reward must not be.
engine::Task<void> AmberBoxPopupAnimations::SetupForCosmeticPartsReward(
    std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig, std::shared_ptr<AmberSystem::AmberRewardCosmeticParts> reward)
{
    gameObject().SetActive(true);
    if (cosmeticPartsRewardCard && dinoConfig)
        cosmeticPartsRewardCard->Setup(dinoConfig, *reward);
    if (dinoConfig)
        Texts(*dinoConfig, *reward);
    Show(poseRewardCard, true);
    Show(dnaRewardCard, false);
    co_await engine::WaitForSeconds(titleHolderScaleTime + showPoseRewardDelay);
    co_await engine::WaitForSeconds(fadeOutTime + openRewardDelay + fadeInTime + animationsDelay);
    Pop(poseRewardCard, amberRewardCardTime);
    co_await engine::WaitForSeconds(dnaResearchCardTime);
    if (cosmeticPartsRewardCard)
        cosmeticPartsRewardCard->AnimateBarAndValueIncrease(0.6f);
    // The 0.6 matches the duration given to the count-up, so the card stays for at least one more
    // second after the bar has arrived.
    co_await engine::WaitForSeconds(0.6f + 1.0f + hidePoseRewardDelay);
    Show(poseRewardCard, false);
    co_await engine::WaitForSeconds(fadeOutTime + 0.15f + endPoseRewardAnimationDelay);
}

// Follows the same course as the parts reward, with the research card in its place. The reward
// must not be null, since its amount is read even without a config.
engine::Task<void> AmberBoxPopupAnimations::SetupForDnaReward(std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig,
                                                              std::shared_ptr<AmberSystem::AmberRewardDna> reward,
                                                              int accumulatedDna)
{
    gameObject().SetActive(true);
    if (dinoConfig)
    {
        Texts(*dinoConfig, *reward);
        if (rewardResearchCard)
            rewardResearchCard->Setup(dinoConfig, reward->Amount(), -1, accumulatedDna);
    }
    // Kept once, so that the floating label and the card's animation show the same amount.
    rewardedDnaAmount = reward->Amount();
    SetText(floatingDnaAmountText, "+" + std::to_string(rewardedDnaAmount));
    // The two reward cards lie on the same spot, so one has to be off while the other is shown.
    Show(poseRewardCard, false);
    Show(dnaRewardCard, true);
    co_await engine::WaitForSeconds(titleHolderScaleTime + animationsDelay + showDnaRewardDelay);
    co_await engine::WaitForSeconds(fadeOutTime + openRewardDelay + fadeInTime);
    Pop(dnaRewardCard, dnaResearchCardTime);
    co_await engine::WaitForSeconds(dnaResearchCardTime);
    Feedback(nullptr, "repeated_fossil_reveal_dna", "repeated_fossil_dna_holder");
    if (rewardResearchCard && dinoConfig)
        rewardResearchCard->AnimateDnaGain(dinoConfig->id, rewardedDnaAmount, 0);
    // Waits at least as long as the research card's own animation, so the card is not hidden while
    // its bar is still moving.
    co_await engine::WaitForSeconds(RewardResearchCard::ANIMATION_DURATION + hideDnaRewardDelay);
    Show(dnaRewardCard, false);
    co_await engine::WaitForSeconds(fadeOutTime + animationsDelay / 2 + endDnaRewardAnimationDelay);
}

// Leaves the display to a modal and ends when the modal's callback reports that it was closed, so
// its length is not fixed by the timers here. The reward must not be null when there is a config.
engine::Task<void> AmberBoxPopupAnimations::SetupForRepeatedReward(
    std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig, std::shared_ptr<AmberSystem::IAmberReward> reward,
    int originalExpeditionId, int accumulatedDna)
{
    gameObject().SetActive(true);
    if (dinoConfig)
        Texts(*dinoConfig, *reward);
    Show(poseRewardCard, false);
    Show(dnaRewardCard, false);
    auto modals = GameServices::GetService<ModalService>();
    // Without the modal service or the dinosaur no callback would ever come. The method then ends
    // after the closing delay, so the awaiting caller is not left hanging.
    if (!modals || !dinoConfig)
    {
        engine::Log::Warning("[Lab] The amber reward modal could not open; its reward follows with the box", Channel);
        co_await engine::WaitForSeconds(closePopupDelay);
        co_return;
    }
    // The callback holds a copy of this source, and completing the copy ends the wait below, so
    // both refer to one shared state.
    engine::CompletionSource<void> closed;
    AmberSystem::ShowAmberRewardModal(*modals, dinoConfig->id, reward, originalExpeditionId, accumulatedDna,
                                      repeatedRewardModalParent, [closed]() mutable { closed.TrySetResult(); });
    co_await closed.GetTask();
    co_await engine::WaitForSeconds(closePopupDelay);
}

// ---- CollectionsBoxPopupAnimations ----

void CollectionsBoxPopupAnimations::SetupData(const Inventory::CollectionItemData& item)
{
    auto collections = GameServices::GetService<Collection::CollectionService>();
    // Returns before anything is written, so the labels and the two counts keep their earlier
    // values.
    if (!collections)
        return;
    SetText(repeatedMcAmountRwdText, std::to_string(collections->RepeatedObjectReward().Amount));
    auto collection = collections->GetCollection(item.CollectionId());
    // A missing collection counts as 0 items, and the code that draws the bar treats 0 as "no bar
    // to fill".
    collectionTotalAmount = collection ? static_cast<int>(collection->Items().size()) : 0;
    // Has to be the count without the revealed item, because PlayOpenAnimation adds that one
    // itself.
    collectionCurrentAmount = collections->GetNumCollectedObjectsFromCollection(item.CollectionId());
    SetText(collectionNameText, collection ? Localized(collection->NameLocaleKey()) : std::string());
    Collection::CollectionItemPtr found;
    // The order of the tests matters: the collection is checked before it is used, and the item
    // only after the lookup. On failure the raw item id serves as the name, and the bar and the
    // amount are left as they were.
    if (!collection || !collection->TryGetItem(item.ItemId(), found) || !found)
    {
        engine::Log::Error("Could not load collection item icon!", Channel);
        SetText(itemNameText, item.ItemId());
        return;
    }
    SetText(itemNameText, Localized(found->NameLocaleKey()));
    // The casts come before the division: 3 of 12 items give 0.25, where whole numbers would give
    // 0. An empty collection shows an empty bar.
    if (collectionSlider)
        collectionSlider->SetFillAmount(collectionTotalAmount > 0
                                            ? static_cast<float>(collectionCurrentAmount) / static_cast<float>(collectionTotalAmount)
                                            : 0);
    SetText(collectionAmountText, std::to_string(collectionCurrentAmount) + "/" + std::to_string(collectionTotalAmount));
}

void CollectionsBoxPopupAnimations::DeactivateVfxs()
{
    Show(currencyHolder, false);
}

// The opening wait that both reveals share, so a new and a repeated item come out of the box at
// the same pace.
engine::Task<void> CollectionsBoxPopupAnimations::Unboxing()
{
    co_await engine::WaitForSeconds(openFossilObjectDelay + unboxingDelay);
}

// Plays the reveal of an item the collection does not have yet. The data must not be null, and the
// popup object stays active after the closing event.
engine::Task<void> CollectionsBoxPopupAnimations::PlayOpenAnimation(std::shared_ptr<Inventory::CollectionItemData> data)
{
    gameObject().SetActive(true);
    SetupData(*data);
    // Both reveals set all four switches, since the run before may have been of the other kind.
    Show(currencyHolder, false);
    Show(repeatedTitleHolder, false);
    Show(titleHolder, true);
    Show(itemCard, true);
    co_await Unboxing();
    Pop(titleHolder, titleHolderScaleTime);
    co_await engine::WaitForSeconds(titleHolderScaleTime + waitTimeDelay + delayShowingCollectionItem);
    co_await engine::WaitForSeconds(titleHolderScaleTime + openRewardDelay + fadeInTime + collectionItemCardTime + waitTimeDelay);
    // One more item of the collection: the bar fills a step.
    const int total = collectionTotalAmount;
    // With 3 of 12 items held this is 4, so the bar moves from 0.25 to about 0.33 and the label
    // ends at "4/12".
    const int next = collectionCurrentAmount + 1;
    if (collectionSlider && total > 0)
    {
        // The lambdas take copies of the pointers and numbers because the tween goes on after this
        // block. The label changes only when the bar arrives; without a bar it is written at once.
        engine::ui::Image* slider = collectionSlider;
        engine::ui::Text* amount = collectionAmountText;
        engine::Tweens::To([slider] { return slider->fillAmount(); }, [slider](float v) { slider->SetFillAmount(v); },
                           static_cast<float>(next) / static_cast<float>(total), increaseCardBarTime)
            .SetTarget(slider)
            .OnComplete([amount, next, total] { SetText(amount, std::to_string(next) + "/" + std::to_string(total)); });
    }
    else
        SetText(collectionAmountText, std::to_string(next) + "/" + std::to_string(total));
    // Covers the bar's own time and half a second more, so the new amount can be seen before the
    // card goes.
    co_await engine::WaitForSeconds(increaseCardBarTime + 0.5f + delayShowingCollectionIncrease);
    co_await engine::WaitForSeconds(fadeOutTime + waitTimeDelay * 1.5f);
    Show(itemCard, false);
    OnCloseAnimationEnd.Invoke();
}

// Plays the reveal of an item the collection already has. The collection card stays hidden, as the
// count does not grow, and the currency paid for the item takes its place. The data must not be
// null.
engine::Task<void> CollectionsBoxPopupAnimations::PlayRepeatedItemOpenAnimation(std::shared_ptr<Inventory::CollectionItemData> data)
{
    gameObject().SetActive(true);
    SetupData(*data);
    Show(currencyHolder, true);
    Show(repeatedTitleHolder, true);
    Show(titleHolder, false);
    Show(itemCard, false);
    co_await Unboxing();
    Pop(repeatedTitleHolder, titleHolderScaleTime);
    co_await engine::WaitForSeconds(titleHolderScaleTime + waitTimeDelay + delayRepeatedOpen);
    co_await engine::WaitForSeconds(titleHolderScaleTime + openRewardDelay + fadeInTime + 0.2f);
    // What flies here is granted once the box's reveal is stored (the strategy's grants).
    Feedback(mcIcon, "hud_mc", "");
    // The currency holder stays on during this wait, because the flight has just started from the
    // icon inside it.
    co_await engine::WaitForSeconds(delayRepeatedReward + fadeOutTime);
    Show(currencyHolder, false);
    OnCloseAnimationEnd.Invoke();
}

// ---- the popups' look ----

RevealPopups BuildRevealPopups(GameObject& canvas)
{
    // Each block makes one popup in the same way: a root that is off, the component on it, then
    // the children, with their pointers stored in the component.
    RevealPopups popups;

    // The fossil popup: the dinosaur and bone, the stars, the titles, the repeated rewards.
    {
        auto* root = Holder(canvas, "FossilBoxPopup", {1080, 1920}, {0, 0});
        // Off from the start, so the popup is not seen until a play method turns it on.
        root->SetActive(false);
        auto* popup = root->AddComponent<FossilBoxPopupAnimations>();
        popup->dinoName = CreateLabel(*root, "DinoName", "", 56, {1000, 90}, {0, 760}, Paper);
        popup->boneNameText = CreateLabel(*root, "BoneName", "", 40, {1000, 70}, {0, 680}, Paper);
        auto* amount = UiBuilder::CreateImage(*root, "AmountInBox", {160, 90}, Ink, nullptr, {420, 760});
        popup->boxAmountText = CreateLabel(amount->gameObject(), "Text", "0", 44, {160, 90}, {0, 0}, Paper);
        auto* stars = Holder(*root, "Stars", {500, 120}, {0, -380});
        // The array in the component decides how many stars are made, so the stars on screen and
        // those StarSequence lights cannot differ in number.
        for (size_t i = 0; i < popup->qualityStars.size(); ++i)
        {
            // Star i sits at i * 150 - 150, which puts the first three at -150, 0 and 150.
            auto* back = UiBuilder::CreateImage(*stars, "StarBack" + std::to_string(i), {100, 100}, StarOff, nullptr,
                                                {static_cast<float>(i) * 150 - 150, 0});
            auto* star = UiBuilder::CreateImage(back->gameObject(), "Star", {100, 100}, StarOn);
            // Only the bright star goes into the array. Its dark back stays on, so an unlit star
            // still shows its place.
            popup->qualityStars[i] = &star->gameObject();
        }
        // Holds both the new and the better title, so one Pop grows whichever of them is on.
        popup->titleHolder = Holder(*root, "Title", {1000, 140}, {0, -540});
        popup->newFossilText = LocalizedLabel(*popup->titleHolder, "NewFossil", TextKey("RevealNewFossilLocaleKey"), 72,
                                              {1000, 140}, {0, 0}, Amber);
        popup->betterFossilText = LocalizedLabel(*popup->titleHolder, "BetterFossil", TextKey("RevealBetterFossilLocaleKey"),
                                                 72, {1000, 140}, {0, 0}, Moss);
        popup->repeatedTitleHolder = Holder(*root, "RepeatedTitle", {1000, 140}, {0, -540});
        LocalizedLabel(*popup->repeatedTitleHolder, "Text", TextKey("RevealRepeatedFossilLocaleKey"), 72, {1000, 140},
                       {0, 0}, Paper);
        auto* overlay = UiBuilder::CreatePanel(*root, "RepeatedOverlay", {0, 0, 0, 0.5f});
        // Lets pointer input pass through the overlay to what lies beneath it.
        overlay->SetRaycastTarget(false);
        popup->repeatedOverlay = &overlay->gameObject();
        // Parent of the museum currency and of the DNA part: hiding it hides both, while hiding
        // the DNA part alone leaves the museum currency in view.
        popup->currencyHolder = Holder(*root, "CurrencyHolder", {900, 520}, {0, 0});
        auto* mc = UiBuilder::CreateImage(*popup->currencyHolder, "McIcon", {90, 90}, {0.55f, 0.35f, 0.75f, 1}, nullptr,
                                          {-120, 200});
        popup->mcIcon = &mc->gameObject();
        popup->repeatedMcText = CreateLabel(*popup->currencyHolder, "McAmount", "0", 56, {200, 90}, {20, 200}, Paper);
        popup->dnaCurrencyHolder = Holder(*popup->currencyHolder, "Dna", {900, 400}, {0, -60});
        auto* dna = UiBuilder::CreateImage(*popup->dnaCurrencyHolder, "DnaIcon", {80, 80}, {0.35f, 0.75f, 0.95f, 1},
                                           nullptr, {-120, 130});
        popup->dnaIcon = &dna->gameObject();
        popup->repeatedDnaText = CreateLabel(*popup->dnaCurrencyHolder, "DnaAmount", "", 48, {200, 80}, {20, 130}, Paper);
        auto* cardBack = UiBuilder::CreateImage(*popup->dnaCurrencyHolder, "ResearchCard", {700, 220}, Ink, nullptr, {0, -60});
        // This card gets no currency overlay and no upgrade icon. The card's methods skip pointers
        // that are null, so the parts a popup does not need can be left out.
        auto* card = cardBack->gameObject().AddComponent<RewardResearchCard>();
        card->dinoNameText = CreateLabel(cardBack->gameObject(), "DinoName", "", 36, {600, 60}, {0, 70}, Paper);
        card->resultingDnaText = CreateLabel(cardBack->gameObject(), "Resulting", "0", 40, {200, 60}, {230, 0}, Paper);
        card->dnaGainedText = CreateLabel(cardBack->gameObject(), "Gained", "", 36, {200, 60}, {-230, 0}, Amber);
        card->dnaSlider = Bar(cardBack->gameObject(), "DnaBar", {600, 30}, {0, -70}, {0.35f, 0.75f, 0.95f, 1});
        card->unlockFx = &UiBuilder::CreateImage(cardBack->gameObject(), "UnlockFx", {40, 40}, Amber, nullptr, {320, -70})->gameObject();
        // The counter sits on the number's own object and has to be told which text it writes.
        // Once it is set, AnimateDnaGain rolls it and no longer writes the label directly.
        card->dnaRollingAnimation = card->resultingDnaText->gameObject().AddComponent<Widgets::NumberRollingAnimation>();
        card->dnaRollingAnimation->text = card->resultingDnaText;
        popup->dinoResearchCard = card;
        // This bar and the next one share a position, which works because a run shows either the
        // better-fossil effect or the repeated one.
        popup->betterFossilVfx = &UiBuilder::CreateImage(*root, "BetterFx", {700, 16}, Moss, nullptr, {0, -460})->gameObject();
        popup->repeatedFossilVfx = &UiBuilder::CreateImage(*root, "RepeatedFx", {700, 16}, Clay, nullptr, {0, -460})->gameObject();
        popup->bgGlowVfx = &UiBuilder::CreateImage(*root, "Glow", {700, 16}, Amber, nullptr, {0, -470})->gameObject();
        popups.fossil = popup;
    }

    // The discovery popup: a new dinosaur's name and a true fact about it.
    {
        auto* root = UiBuilder::CreatePanel(canvas, "NewDinoDiscoveryPopup", {0.05f, 0.08f, 0.07f, 0.92f});
        root->gameObject().SetActive(false);
        auto* popup = root->gameObject().AddComponent<NewDinoDiscoveryPopupAnimations>();
        // Sits on the root, so its alpha applies to the popup as a whole and not just to the
        // background.
        popup->backgroundCanvasGroup = root->gameObject().AddComponent<engine::ui::CanvasGroup>();
        popup->titleHolder = Holder(root->gameObject(), "Title", {1000, 140}, {0, 600});
        LocalizedLabel(*popup->titleHolder, "Text", TextKey("RevealNewDinosaurLocaleKey"), 72, {1000, 140}, {0, 0}, Amber);
        // This is the holder handed to IDinopediaCardView, whose contract names 760 x 760, so the
        // two sizes have to be changed together.
        auto* cardImage = UiBuilder::CreateImage(root->gameObject(), "DinoCard", {760, 760}, Paper, nullptr, {0, 0});
        popup->dinoCardHolder = &cardImage->gameObject();
        // The name and the fact are children of the card, so they grow and shrink with it.
        popup->dinoNameText = CreateLabel(cardImage->gameObject(), "DinoName", "", 60, {700, 100}, {0, 290}, Ink);
        popup->factText = CreateLabel(cardImage->gameObject(), "Fact", "", 34, {680, 400}, {0, -40}, Ink);
        popups.discovery = popup;
    }

    // The amber popup: the DNA card and the parts card.
    {
        auto* root = Holder(canvas, "AmberBoxPopup", {1080, 1920}, {0, 0});
        root->SetActive(false);
        auto* popup = root->AddComponent<AmberBoxPopupAnimations>();
        popup->cardDinoNameText = CreateLabel(*root, "DinoName", "", 56, {1000, 90}, {0, 700}, Paper);
        popup->progressTypeName = CreateLabel(*root, "ProgressType", "", 40, {1000, 70}, {0, 620}, Amber);
        popup->bottomDinoNameText = CreateLabel(*root, "BottomDinoName", "", 40, {1000, 70}, {0, -700}, Paper);
        popup->floatingDnaAmountText = CreateLabel(*root, "FloatingDna", "", 56, {300, 90}, {0, 420}, Amber);
        auto* dnaBack = UiBuilder::CreateImage(*root, "DnaRewardCard", {760, 320}, Ink, nullptr, {0, 100});
        auto* dnaCard = dnaBack->gameObject().AddComponent<RewardResearchCard>();
        dnaCard->dinoNameText = CreateLabel(dnaBack->gameObject(), "DinoName", "", 40, {700, 60}, {0, 110}, Paper);
        dnaCard->resultingDnaText = CreateLabel(dnaBack->gameObject(), "Resulting", "0", 48, {220, 70}, {250, 10}, Paper);
        dnaCard->dnaGainedText = CreateLabel(dnaBack->gameObject(), "Gained", "", 40, {220, 70}, {-250, 10}, Amber);
        dnaCard->dnaSlider = Bar(dnaBack->gameObject(), "DnaBar", {680, 36}, {0, -90}, {0.35f, 0.75f, 0.95f, 1});
        dnaCard->unlockFx = &UiBuilder::CreateImage(dnaBack->gameObject(), "UnlockFx", {44, 44}, Amber, nullptr, {350, -90})->gameObject();
        // As large as the card and partly transparent, so it dims the whole card while its content
        // still shows through.
        auto* overlay = UiBuilder::CreateImage(dnaBack->gameObject(), "ConvertedOverlay", {760, 320}, {0, 0, 0, 0.7f});
        dnaCard->convertedToCurrencyOverlay = &overlay->gameObject();
        dnaCard->currencyAmountText = CreateLabel(overlay->gameObject(), "Amount", "", 56, {300, 90}, {60, 0}, Paper);
        dnaCard->currencyIcon = UiBuilder::CreateImage(overlay->gameObject(), "Icon", {90, 90}, Color::White(), nullptr, {-100, 0});
        // Stays off until ShowConvertedToCurrencyOverlay has settings to fill it with.
        overlay->gameObject().SetActive(false);
        dnaCard->dnaRollingAnimation = dnaCard->resultingDnaText->gameObject().AddComponent<Widgets::NumberRollingAnimation>();
        dnaCard->dnaRollingAnimation->text = dnaCard->resultingDnaText;
        popup->dnaRewardCard = &dnaBack->gameObject();
        popup->rewardResearchCard = dnaCard;

        auto* poseBack = UiBuilder::CreateImage(*root, "PoseRewardCard", {760, 320}, Ink, nullptr, {0, 100});
        // Placed on the card's back, the parent of all its pieces, so one alpha value dims the
        // card as a whole.
        auto* group = poseBack->gameObject().AddComponent<engine::ui::CanvasGroup>();
        auto* parts = poseBack->gameObject().AddComponent<CosmeticPartsRewardCard>();
        parts->visualObjectCanvasGroup = group;
        LocalizedLabel(poseBack->gameObject(), "Title", TextKey("RevealPosePartsLocaleKey"), 40, {700, 60}, {0, 110}, Paper);
        parts->currentProgressText = CreateLabel(poseBack->gameObject(), "Current", "0", 48, {160, 70}, {-90, 10}, Paper);
        // The slash never changes, so no pointer to it is kept.
        CreateLabel(poseBack->gameObject(), "Slash", "/", 48, {40, 70}, {0, 10}, Paper);
        parts->totalRequiredText = CreateLabel(poseBack->gameObject(), "Total", "0", 48, {160, 70}, {90, 10}, Paper);
        parts->cosmeticProgressSlider = Bar(poseBack->gameObject(), "PartsBar", {680, 36}, {0, -90}, Amber);
        parts->partsIncreaseRollingAnimation =
            parts->currentProgressText->gameObject().AddComponent<Widgets::NumberRollingAnimation>();
        parts->partsIncreaseRollingAnimation->text = parts->currentProgressText;
        auto* alt = UiBuilder::CreateImage(poseBack->gameObject(), "AlternativeReward", {760, 320}, {0, 0, 0, 0.7f});
        parts->alternativeRewardOverlay = &alt->gameObject();
        parts->convertedOverlayTitleText = CreateLabel(alt->gameObject(), "Title", "", 44, {700, 60}, {0, 100}, Amber);
        parts->convertedOverlayDescriptionText = CreateLabel(alt->gameObject(), "Description", "", 32, {700, 100}, {0, 20}, Paper);
        parts->currencyImage = UiBuilder::CreateImage(alt->gameObject(), "Icon", {80, 80}, Color::White(), nullptr, {-80, -90});
        parts->currencyText = CreateLabel(alt->gameObject(), "Amount", "", 48, {200, 80}, {60, -90}, Paper);
        alt->gameObject().SetActive(false);
        popup->poseRewardCard = &poseBack->gameObject();
        popup->cosmeticPartsRewardCard = parts;
        // The modal of a repeated reward opens under this root, which SetupForRepeatedReward
        // therefore activates before it opens the modal.
        popup->repeatedRewardModalParent = root;
        popups.amber = popup;
    }

    // The collection item popup.
    {
        auto* root = Holder(canvas, "CollectionItemPopup", {1080, 1920}, {0, 0});
        root->SetActive(false);
        auto* popup = root->AddComponent<CollectionsBoxPopupAnimations>();
        // The two titles share one place, as do the item card and the currency holder further
        // down. The play methods keep one of each pair on.
        popup->titleHolder = Holder(*root, "Title", {1000, 140}, {0, 650});
        LocalizedLabel(*popup->titleHolder, "Text", TextKey("RevealNewItemLocaleKey"), 68, {1000, 140}, {0, 0}, Amber);
        popup->repeatedTitleHolder = Holder(*root, "RepeatedTitle", {1000, 140}, {0, 650});
        LocalizedLabel(*popup->repeatedTitleHolder, "Text", TextKey("RevealRepeatedItemLocaleKey"), 68, {1000, 140}, {0, 0},
                       Paper);
        popup->itemNameText = CreateLabel(*root, "ItemName", "", 52, {1000, 90}, {0, 520}, Paper);
        auto* card = UiBuilder::CreateImage(*root, "ItemCard", {760, 360}, Ink, nullptr, {0, -420});
        popup->itemCard = &card->gameObject();
        popup->collectionNameText = CreateLabel(card->gameObject(), "Collection", "", 40, {700, 60}, {0, 120}, Paper);
        popup->collectionItemImage = UiBuilder::CreateImage(card->gameObject(), "Icon", {120, 120}, Paper, nullptr, {0, 20});
        popup->collectionSlider = Bar(card->gameObject(), "CollectionBar", {680, 36}, {0, -90}, Moss);
        popup->collectionAmountText = CreateLabel(card->gameObject(), "Amount", "", 40, {300, 60}, {0, -140}, Paper);
        popup->currencyHolder = Holder(*root, "CurrencyHolder", {600, 140}, {0, -420});
        auto* mc = UiBuilder::CreateImage(*popup->currencyHolder, "McIcon", {100, 100}, {0.55f, 0.35f, 0.75f, 1}, nullptr,
                                          {-100, 0});
        popup->mcIcon = &mc->gameObject();
        popup->repeatedMcAmountRwdText = CreateLabel(*popup->currencyHolder, "Amount", "", 60, {220, 100}, {60, 0}, Paper);
        popups.collectionItem = popup;
    }
    // The result only points to components on objects under the canvas, so it must not be used
    // after those objects are gone.
    return popups;
}

} // namespace Cretavale::LabScreens
