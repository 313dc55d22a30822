/*
 * Plays the opening of a lab box, from the closed crate through the reward popups to the moment
 * the box is recorded, and builds the room where this happens. StartAnimation picks a strategy by
 * the box's kind, locks the home exit, raises the screen blocker and hands over a callback that
 * records the box. The strategy's Run coroutine shows the contents, then passes its grants to that
 * callback through RunRevealEnd, so that rewards follow the recording. EndOfReveal closes the
 * crate and calls FinishReveal, which undoes the locks. The camera and crates are reused from one
 * reveal to the next.
 */
#include "lab-screens/BoxReveal.h"

#include "back-key/IBackKeyService.h"
#include "collection/catalogue/DinossaurConfig.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/catalogue/FossilAnalytics.h"
#include "collection/collections/CollectionAnalytics.h"
#include "collection/collections/CollectionService.h"
#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "collection/research/DnaResearchService.h"
#include "digsite/expedition/amber/AmberRewards.h"
#include "digsite/expedition/amber/AmberService.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/anim/Tweens.h"
#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Geometry.h"
#include "engine/log/Log.h"
#include "engine/meshes/Primitives.h"
#include "engine/meshes/SkeletonModel.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "lab-screens/FossilRevealPanel.h"
#include "lab-screens/LabScreenSeams.h"
#include "lab-screens/LabScreenTexts.h"
#include "lab-screens/RevealPopups.h"
#include "lab/LabBoxes.h"
#include "localization/LocalizationUtils.h"
#include "popups/PopupLook.h"
#include "progression/levels/ExperienceManager.h"
#include "screens/ScreenBlockerManager.h"
#include "services/analytics/IAnalytics.h"
#include "tutorial-gate/ITutorialService.h"
#include "widgets/navigation/Navigation.h"

#include <algorithm>

namespace Cretavale::LabScreens
{

using engine::GameObject;
using Inventory::FossilData;
using ServiceLocator::GameServices;
using Status = Catalogue::ResearchFossilStatus;

namespace
{
constexpr const char* Channel = "Lab";

// Looked up at each use and not kept, so callers have to handle a null result when the service is
// not registered.
std::shared_ptr<Catalogue::DinossaurFossilManager> Manager()
{
    return GameServices::GetService<Catalogue::DinossaurFossilManager>();
}

// StartAnimation locks the exit. It is unlocked from the recording callback, from FinishReveal and
// from OnDestroy, so unlocking twice in one reveal is normal here.
void SetHomeExitLock(bool locked)
{
    if (auto backKey = GameServices::GetService<BackKey::IBackKeyService>())
        backKey->SetHomeExitEventLockState(locked);
}

// Without a manager a fossil counts as ERROR, which SortFossils leaves out of its result, so the
// reveal goes on with an empty list.
Status StatusOf(const FossilData& fossil)
{
    auto manager = Manager();
    return manager ? manager->GetFossilStatus(fossil) : Status::ERROR;
}

void ToggleScreen(Widgets::PanelType panel)
{
    if (auto* bar = Widgets::NavigationBar::Instance())
    {
        // Each reveal hides the bar at its start, so it is shown again before the panel is
        // switched. This also restores the bar on the error paths, which leave through this
        // function.
        bar->SetVisible(true);
        bar->ToggleScreen(panel);
    }
}
} // namespace

// ---- RevealStrategyBase ----

void RevealStrategyBase::ToggleUnboxCamera(bool value)
{
    if (boxCamera)
        boxCamera->SetEnabled(value);
}

Widgets::NavigationBar* RevealStrategyBase::Bar() const
{
    return Widgets::NavigationBar::Instance();
}

// The lid is put back to its starting pose first, because the previous opening left it beside the
// crate at (0.9, 1.6, 0). The tween is tagged with the lid's transform so that CloseCrate can find
// and kill it.
void RevealStrategyBase::OpenCrate()
{
    if (crate)
        crate->SetActive(true);
    if (crateLid)
    {
        crateLid->transform().localPosition = {0, 0.55f, 0};
        crateLid->transform().localRotation = engine::Quaternion::Euler(0, 0, 0);
        engine::Tweens::LocalMoveTo(crateLid->transform(), {0.9f, 1.6f, 0}, boxOpenAnimationSeconds)
            .SetTarget(&crateLid->transform());
    }
}

void RevealStrategyBase::CloseCrate()
{
    // The tween is killed before the crate is hidden, so an opening cut short does not go on
    // moving the lid and cannot compete with the tween of the next opening.
    if (crateLid)
        engine::Tweens::Kill(&crateLid->transform());
    if (crate)
        crate->SetActive(false);
}

// The common last step of the three Run coroutines, reached after success and after a caught
// exception. On success the crate is already closed and the camera off, and repeating that does no
// harm; after an exception this is where both happen.
void RevealStrategyBase::EndOfReveal()
{
    CloseCrate();
    ToggleUnboxCamera(false);
    // Cleared before FinishReveal, because that raises OnRevealFinished and a listener may start
    // the next reveal from inside it.
    running_ = false;
    if (auto* controller = CollectableRevealController::Instance())
        controller->FinishReveal();
}

// Hands the grants to the recording callback and returns whether the box was stored. The strategy
// does not run the grants itself: when they run is up to the callback. False also comes back when
// no callback was set or it was already used.
engine::Task<bool> RevealStrategyBase::RunRevealEnd(std::function<void()> grants)
{
    // The callback is moved into a local and the member cleared, so one reveal can record its box
    // once at most. The local lives in this coroutine's frame, which keeps the callback and its
    // captures alive until the awaited task is done, even if the member is set again meanwhile.
    auto end = std::move(onRevealEnd);
    onRevealEnd = nullptr;
    if (!end)
        co_return false;
    const bool stored = co_await end(std::move(grants));
    co_return stored;
}

// ---- FossilRevealStrategy ----

std::vector<std::shared_ptr<FossilData>> FossilRevealStrategy::SortFossils(const std::vector<std::shared_ptr<FossilData>>& fossils,
                                                                           bool raiseQuestEvents)
{
    // Builds the order new, better, repeated, with index counting the new fossils placed so far.
    // For R1, N1, B1, N2, B2 the list grows to N1 R1, then N1 B1 R1, then N2 N1 B1 R1 with index
    // 2, and ends as N2 N1 B2 B1 R1. New and better fossils therefore come out in reverse order of
    // the box, while repeated ones keep theirs.
    std::vector<std::shared_ptr<FossilData>> sorted;
    size_t index = 0;
    for (const auto& fossil : fossils)
    {
        switch (StatusOf(*fossil))
        {
        case Status::NEW_DINO:
        case Status::NEW_FOSSIL:
            // The events are raised while sorting, before a popup is shown. A caller that only
            // wants the order passes false, otherwise the quests would count the same box again.
            if (raiseQuestEvents)
                RaiseQuest(NewFossilQuestEvent);
            sorted.insert(sorted.begin(), fossil);
            ++index;
            break;
        case Status::BETTER_FOSSIL:
            // Index is the position just behind the last new fossil, so a better one goes in front
            // of the earlier better ones and of the repeated ones.
            sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(index), fossil);
            break;
        case Status::REPEATED_FOSSIL:
            if (raiseQuestEvents)
                RaiseQuest(RepeatedFossilQuestEvent);
            sorted.push_back(fossil);
            break;
        case Status::ERROR:
            break;
        }
    }
    return sorted;
}

// DNA for one repeated fossil, from its rarity. It is 0 when the research service is absent,
// research is not enabled or the dinosaur already has its maximum. Nothing is granted here: Run
// adds the values up and ExitReveal pays the sum.
int FossilRevealStrategy::GetRepeatedDinoDnaToGive(const FossilData& fossil)
{
    auto research = GameServices::GetService<Research::DnaResearchService>();
    if (!research || research->HasMaxDna(fossil.DinosaurId()) || !research->IsDnaResearchEnabled())
        return 0;
    return research->GetDnaValue(fossil.Rarity(), false);
}

void FossilRevealStrategy::RevealCollectables(std::shared_ptr<Lab::LabBoxBase> labBox)
{
    auto box = std::dynamic_pointer_cast<Lab::LabBoxFossil>(labBox);
    if (!box)
        return;
    // Run is started and not awaited, so this returns while the reveal is still going on. Its end
    // is announced by the controller's OnRevealFinished, and Run catches its own exceptions
    // because no caller is waiting to receive them.
    Run(std::move(box)).Forget();
}

void FossilRevealStrategy::OnDestroy()
{
    ReleaseFossilModel();
}

// The pointer is cleared as well as the object destroyed, so calling this again, as OnDestroy may
// after a finished reveal, does nothing.
void FossilRevealStrategy::ReleaseFossilModel()
{
    if (currentSpawnedFossil)
        GameObject::Destroy(currentSpawnedFossil);
    currentSpawnedFossil = nullptr;
}

// Replaces the model shown over the crate with the given fossil's bone, so at most one model
// exists at a time. It works without a dinosaur config too, with a plain bone and a default
// material.
void FossilRevealStrategy::SetupFossilModel(const FossilData& fossil)
{
    ReleaseFossilModel();
    // Without a spawn point the model hangs under the strategy's own object.
    GameObject* spawn = boxFossilSpawn ? boxFossilSpawn : &gameObject();
    const std::string bone = fossil.Fossil().value_or(std::string());
    const engine::BoneLayout* layout = nullptr;
    // Two separate questions: whether the config lists the bone, and whether there is a layout to
    // build its mesh from. A bone missing from the config is logged as an error, and a listed bone
    // without a layout as a warning. Neither stops the reveal.
    bool configured = false;
    if (dinoConfig)
    {
        for (const auto& config : dinoConfig->fossilConfigs)
            if (config.Name() == bone)
            {
                configured = true;
                break;
            }
        layout = dinoConfig->LayoutOf(bone);
    }
    if (!configured)
        engine::Log::Error("Could not find '" + bone + "' fossil at '" + (dinoConfig ? dinoConfig->dinossaurName : std::string()) +
                               "' config",
                           Channel);
    else if (!layout)
        engine::Log::Warning("[Lab] No model for the bone '" + bone + "'; the reveal shows a plain bone", Channel);
    // The bone's own mesh from the skeleton layout, or a plain bone: the reveal never waits for a model.
    auto mesh = layout ? engine::BoneMesh(*layout) : engine::ShapeMesh("bone", {0.2f, 1, 0.2f}, bone.empty() ? "Bone" : bone);
    GameObject* model = GameObject::Create("FossilModel", spawn);
    model->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    auto* renderer = model->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(dinoConfig ? dinoConfig->MaterialOf(fossil.Rarity())
                                           : engine::Material::Create("Fossil", {0.86f, 0.80f, 0.66f, 1}));
    // Shown upright at world scale 1, its centre a little below the spawn point.
    model->transform().localRotation = engine::Quaternion::Euler(-90, 0, 0);
    model->transform().localPosition = {0, -0.2f, 0};
    // One full turn about the local z axis in six seconds, starting from the upright pose set
    // above. The x angle of -90 is repeated in the target so the bone stays upright while it
    // turns.
    engine::Tweens::LocalRotateTo(model->transform(), {-90, 0, 360}, 6).SetTarget(&model->transform());
    currentSpawnedFossil = model;
}

// The box is taken by value, so the coroutine's frame owns a reference for all the waits below.
// Values that describe the state before the box is recorded, wasDinoComplete and isNewDino, are
// read early and used again by the steps after the recording.
engine::Task<void> FossilRevealStrategy::Run(std::shared_ptr<Lab::LabBoxFossil> box)
{
    running_ = true;
    try
    {
        auto manager = Manager();
        dinoConfig = manager ? manager->FindDino(box->DinoId()) : nullptr;
        // The component is reused for each fossil box, so the lists and sums of the previous
        // reveal have to go, or its rewards would be paid again.
        newFossils.clear();
        betterFossils.clear();
        sortedFossils.clear();
        accumulatedDna = 0;
        accumulatedResearch = 0;
        if (unboxAnimation)
            unboxAnimation->ToggleVfxs(false);
        // Remembered now so that SaveRewardsToDino can tell a dinosaur completed by this box from
        // one that was complete before, and pay the completion reward for the first case only.
        wasDinoComplete = manager && manager->IsDinossaurComplete(box->DinoId());

        // The crate opens.
        ToggleUnboxCamera(true);
        if (auto* bar = Bar())
            bar->SetVisible(false);
        OpenCrate();
        co_await engine::WaitForSeconds(boxOpenAnimationSeconds);

        auto inventory = manager ? manager->Inventory() : nullptr;
        // With no manager or no inventory the dinosaur counts as new. The answer also decides the
        // reveal reward in SaveRewardsToDino and the screen chosen in NavigateBack.
        isNewDino = !(inventory && inventory->HasDinoUnlocked(box->DinoId()));
        if (isNewDino && newDinoPopupAnimation)
            co_await newDinoPopupAnimation->SetupDinoDataAndStart(dinoConfig);

        // One popup per fossil.
        sortedFossils = SortFossils(box->Fossils(), true);
        const int count = static_cast<int>(sortedFossils.size());
        for (int i = 0; i < count; ++i)
        {
            // A copy of the shared pointer, so the fossil stays alive across the waits in this
            // pass even if the member list changes.
            const auto fossil = sortedFossils[static_cast<size_t>(i)];
            SetupFossilModel(*fossil);
            // The lists and sums below are filled together with the popups. With no popup
            // component they stay empty, and the placement screen is skipped.
            if (!unboxAnimation)
                continue;
            // The second argument is how many fossils are still to come: for three fossils it is
            // 2, 1 and 0.
            unboxAnimation->SetupData(fossil, count - i - 1, box->OriginalExpeditionId());
            switch (StatusOf(*fossil))
            {
            case Status::NEW_DINO:
            case Status::NEW_FOSSIL:
                newFossils.push_back(fossil);
                co_await unboxAnimation->PlayOpenAnimation(false);
                break;
            case Status::BETTER_FOSSIL:
                betterFossils.push_back(fossil);
                co_await unboxAnimation->PlayOpenAnimation(true);
                break;
            case Status::REPEATED_FOSSIL:
            {
                const int mc = dinoConfig ? dinoConfig->RepeatedFossilMuseumCurrencyReward() : 0;
                const int dna = GetRepeatedDinoDnaToGive(*fossil);
                // The popup gets the sum before this fossil and the amount it adds. Two repeated
                // fossils worth 10 and 15 DNA give the pairs (0, 10) and (10, 15), and the sum of
                // 25 is paid in one AddDna call in ExitReveal.
                co_await unboxAnimation->PlayRepeatedFossilOpenAnimation(accumulatedDna, dna, mc);
                accumulatedDna += dna;
                // A negative reward from the config counts as 0, so it cannot lower what the other
                // repeated fossils earned.
                accumulatedResearch += std::max(0, mc);
                break;
            }
            case Status::ERROR:
                break;
            }
        }
        ReleaseFossilModel();
        if (unboxAnimation)
            unboxAnimation->gameObject().SetActive(false);

        // The placement screen for new and better fossils; the player closes it.
        ToggleUnboxCamera(false);
        // A box with nothing but repeated fossils has nothing to place on the skeleton, so it goes
        // straight on to ExitReveal.
        if ((!newFossils.empty() || !betterFossils.empty()) && fossilRevealPanel)
        {
            engine::CompletionSource<void> closed;
            // Subscribed before the panel is shown, so a close that comes while the fossils are
            // still being animated completes the source and the wait below ends at once. The
            // subscription is a local of this block and has to live until that wait is over.
            // TrySetResult lets a second close pass without effect.
            engine::Subscription closing =
                fossilRevealPanel->onFossilRevealClosed.Subscribe([closed]() mutable { closed.TrySetResult(); });
            fossilRevealPanel->gameObject().SetActive(true);
            co_await fossilRevealPanel->AnimateFossilsOnSkeleton(box, newFossils, betterFossils);
            // The blocker has to come down before the wait, because the wait ends with the player
            // closing the panel.
            CollectableRevealController::DeactivateScreenBlocker();
            co_await closed.GetTask();
        }
        else
            CollectableRevealController::DeactivateScreenBlocker();
        co_await ExitReveal(box);
    }
    catch (const std::exception& error)
    {
        engine::Log::Exception(std::string("[Lab] The fossil reveal stopped: ") + error.what() +
                                   "; the box stays in the lab unless it was stored",
                               Channel);
        // C++ does not allow co_await inside a catch block, so the clean-up here consists of plain
        // calls. The crate, the camera and the locks are left to EndOfReveal, which runs after the
        // block.
        ReleaseFossilModel();
        if (unboxAnimation)
            unboxAnimation->gameObject().SetActive(false);
        if (fossilRevealPanel)
            fossilRevealPanel->gameObject().SetActive(false);
        ToggleScreen(Widgets::PanelType::LAB);
    }
    EndOfReveal();
}

// One event for each fossil in the box, taken from the box itself and not from the sorted list.
// ExitReveal calls it before the box is recorded, so the manager passed along is still in its
// earlier state.
void FossilRevealStrategy::SendFossilsAnalyzedEvents(const Lab::LabBoxFossil& box)
{
    auto manager = Manager();
    const int mc = dinoConfig ? dinoConfig->RepeatedFossilMuseumCurrencyReward() : 0;
    for (const auto& fossil : box.Fossils())
        Catalogue::FossilAnalytics::SendAnalyzedAnalyticsEvents(*fossil, mc, box.OriginalExpeditionId(),
                                                                box.AnalysisDurationInSeconds(), manager.get());
}

// Adds up the experience and hard currency this box earned for its dinosaur. With two new fossils
// at 10 experience each and a reveal reward of 50, xp is 70, and a completion reward comes on top.
// Better and repeated fossils add no experience of their own. It runs as part of the grants and
// reads the lists Run filled.
void FossilRevealStrategy::SaveRewardsToDino(const Lab::LabBoxFossil& box)
{
    if (!dinoConfig)
        return;
    auto manager = Manager();
    int xp = static_cast<int>(newFossils.size()) * dinoConfig->expPerFossil();
    int hard = 0;
    if (isNewDino)
    {
        const auto reward = dinoConfig->RevealReward();
        xp += reward.exp;
        hard += reward.hardCurrency;
    }
    const bool completeNow = manager && manager->IsDinossaurComplete(box.DinoId());
    // True for the one box that completes the dinosaur: complete now, but not when the reveal
    // began. Testing only the current state would pay the completion reward again for later boxes.
    if (completeNow && !wasDinoComplete)
    {
        if (auto analytics = GameServices::GetService<QuillGames::IAnalytics>())
            analytics->SendEvent("dino_complete",
                                 {QuillGames::AnalyticsParameter("dino_name", static_cast<int>(dinoConfig->id)),
                                  QuillGames::AnalyticsParameter(
                                      "quality_star_completed",
                                      std::string(Inventory::ToString(manager->GetDinossaurRarity(box.DinoId()))))});
        const auto reward = dinoConfig->CompletionReward();
        xp += reward.exp;
        hard += reward.hardCurrency;
    }
    if (auto store = GameServices::GetService<IMuseumObjectRewardStore>())
    {
        store->AddRewardToObject(dinoConfig->dinossaurName, CreditsNames::HC, RewardPlacement, hard);
        store->AddRewardToObject(dinoConfig->dinossaurName, ProgressionTrack::ExperienceManager::EXPERIENCE_ID, RewardPlacement, xp);
        // The return separates the two ways of paying. Falling through would grant at once what
        // the museum object already holds for collection.
        return;
    }
    // No museum object to hold them yet: granted at once.
    if (hard > 0)
        if (auto credits = GameServices::GetService<CreditsService>())
            credits->AddCredits(CreditsNames::HC, hard, RewardPlacement);
    if (xp > 0)
        if (auto* experience = ProgressionTrack::ExperienceManager::Instance())
            experience->AddXp(xp);
}

// Leaves the popups, has the box recorded and then changes the screen. When recording fails it
// logs a warning and still navigates, so the player is not left in the reveal room.
engine::Task<void> FossilRevealStrategy::ExitReveal(std::shared_ptr<Lab::LabBoxFossil> box)
{
    SendFossilsAnalyzedEvents(*box);
    if (fossilRevealPanel)
        fossilRevealPanel->gameObject().SetActive(false);
    CloseCrate();
    if (auto* bar = Bar())
        bar->SetVisible(true);
    // The DNA, the repeated fossils' "RESEARCH" and the dinosaur's rewards follow the box's stored reveal.
    engine::Handle<FossilRevealStrategy> self(this);
    std::shared_ptr<Lab::LabBoxFossil> recorded = box;
    // The grants may run after this component is gone, so they reach it through a handle and do
    // nothing if it no longer exists. The box is captured as a shared pointer for the same reason.
    std::function<void()> grants = [self, recorded]
        {
            auto* strategy = self.Get();
            if (!strategy)
                return;
            if (strategy->accumulatedDna > 0 && strategy->dinoConfig)
                if (auto research = GameServices::GetService<Research::DnaResearchService>())
                    research->AddDna(strategy->dinoConfig->id, strategy->accumulatedDna);
            // The repeated fossils are paid as one sum: three at 20 each make a single AddCredits
            // call of 60.
            if (strategy->accumulatedResearch > 0)
                if (auto credits = GameServices::GetService<CreditsService>())
                    credits->AddCredits(CreditsNames::MC, strategy->accumulatedResearch, RepeatedFossilPlacement);
            strategy->SaveRewardsToDino(*recorded);
        };
    const bool stored = co_await RunRevealEnd(std::move(grants));
    if (!stored)
        engine::Log::Warning("[Lab] The fossil box " + std::to_string(box->Id()) + " was not stored; it stays in the lab",
                             Channel);
    co_await NavigateBack();
}

// Three outcomes: a known dinosaur after the first onboarding returns to the lab, a known one
// during it goes to the museum, and a new one goes to the museum and is then offered for
// placement.
engine::Task<void> FossilRevealStrategy::NavigateBack()
{
    if (!isNewDino && HasFinishedInitialGuidedOnboarding())
    {
        ToggleScreen(Widgets::PanelType::LAB);
        co_return;
    }
    // The museum is opened before the placement is asked for, so that placing happens on the
    // museum screen.
    ToggleScreen(Widgets::PanelType::MUSEUM);
    if (isNewDino && dinoConfig)
        if (auto placement = GameServices::GetService<IMuseumLabPlacement>())
            co_await placement->TryAddNewFossilFromLab(dinoConfig->dinossaurName);
}

// ---- AmberRevealStrategy ----

void AmberRevealStrategy::RevealCollectables(std::shared_ptr<Lab::LabBoxBase> labBox)
{
    auto box = std::dynamic_pointer_cast<Lab::LabBoxAmber>(labBox);
    if (!box)
        return;
    Run(std::move(box)).Forget();
}

// Shows each reward of an amber box in turn and applies them all together at the end. The list is
// fetched once, so the rewards shown and the rewards applied are the same objects.
engine::Task<void> AmberRevealStrategy::Run(std::shared_ptr<Lab::LabBoxAmber> box)
{
    running_ = true;
    try
    {
        accumulatedDna = 0;
        rewards.clear();
        if (auto amber = GameServices::GetService<AmberSystem::AmberService>())
            rewards = amber->GetRewardsForAmber(*box);
        else
            engine::Log::Warning("[Lab] No amber service: the amber box is revealed without rewards", Channel);
        ToggleUnboxCamera(true);
        if (amberBoxPopupAnimations)
            amberBoxPopupAnimations->gameObject().SetActive(false);
        if (auto* bar = Bar())
            bar->SetVisible(false);
        OpenCrate();
        co_await engine::WaitForSeconds(boxOpenAnimationSeconds);

        auto manager = Manager();
        auto config = manager ? manager->FindDino(box->DinoId()) : nullptr;
        for (const auto& reward : rewards)
        {
            // Without the popups the loop ends at once. The list itself is untouched, so the
            // rewards are still handed to the grants below.
            if (!amberBoxPopupAnimations)
                break;
            switch (reward->Kind())
            {
            case AmberSystem::AmberRewardKind::COSMETIC_PARTS:
                if (!reward->ReplacedPartsWithOtherReward())
                    co_await amberBoxPopupAnimations->SetupForCosmeticPartsReward(
                        config, std::static_pointer_cast<AmberSystem::AmberRewardCosmeticParts>(reward));
                else
                {
                    CollectableRevealController::DeactivateScreenBlocker(); // the modal waits for the player
                    co_await amberBoxPopupAnimations->SetupForRepeatedReward(config, reward, box->OriginalExpeditionId(),
                                                                             accumulatedDna);
                    // Raised again once the modal is done, so taps do not get through while the
                    // remaining rewards play.
                    if (auto* blocker = ScreenBlockerManager::Instance())
                        blocker->ActivateScreenBlocker(nullptr, nullptr);
                }
                break;
            case AmberSystem::AmberRewardKind::DNA:
            {
                auto dna = std::static_pointer_cast<AmberSystem::AmberRewardDna>(reward);
                if (reward->ReplacedPartsWithOtherReward())
                {
                    CollectableRevealController::DeactivateScreenBlocker();
                    co_await amberBoxPopupAnimations->SetupForRepeatedReward(config, reward, box->OriginalExpeditionId(),
                                                                             accumulatedDna);
                    if (auto* blocker = ScreenBlockerManager::Instance())
                        blocker->ActivateScreenBlocker(nullptr, nullptr);
                }
                else
                {
                    co_await amberBoxPopupAnimations->SetupForDnaReward(config, dna, accumulatedDna);
                    // This sum is for display. DNA rewards of 5 and 8 are shown with 0 and then 5
                    // already collected, while the DNA itself comes from each reward's
                    // ApplyReward. A replaced DNA reward takes the other branch and is not added.
                    accumulatedDna += dna->Amount();
                }
                break;
            }
            case AmberSystem::AmberRewardKind::CURRENCY:
                co_await amberBoxPopupAnimations->SetupForRepeatedReward(config, reward, box->OriginalExpeditionId(),
                                                                         accumulatedDna);
                break;
            }
        }
        if (amberBoxPopupAnimations)
            amberBoxPopupAnimations->gameObject().SetActive(false);
        CloseCrate();
        if (auto* bar = Bar())
            bar->SetVisible(true);
        ToggleUnboxCamera(false);
        // Once the box's reveal is stored, its analysed event is sent and the rewards shown are applied in their
        // order.
        const auto shown = rewards;
        // The lambda owns its copy of the list and a reference to the box, and does not use the
        // strategy, so it works even if the strategy is destroyed or its list is cleared first.
        std::function<void()> grants = [shown, box]
        {
            box->SendAnalyzedAnalyticsEvents(shown);
            for (const auto& reward : shown)
                reward->ApplyReward();
        };
        const bool stored = co_await RunRevealEnd(std::move(grants));
        if (!stored)
            engine::Log::Warning("[Lab] The amber box " + std::to_string(box->Id()) + " was not stored; it stays in the lab",
                                 Channel);
        ToggleScreen(Widgets::PanelType::LAB);
    }
    catch (const std::exception& error)
    {
        engine::Log::Exception(std::string("[Lab] The amber reveal stopped: ") + error.what(), Channel);
        if (amberBoxPopupAnimations)
            amberBoxPopupAnimations->gameObject().SetActive(false);
        ToggleScreen(Widgets::PanelType::LAB);
    }
    EndOfReveal();
}

// ---- CollectionItemRevealStrategy ----

void CollectionItemRevealStrategy::RevealCollectables(std::shared_ptr<Lab::LabBoxBase> labBox)
{
    auto box = std::dynamic_pointer_cast<Lab::LabBoxCollectionItem>(labBox);
    if (!box)
        return;
    Run(std::move(box)).Forget();
}

// Shows the single item of the box and works out what a repeated one pays. A missing item or
// collection service costs the popup and the reward, but the box still goes on to be recorded.
engine::Task<void> CollectionItemRevealStrategy::Run(std::shared_ptr<Lab::LabBoxCollectionItem> box)
{
    running_ = true;
    try
    {
        ToggleUnboxCamera(true);
        if (auto* bar = Bar())
            bar->SetVisible(false);
        if (unboxAnimation)
            unboxAnimation->DeactivateVfxs();
        OpenCrate();
        co_await engine::WaitForSeconds(boxOpenAnimationSeconds);
        auto item = box->Collectable();
        auto collections = GameServices::GetService<Collection::CollectionService>();
        bool isNew = true;
        int rewarded = 0;
        if (item && collections)
        {
            // Asked before the box is recorded, while the collection does not yet count this item.
            // The popup, the event and the reward all use this one answer.
            isNew = collections->IsNew(item->CollectionId(), item->ItemId());
            if (unboxAnimation)
            {
                if (isNew)
                    co_await unboxAnimation->PlayOpenAnimation(item);
                else
                    co_await unboxAnimation->PlayRepeatedItemOpenAnimation(item);
            }
            // A new item earns no currency, so its event reports 0 and the grants below do
            // nothing.
            rewarded = isNew ? 0 : collections->RepeatedObjectReward().Amount;
            Collections::CollectionAnalytics::SendCollectionItemRevealedEvent(item->ItemId(), item->CollectionId(),
                                                                             rewarded, !isNew);
        }
        else
            engine::Log::Error("[Lab] The collection item box " + std::to_string(box->Id()) +
                                   " has no item or there is no collection service; it is revealed without its popup",
                               Channel);
        ToggleUnboxCamera(false);
        CloseCrate();
        if (unboxAnimation)
            unboxAnimation->gameObject().SetActive(false);
        CollectableRevealController::DeactivateScreenBlocker();
        // A repeated item's "RESEARCH" follows the box's stored reveal.
        const std::string currency = collections ? collections->RepeatedObjectReward().CreditId : std::string();
        // Captures plain values and not the service or the strategy, so the amount granted is the
        // one reported in the event above. A reward without a credit name is paid in MC.
        std::function<void()> grants = [rewarded, currency]
        {
            if (rewarded > 0)
                if (auto credits = GameServices::GetService<CreditsService>())
                    credits->AddCredits(currency.empty() ? std::string(CreditsNames::MC) : currency, rewarded,
                                        RepeatedItemPlacement);
        };
        const bool stored = co_await RunRevealEnd(std::move(grants));
        if (!stored)
            engine::Log::Warning("[Lab] The collection item box " + std::to_string(box->Id()) +
                                     " was not stored; it stays in the lab",
                                 Channel);
        ToggleScreen(Widgets::PanelType::LAB);
    }
    catch (const std::exception& error)
    {
        engine::Log::Exception(std::string("[Lab] The collection item reveal stopped: ") + error.what(), Channel);
        if (unboxAnimation)
            unboxAnimation->gameObject().SetActive(false);
        ToggleScreen(Widgets::PanelType::LAB);
    }
    EndOfReveal();
}

// ---- CollectableRevealController ----

void CollectableRevealController::ActivateCamera()
{
    if (boxCamera)
        boxCamera->SetEnabled(true);
}

void CollectableRevealController::DeactivateScreenBlocker()
{
    if (auto* blocker = ScreenBlockerManager::Instance())
        blocker->DeactivateScreenBlocker();
}

// Returns true when a reveal was started, not when the box was stored. It returns false, with
// nothing locked, for a null box, for a reveal already under way and for a kind with no strategy.
bool CollectableRevealController::StartAnimation(std::shared_ptr<Lab::LabBoxBase> box, RevealRecord onRevealEndCallback)
{
    if (!box || revealing_)
        return false;
    ICollectableRevealStrategy* strategy = nullptr;
    switch (box->Kind())
    {
    case Lab::LabBoxKind::Fossil:
        strategy = fossilRevealStrategy;
        break;
    case Lab::LabBoxKind::Amber:
        strategy = amberRevealStrategy;
        break;
    case Lab::LabBoxKind::CollectionItem:
        strategy = collectionItemRevealStrategy;
        break;
    }
    if (!strategy)
    {
        engine::Log::Error("[Lab] No reveal for this kind of box; it stays in the lab", Channel);
        return false;
    }
    // The state, the locks and the callback are all set before RevealCollectables, because a
    // coroutine can run its first part inside that call and would otherwise meet a controller that
    // is not ready.
    revealing_ = true;
    ActivateCamera();
    SetHomeExitLock(true);
    // The home exit opens again before the lab records the box.
    RevealRecord end = [callback = std::move(onRevealEndCallback)](std::function<void()> grants) -> engine::Task<bool>
    {
        SetHomeExitLock(false);
        // Without a callback the box cannot be recorded. The strategy then receives false, logs it
        // and goes on to its normal end.
        if (!callback)
            return engine::Task<bool>::FromResult(false);
        return callback(std::move(grants));
    };
    if (auto* blocker = ScreenBlockerManager::Instance())
        blocker->ActivateScreenBlocker(nullptr, nullptr);
    strategy->ListenToRevealEnd(std::move(end));
    strategy->RevealCollectables(std::move(box));
    return true;
}

void CollectableRevealController::FinishReveal()
{
    // Released whatever happened on the way, so the lab never stays locked.
    SetHomeExitLock(false);
    DeactivateScreenBlocker();
    if (boxCamera)
        boxCamera->SetEnabled(false);
    // Cleared before the event, so a listener can start the next box from its handler without
    // being refused by StartAnimation.
    revealing_ = false;
    OnRevealFinished.Invoke();
}

void CollectableRevealController::OnDestroy()
{
    // With no reveal running the lock and the blocker may belong to someone else, so they are left
    // alone. OnRevealFinished is not raised here, since the reveal did not finish.
    if (!revealing_)
        return;
    revealing_ = false;
    SetHomeExitLock(false);
    DeactivateScreenBlocker();
}

// ---- the room ----

CollectableRevealController* BuildRevealRoom(GameObject& sceneRoot, GameObject& canvas)
{
    using engine::Color;
    using engine::Vector3;
    // Far from the museum's floor, so neither camera sees the other's world.
    GameObject* room = GameObject::Create("RevealRoom", &sceneRoot);
    // Everything below that has the room as its parent is placed relative to this point.
    room->transform().localPosition = {500, 0, 500};
    GameObject* light = GameObject::Create("Light", room);
    light->transform().localRotation = engine::Quaternion::Euler(50, -30, 0);
    light->AddComponent<engine::Light>()->intensity = 0.9f;

    GameObject* cameraObject = GameObject::Create("BoxCamera", room);
    cameraObject->transform().localPosition = {0, 1.6f, -3.6f};
    cameraObject->transform().localRotation = engine::Quaternion::Euler(14, 0, 0);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->depth = 10; // over the museum's camera
    camera->backgroundColor = {0.10f, 0.13f, 0.12f, 1};
    // The cameras start disabled. The strategies and the controller share this one and switch it
    // on for the length of the crate scene.
    camera->SetEnabled(false);

    const auto wood = engine::Material::Create("CrateWood", {0.55f, 0.38f, 0.22f, 1});
    const auto floorMaterial = engine::Material::Create("LabFloor", {0.30f, 0.33f, 0.31f, 1});
    GameObject* floor = engine::CreatePrimitive(engine::PrimitiveType::Plane, "Floor", room, floorMaterial);
    floor->transform().localScale = {1, 1, 1};
    // Builds one hidden crate and gives its lid back through the reference. The three crates stand
    // on the same spot, which works because each strategy shows its own and hides it again. The
    // body is 0.9 high with its centre at 0.45, so it rests on the floor at 0.
    auto crateFor = [&](const char* name, Color colour, GameObject*& lid)
    {
        GameObject* crate = GameObject::Create(name, room);
        GameObject* body = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Body", crate, wood);
        body->transform().localScale = {1.2f, 0.9f, 0.9f};
        body->transform().localPosition = {0, 0.45f, 0};
        GameObject* band = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Band", crate,
                                                   engine::Material::Create(std::string(name) + "Band", colour));
        // A little wider and deeper than the body, 1.25 to 1.2 and 0.95 to 0.9, so the coloured
        // band stands out by 0.025 on each side and is not hidden inside the wood.
        band->transform().localScale = {1.25f, 0.18f, 0.95f};
        band->transform().localPosition = {0, 0.55f, 0};
        lid = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Lid", crate, wood);
        lid->transform().localScale = {1.3f, 0.12f, 1.0f};
        lid->transform().localPosition = {0, 0.95f, 0};
        crate->SetActive(false);
        return crate;
    };

    auto* controllerObject = GameObject::Create("CollectableRevealController", room);
    auto* controller = controllerObject->AddComponent<CollectableRevealController>();
    controller->boxCamera = camera;

    // The popups over the room, and the placement screen with its own corner of the room.
    auto* revealCanvas = engine::ui::UiBuilder::CreateRect(canvas, "RevealCanvas", {1080, 1920});
    revealCanvas->Stretch();
    const RevealPopups popups = BuildRevealPopups(revealCanvas->gameObject());

    GameObject* fossilObject = GameObject::Create("FossilRevealStrategy", room);
    auto* fossil = fossilObject->AddComponent<FossilRevealStrategy>();
    GameObject* lid = nullptr;
    fossil->crate = crateFor("FossilCrate", {0.62f, 0.45f, 0.28f, 1}, lid);
    // The same lid variable serves all three crates, so it has to be copied right after its own
    // crateFor call, before the next one overwrites it.
    fossil->crateLid = lid;
    fossil->boxCamera = camera;
    fossil->unboxAnimation = popups.fossil;
    fossil->newDinoPopupAnimation = popups.discovery;
    GameObject* spawn = GameObject::Create("BoxFossilSpawn", room);
    spawn->transform().localPosition = {0, 1.5f, 0};
    fossil->boxFossilSpawn = spawn;

    // The placement screen: a skeleton stand beside the crates and its summary card.
    {
        using namespace PopupLook;
        using engine::ui::UiBuilder;
        GameObject* stand = GameObject::Create("FossilRevealRoom", room);
        stand->transform().localPosition = {0, 0, 8};
        stand->SetActive(false);
        GameObject* pedestal = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Pedestal", stand,
                                                       engine::Material::Create("Pedestal", {0.76f, 0.72f, 0.64f, 1}));
        pedestal->transform().localScale = {4, 0.3f, 2.4f};
        pedestal->transform().localPosition = {0, 0.15f, 0};
        GameObject* skeletonSpawn = GameObject::Create("SkeletonSpawn", stand);
        // The pedestal is 0.3 high with its centre at 0.15, so its top is at 0.3, and the skeleton
        // starts exactly there.
        skeletonSpawn->transform().localPosition = {0, 0.3f, 0};
        GameObject* roomCameraObject = GameObject::Create("RoomCamera", room);
        roomCameraObject->transform().localPosition = {0, 2.2f, -6};
        roomCameraObject->transform().localRotation = engine::Quaternion::Euler(8, 0, 0);
        auto* roomCamera = roomCameraObject->AddComponent<engine::Camera>();
        // One above the crate camera's depth of 10, so the placement view is drawn over it should
        // both be enabled.
        roomCamera->depth = 11;
        roomCamera->backgroundColor = {0.12f, 0.14f, 0.16f, 1};
        roomCamera->SetEnabled(false);

        GameObject* panelObject = &UiBuilder::CreateRect(revealCanvas->gameObject(), "FossilRevealPanel", {1080, 1920})->gameObject();
        panelObject->SetActive(false);
        // As large as the panel and almost transparent, so a tap nearly anywhere skips the
        // animation.
        auto* skip = CreateButton(*panelObject, "SkipButton", "", {0, 0, 0, 0.01f}, nullptr, {1080, 1920}, {0, 0});
        auto* panel = panelObject->AddComponent<FossilRevealPanel>();
        // The click handler holds a handle instead of the raw pointer, so a click after the panel
        // is destroyed does nothing. The add button below does the same with its group.
        engine::Handle<FossilRevealPanel> handle(panel);
        skip->onClick.AddListener([handle] { if (auto* p = handle.Get()) p->SkipAnimation(); });
        LocalizedLabel(skip->gameObject(), "Hint", QuillGames::TolmarLocalization::TextKey("RevealSkipLocaleKey"), 36,
                       {900, 60}, {0, -860}, Paper);
        panel->skipPanel = &skip->gameObject();
        panel->roomCamera = roomCamera;
        panel->revealScenario = stand;
        panel->skeletonSpawnPoint = skeletonSpawn;

        auto* summary = UiBuilder::CreateRect(*panelObject, "RevealPanel", {1080, 1920});
        summary->gameObject().SetActive(false);
        panel->revealPanel = &summary->gameObject();
        auto* card = UiBuilder::CreateImage(summary->gameObject(), "NewFossilRevealPopupGroup", {900, 900}, Paper, nullptr,
                                            {0, -420});
        auto* group = card->gameObject().AddComponent<NewFossilRevealPopupGroup>();
        group->headerText = CreateLabel(card->gameObject(), "Header", "", 52, {840, 80}, {0, 380});
        group->newTag = &LocalizedLabel(card->gameObject(), "NewTag", QuillGames::TolmarLocalization::TextKey("RevealNewTagLocaleKey"),
                                        36, {200, 60}, {-330, 380}, Clay)->gameObject();
        group->completedTag = &LocalizedLabel(card->gameObject(), "CompletedTag",
                                              QuillGames::TolmarLocalization::TextKey("RevealCompletedTagLocaleKey"), 36,
                                              {260, 60}, {310, 380}, Moss)->gameObject();
        // Three stars in a row, 90 apart and centred on the card: x is -90, 0 and 90.
        for (int i = 0; i < 3; ++i)
            group->dinosaurStars.push_back(&UiBuilder::CreateImage(card->gameObject(), "Star" + std::to_string(i), {70, 70},
                                                                   {1, 0.82f, 0.2f, 1}, nullptr,
                                                                   {static_cast<float>(i) * 90 - 90, 290})
                                                ->gameObject());
        auto* barBack = UiBuilder::CreateImage(card->gameObject(), "ProgressBar", {760, 40}, Ink, nullptr, {0, 190});
        group->fillImage = UiBuilder::CreateImage(barBack->gameObject(), "Fill", {760, 40}, Moss);
        // A filled image shows part of itself along one axis, so progress can be drawn without
        // changing the bar's size.
        group->fillImage->SetType(engine::ui::Image::Type::Filled);
        group->fillImage->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
        group->progressText = CreateLabel(card->gameObject(), "Progress", "", 40, {300, 60}, {0, 130});
        group->dietText = CreateLabel(card->gameObject(), "Diet", "", 34, {400, 60}, {-200, 50});
        group->periodText = CreateLabel(card->gameObject(), "Period", "", 34, {400, 60}, {200, 50});
        group->sizeText = CreateLabel(card->gameObject(), "Size", "", 34, {840, 60}, {0, -10});
        group->currentIncomeText = CreateLabel(card->gameObject(), "Income", "", 44, {400, 70}, {-120, -110});
        group->dinoIncomeNumberRollingAnimation =
            group->currentIncomeText->gameObject().AddComponent<Widgets::NumberRollingAnimation>();
        // The rolling animation sits on the income label's own object and writes into that label,
        // so it needs the reference before it is played.
        group->dinoIncomeNumberRollingAnimation->text = group->currentIncomeText;
        auto* added = UiBuilder::CreateRect(card->gameObject(), "AddedIncome", {300, 70}, {220, -110});
        group->addedIncomeGroup = &added->gameObject();
        group->addedIncomeText = CreateLabel(added->gameObject(), "Text", "", 44, {300, 70}, {0, 0}, Moss);
        engine::Handle<NewFossilRevealPopupGroup> groupHandle(group);
        auto* add = LocalizedButton(card->gameObject(), "AddButton", QuillGames::TolmarLocalization::TextKey("RevealAddToMuseumLocaleKey"),
                                    Moss, [groupHandle] { if (auto* g = groupHandle.Get()) g->OnAddButtonPressed(); },
                                    {480, 130}, {0, -330});
        group->addFossilButtonGroup = &add->gameObject();
        card->gameObject().SetActive(false);
        panel->newFossilGroup = group;
        fossil->fossilRevealPanel = panel;
    }

    GameObject* amberObject = GameObject::Create("AmberRevealStrategy", room);
    auto* amber = amberObject->AddComponent<AmberRevealStrategy>();
    amber->crate = crateFor("AmberCrate", {0.95f, 0.60f, 0.10f, 1}, lid);
    amber->crateLid = lid;
    amber->boxCamera = camera;
    amber->amberBoxPopupAnimations = popups.amber;

    GameObject* itemObject = GameObject::Create("CollectionItemRevealStrategy", room);
    auto* item = itemObject->AddComponent<CollectionItemRevealStrategy>();
    item->crate = crateFor("CollectionItemCrate", {0.40f, 0.55f, 0.62f, 1}, lid);
    item->crateLid = lid;
    item->boxCamera = camera;
    item->unboxAnimation = popups.collectionItem;

    // Set last, when each strategy has its crate, camera and popups. StartAnimation refuses a kind
    // whose pointer is still null.
    controller->fossilRevealStrategy = fossil;
    controller->amberRevealStrategy = amber;
    controller->collectionItemRevealStrategy = item;
    return controller;
}

} // namespace Cretavale::LabScreens
