/*
 * Plays the placement of a box's fossils on a dinosaur's skeleton and then shows a summary of
 * progress, stars and income. AnimateFossilsOnSkeleton stores the box and its fossils, builds the
 * skeleton and starts the camera flight; the end of the flight or a skip leads to RevealFossils,
 * which places the bones one by one and fills the popup. The popup's button calls back into
 * CloseFossilReveal, and the deactivation there ends in OnDisable, which resets the scene. The
 * flags flying_ and revealing_ carry the state between the coroutines and the button handlers.
 */
#include "lab-screens/FossilRevealPanel.h"

#include "ads/policy/AdsManager.h"
#include "collection/catalogue/DinossaurConfig.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/cosmetics/MuseumIncome.h"
#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/meshes/SkeletonModel.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Renderer.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "framework/GameServices.h"
#include "lab/LabBoxes.h"
#include "lab-screens/LabScreenTexts.h"
#include "screens/ScreenStateController.h"
#include "units/UnitSystemLocalization.h"
#include "widgets/navigation/Navigation.h"

#include <algorithm>
#include <set>

namespace Cretavale::LabScreens
{

using engine::GameObject;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "Lab";

std::shared_ptr<Catalogue::DinossaurFossilManager> Manager()
{
    return GameServices::GetService<Catalogue::DinossaurFossilManager>();
}

// A missing manager or inventory reads as nothing owned, so callers need no check of their own.
FossilList OwnedRevealed(int32_t dinoId)
{
    auto manager = Manager();
    if (!manager || !manager->Inventory())
        return {};
    return manager->Inventory()->GetOwnedFossils(false, true, dinoId);
}

} // namespace

// ---- NewFossilRevealPopupGroup ----

void NewFossilRevealPopupGroup::Init(std::shared_ptr<Lab::LabBoxFossil> box, std::shared_ptr<Catalogue::DinossaurConfig> config,
                                     std::function<void()> onClose)
{
    unboxedBox = std::move(box);
    dinoConfig = std::move(config);
    onCloseCallback = std::move(onClose);
    if (!unboxedBox || !dinoConfig)
        return;
    const FossilList owned = OwnedRevealed(dinoConfig->id);
    initialFossilRevealedCount = static_cast<int>(owned.size());
    // Judged from the inventory alone, before the box's fossils are counted in, so the tag marks a
    // dinosaur with nothing revealed until now.
    isNewDino = initialFossilRevealedCount == 0;
    const auto& fossils = unboxedBox->Fossils();
    SetText(headerText, fossils.empty() ? Localized(dinoConfig->nameString) : Localized(fossils.front()->NameLocaleKey()));
    if (newTag)
        newTag->SetActive(isNewDino);
    auto manager = Manager();
    const auto rarity = manager ? manager->GetDinossaurRarity(*dinoConfig, Catalogue::FossilList(fossils))
                                : Inventory::FossilRarity::NONE;
    const auto stars = Catalogue::DinossaurFossilManager::RarityToStars.find(rarity);
    // A rarity without an entry in the table lights no star. With 3 stars for the rarity, indexes
    // 0, 1 and 2 are on and the rest off.
    const int lit = stars == Catalogue::DinossaurFossilManager::RarityToStars.end() ? 0 : stars->second;
    for (size_t i = 0; i < dinosaurStars.size(); ++i)
        if (dinosaurStars[i])
            dinosaurStars[i]->SetActive(static_cast<int>(i) < lit);
    SetText(dietText, Localized(dinoConfig->GetDinossaurDietLocalizationKey()));
    SetText(periodText, Localized(dinoConfig->dinopediaInformation.period));
    SetText(sizeText, UnitSystem::UnitSystemLocalization::ConvertUnits(dinoConfig->dinopediaInformation.weight) + "  " +
                          UnitSystem::UnitSystemLocalization::ConvertUnits(dinoConfig->dinopediaInformation.length));

    // Progress: the distinct bones owned with the box's counted in.
    std::set<std::string> bones;
    // A set is used because a box may bring a bone that is already owned, or the same bone twice;
    // each name counts once towards the progress.
    for (const auto& fossil : owned)
        if (fossil->Fossil())
            bones.insert(*fossil->Fossil());
    for (const auto& fossil : fossils)
        if (fossil->Fossil())
            bones.insert(*fossil->Fossil());
    revealed_ = static_cast<int>(bones.size());
    maximum_ = dinoConfig->NumberOfBones();
    // Shown only when this box brings the last bone. Going from 11 owned to 12 of 12 shows it; a
    // box of repeats for a full skeleton leaves 12 equal to 12 and keeps it hidden.
    if (completedTag)
        completedTag->SetActive(revealed_ != initialFossilRevealedCount && revealed_ >= maximum_);
    // The old count comes first; Animate swaps in the new one while the bar fills.
    SetText(progressText, std::to_string(initialFossilRevealedCount) + "/" + std::to_string(maximum_));
    const bool perfect = manager && manager->IsDinossaurComplete(dinoConfig->id) &&
                         manager->GetDinossaurRarity(*dinoConfig) == Inventory::FossilRarity::SUPERB;
    if (fillImage)
    {
        fillImage->SetFillAmount(0);
        fillImage->SetColor(perfect ? perfectFillColor : inProgressFillColor);
    }
    // Income.
    currentIncome = dinoConfig->GetCurrentIncome();
    newIncome = dinoConfig->GetPreviewIncomeWithAdditionalFossils(fossils);
    const std::string suffix = Localized("MinuteShortSlash");
    SetText(currentIncomeText, std::to_string(currentIncome) + suffix);
    // Only the difference is written here, and its group is hidden below when the box adds no
    // income.
    SetText(addedIncomeText, "+" + std::to_string(newIncome - currentIncome) + suffix);
    if (addedIncomeGroup)
        addedIncomeGroup->SetActive(newIncome - currentIncome > 0);
    if (dinoIncomeNumberRollingAnimation)
        dinoIncomeNumberRollingAnimation->SetCurrentValue(static_cast<float>(currentIncome));
    if (addFossilButtonGroup)
        addFossilButtonGroup->SetActive(true);
    gameObject().SetActive(true);
    Animate().Forget();
}

// Fills the bar over fillTime, switches the count near the end and then rolls the income number.
// It reads the values Init has stored, so Init starts it last.
engine::Task<void> NewFossilRevealPopupGroup::Animate()
{
    // With 9 of 12 bones the bar stops at 0.75. A dinosaur without bones would divide by zero, so
    // it counts as full.
    const float target = maximum_ > 0 ? static_cast<float>(revealed_) / static_cast<float>(maximum_) : 1.0f;
    float elapsed = 0;
    bool textSwitched = false;
    while (elapsed < fillTime)
    {
        co_await engine::NextFrame();
        elapsed += static_cast<float>(engine::Time::deltaTime());
        if (fillImage)
            fillImage->SetFillAmount(target * std::min(1.0f, elapsed / fillTime));
        // With the default fillTime of 1.2 the number changes after 0.9 seconds.
        if (!textSwitched && elapsed >= fillTime * 0.75f)
        {
            textSwitched = true;
            SetText(progressText, std::to_string(revealed_) + "/" + std::to_string(maximum_));
        }
    }
    // Written again after the loop so that the final count shows even when fillTime is zero and
    // the loop never runs.
    SetText(progressText, std::to_string(revealed_) + "/" + std::to_string(maximum_));
    // Fill and pause together last at least one second: a fillTime of 0.4 waits 0.6 more, the
    // default 1.2 adds nothing.
    co_await engine::WaitForSeconds(std::max(0.0f, 1.0f - fillTime));
    if (dinoIncomeNumberRollingAnimation)
        dinoIncomeNumberRollingAnimation->GoToValue(newIncome, Localized("MinuteShortSlash"));
}

void NewFossilRevealPopupGroup::OnAddButtonPressed()
{
    // The callback is taken out of the member before it runs, so a second press, or one made from
    // inside the callback, finds nothing to call. The explicit null is needed because a moved-from
    // std::function may still hold a target.
    if (auto callback = std::move(onCloseCallback))
    {
        onCloseCallback = nullptr;
        callback();
    }
}

// ---- FossilRevealPanel ----

void FossilRevealPanel::OnEnable()
{
    if (revealScenario)
        revealScenario->SetActive(true);
    if (auto* bar = Widgets::NavigationBar::Instance())
        bar->SetVisible(false);
    if (revealPanel)
        revealPanel->SetActive(false);
    if (newFossilGroup)
        newFossilGroup->gameObject().SetActive(false);
    if (repeatedFossilGroup)
        repeatedFossilGroup->SetActive(false);
    if (auto* screens = ScreenStateController::Instance())
        screens->ChangeScreen(ScreenName);
}

// Undoes what the showing changed, so that the next one starts from the same scene. placed_ and
// completedEffect_ are left as they are and can still be read after closing; the next
// AnimateFossilsOnSkeleton resets them.
void FossilRevealPanel::OnDisable()
{
    if (auto income = GameServices::GetService<Cosmetics::IMuseumIncome>())
        income->RecalculateIncome();
    if (skeleton_)
        GameObject::Destroy(skeleton_);
    skeleton_ = nullptr;
    if (revealScenario)
        revealScenario->SetActive(false);
    if (roomCamera)
    {
        roomCamera->gameObject().transform().localPosition = startCameraPos_;
        roomCamera->gameObject().transform().localRotation = startCameraRot_;
        roomCamera->SetEnabled(false);
    }
    box_.reset();
    dinoConfig_.reset();
    newFossils_.clear();
    betterFossils_.clear();
    // A flight still waiting for its frame sees this on waking and ends without a reveal.
    flying_ = false;
    revealing_ = false;
}

// Replaces any earlier skeleton and forgets the placed bones. Without a layout skeleton_ stays
// null, and the later steps go on without a model.
void FossilRevealPanel::BuildSkeleton()
{
    if (skeleton_)
        GameObject::Destroy(skeleton_);
    skeleton_ = nullptr;
    placed_.clear();
    if (!dinoConfig_ || dinoConfig_->skeleton.bones.empty())
    {
        engine::Log::Warning("[Lab] No skeleton layout for the dinosaur " +
                                 (dinoConfig_ ? dinoConfig_->dinossaurName : std::string("?")) +
                                 "; the placement shows the summary without the model",
                             Channel);
        return;
    }
    skeleton_ = engine::BuildSkeleton(dinoConfig_->skeleton, skeletonSpawnPoint ? skeletonSpawnPoint : &gameObject());
    skeleton_->transform().localPosition = {0, 0, 0};
    // Owned bones in their rarity's look, the rest not drawn until placed.
    std::map<std::string, Inventory::FossilRarity> owned;
    for (const auto& fossil : OwnedRevealed(dinoConfig_->id))
        if (fossil->Fossil())
        {
            // A bone owned several times takes the look of its highest rarity.
            auto& best = owned[*fossil->Fossil()];
            best = std::max(best, fossil->Rarity());
        }
    for (const auto& bone : dinoConfig_->skeleton.bones)
    {
        auto found = owned.find(bone.name);
        for (engine::Renderer* part : engine::FindParts(*skeleton_, bone.name))
            part->SetSharedMaterial(found != owned.end() ? dinoConfig_->MaterialOf(found->second)
                                                         : engine::Material::Invisible());
    }
}

// Gives one bone the look of the fossil's rarity. A better fossil uses the same path as a new one:
// its material replaces the one the bone already wears.
void FossilRevealPanel::ToggleFossil(const Inventory::FossilData& fossil, bool on)
{
    if (!fossil.Fossil())
        return;
    // Recorded before the skeleton is looked at, so a bone counts as placed even when there is no
    // model to show it on.
    placed_.push_back(*fossil.Fossil());
    if (!skeleton_ || !dinoConfig_)
        return;
    auto parts = engine::FindParts(*skeleton_, *fossil.Fossil());
    if (parts.empty())
        engine::Log::Warning("[Lab] The skeleton of " + dinoConfig_->dinossaurName + " has no bone '" + *fossil.Fossil() +
                                 "'; it is counted without its model",
                             Channel);
    for (engine::Renderer* part : parts)
        part->SetSharedMaterial(on ? dinoConfig_->MaterialOf(fossil.Rarity()) : engine::Material::Invisible());
}

engine::Task<void> FossilRevealPanel::AnimateFossilsOnSkeleton(std::shared_ptr<Lab::LabBoxFossil> box, FossilList newFossils,
                                                               FossilList betterFossils)
{
    box_ = std::move(box);
    newFossils_ = std::move(newFossils);
    betterFossils_ = std::move(betterFossils);
    auto manager = Manager();
    dinoConfig_ = manager && box_ ? manager->FindDino(box_->DinoId()) : nullptr;
    completedEffect_ = false;
    if (roomCamera)
    {
        // OnDisable puts this pose back, so the camera must stand at its resting place when this
        // is called.
        startCameraPos_ = roomCamera->gameObject().transform().localPosition;
        startCameraRot_ = roomCamera->gameObject().transform().localRotation;
        roomCamera->SetEnabled(true);
    }
    // Needs dinoConfig_, which is set above.
    BuildSkeleton();
    // The camera ends in front of the skeleton, no farther than maxCameraDistance.
    cameraTarget_ = startCameraPos_;
    if (dinoConfig_)
    {
        // Half the dinosaur's own distance, at least 3 and at most maxCameraDistance. With the
        // default limit of 7, a cameraDistance of 4 gives 3, 10 gives 5 and 20 gives 7.
        const float distance = std::min(maxCameraDistance, std::max(3.0f, dinoConfig_->dinopediaInformation.cameraDistance * 0.5f));
        cameraTarget_ = {startCameraPos_.x, startCameraPos_.y, startCameraPos_.z + (startCameraPos_.z < -distance ? distance : 0)};
    }
    if (skipPanel)
        skipPanel->SetActive(true);
    Fly().Forget();
    co_return;
}

engine::Task<void> FossilRevealPanel::Fly()
{
    flying_ = true;
    // The flight starts from where the camera stands now, not from the saved start pose.
    const engine::Vector3 from = roomCamera ? roomCamera->gameObject().transform().localPosition : engine::Vector3{};
    float elapsed = 0;
    while (flying_ && elapsed < cameraMoveDuration)
    {
        co_await engine::NextFrame();
        elapsed += static_cast<float>(engine::Time::deltaTime());
        // flying_ is tested again because a skip may come during the wait; without the test this
        // frame would pull the camera back from the target the skip has set.
        if (roomCamera && flying_)
        {
            const float t = std::min(1.0f, elapsed / cameraMoveDuration);
            roomCamera->gameObject().transform().localPosition = from + (cameraTarget_ - from) * t;
        }
    }
    if (!flying_) // skipped: SkipAnimation reveals
        co_return;
    // Cleared before the reveal so that a late press on skip does nothing.
    flying_ = false;
    co_await RevealFossils();
}

void FossilRevealPanel::SkipAnimation()
{
    if (!flying_)
        return;
    // Stops Fly at its next wake-up; the camera jumps to the target and the reveal starts from
    // here instead.
    flying_ = false;
    if (roomCamera)
        roomCamera->gameObject().transform().localPosition = cameraTarget_;
    RevealFossils().Forget();
}

void FossilRevealPanel::FossilRevealPressed()
{
    if (revealPanel)
        revealPanel->SetActive(false);
    if (!flying_ && !revealing_)
        Fly().Forget();
}

engine::Task<void> FossilRevealPanel::RevealFossils()
{
    // The end of the flight and the skip both lead here, and only the first may place the bones.
    // The flag stays set until OnDisable, so one showing has one reveal.
    if (revealing_)
        co_return;
    revealing_ = true;
    if (skipPanel)
        skipPanel->SetActive(false);
    auto manager = Manager();
    if (manager && box_ && manager->WillCompleteDino(box_->DinoId(), Catalogue::FossilList(newFossils_)))
        completedEffect_ = true;
    // Copies, because OnDisable clears the members and may do so during one of the waits below,
    // which would break a loop over them.
    const FossilList better = betterFossils_;
    const FossilList fresh = newFossils_;
    // Improved bones first, then the new ones. With the default delays, 2 better and 3 new fossils
    // take 5 times 0.4, so 2 seconds, and the summary follows 1 second later.
    for (const auto& fossil : better)
    {
        ToggleFossil(*fossil, true);
        co_await engine::WaitForSeconds(fossilUpdateDelay);
    }
    for (const auto& fossil : fresh)
    {
        ToggleFossil(*fossil, true);
        co_await engine::WaitForSeconds(fossilUpdateDelay);
    }
    co_await engine::WaitForSeconds(resultPopupsShowDelay);
    // The summary.
    if (revealPanel)
        revealPanel->SetActive(true);
    // The popup's button closes the panel. Without a popup there is no button to press, so the
    // panel closes at once and listeners still hear of the end.
    if (newFossilGroup)
    {
        engine::Handle<FossilRevealPanel> self(this);
        newFossilGroup->Init(box_, dinoConfig_, [self] { if (auto* panel = self.Get()) panel->CloseFossilReveal(); });
    }
    else
        CloseFossilReveal();
}

void FossilRevealPanel::CloseFossilReveal()
{
    if (auto* ads = AdsManager::Instance())
        ads->ShowInterstitial(InterstitialPlacement);
    // Raised before the deactivation, while the panel still holds its box, skeleton and fossils;
    // OnDisable clears them.
    onFossilRevealClosed.Invoke();
    gameObject().SetActive(false);
}

} // namespace Cretavale::LabScreens
