/*
 * Runs the construction of a placed decoration, from the fence and countdown to its opening. The
 * controller is attached to a grid object, hides the decoration, puts up a fence and places a
 * timer view on the HUD. Ticks compare the finish date held by the item model with the clock, so
 * the countdown does not depend on frames being played. A tap on the view offers a speed-up while
 * construction runs and opens the decoration once it is done. Attach must come before
 * SetupConstruction.
 */
#include "museum/decorations/DecorationConstruction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/meshes/Primitives.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "framework/epoch-time/Epoch.h"
#include "framework/utility/UIUtils.h"
#include "museum/catalogue/MuseumObjectConfig.h"
#include "museum/decorations/DecorationAnalytics.h"
#include "museum/decorations/DecorationItemModel.h"
#include "museum/grid/MuseumGridObject.h"
#include "museum/grid/MuseumGridObjectConfig.h"
#include "progression/levels/ExperienceManager.h"
#include "widgets/WidgetTexts.h"

#include <cmath>
#include <limits>

namespace Cretavale::Museum
{

using engine::GameObject;
using engine::TimeSpan;
using engine::ui::UiBuilder;
using QuillGames::EpochTime::Epoch;
using ServiceLocator::GameServices;

// ---- the rules ----

CreditAmount DecorationConstructionRules::GetAccelerateConstructionCost(float instantConstructionCostPerSecond,
                                                                        TimeSpan timeRemaining)
{
    const float product = static_cast<float>(timeRemaining.TotalSeconds()) * instantConstructionCostPerSecond;
    // One is the least price, also for a zero or negative remaining time. At 0.05 per second, 90 s
    // make 4.5 and cost 4, while 10 s make 0.5 and cost 1.
    int32_t amount = 1;
    // As a float the int32 maximum rounds up to 2147483648, so the comparison must be strict: a
    // product equal to it would not fit the cast below.
    if (std::isfinite(product) && product >= 1 && product < static_cast<float>(std::numeric_limits<int32_t>::max()))
        amount = static_cast<int32_t>(std::floor(product));
    return CreditAmount(HurryCurrency, amount);
}

std::string DecorationConstructionRules::TimeText(TimeSpan timeRemaining)
{
    // Fractions are cut off and overdue times count as zero: 59.9 s shows as 59, -3 s as 0. The
    // seconds are then added to the epoch start because the formatter takes a date.
    const int64_t seconds = std::max<int64_t>(0, static_cast<int64_t>(timeRemaining.TotalSeconds()));
    return Utility::UI::UIUtils::DynamicHMS(Epoch::EpochStart().AddSeconds(static_cast<double>(seconds)), false);
}

bool DecorationConstructionRules::TryGetKeyForFenceForObjectDimensions(Vector3Int dimensions, std::string& address,
                                                                       float& rotation)
{
    // The footprint is x by z; the height plays no part in the choice. For x = 2 and z = 1 the
    // first pass looks for "2x1Construction" and the second for "1x2Construction", which is turned
    // by 90 degrees. An exact fit therefore wins over a turned one, and a square is found
    // unturned. When neither pass matches, the outputs stay untouched.
    const std::string own = std::to_string(dimensions.x) + "x" + std::to_string(dimensions.z);
    const std::string swapped = std::to_string(dimensions.z) + "x" + std::to_string(dimensions.x);
    // Including the word "Construction" in the prefix ends the number: "1x1" must not match a key
    // starting with "1x10".
    for (const char* key : ConstructionFenceKeys)
        if (std::string_view(key).starts_with(own + "Construction"))
        {
            address = key;
            rotation = 0;
            return true;
        }
    for (const char* key : ConstructionFenceKeys)
        if (std::string_view(key).starts_with(swapped + "Construction"))
        {
            address = key;
            rotation = 90;
            return true;
        }
    return false;
}

void DecorationConstructionRules::RegisterFencePrefabs()
{
    for (const char* key : ConstructionFenceKeys)
    {
        // BuildFence calls this for each fence, so keys already registered are passed over.
        if (engine::Prefabs::Has(key))
            continue;
        // The size is read from the key's first and third characters, as in "2x1...", so a key's
        // sizes must be single digits.
        const int across = key[0] - '0';
        const int along = key[2] - '0';
        // The sizes and the name are captured by value because the factory runs later, when the
        // loop variables are gone.
        engine::Prefabs::Register(key, [across, along, name = std::string(key)](GameObject* parent)
        {
            // Static, so the fences share one pair of materials instead of creating new ones per
            // fence.
            static const auto postMaterial = engine::Material::Create("FencePost", {0.85f, 0.55f, 0.12f, 1});
            static const auto railMaterial = engine::Material::Create("FenceRail", {0.95f, 0.85f, 0.25f, 1});
            GameObject* root = GameObject::Create(name, parent);
            // The fence is 0.1 narrower than its cells, which leaves room for the post thickness:
            // for 2 cells w is 1.9, the posts stand at 0.95 either side, and with half a post of
            // 0.05 the outer edge lands on the cell border at 1.0.
            const float w = static_cast<float>(across) - 0.1f;
            const float d = static_cast<float>(along) - 0.1f;
            auto block = [root](const char* part, engine::Vector3 at, engine::Vector3 size,
                                const std::shared_ptr<engine::Material>& material)
            {
                GameObject* piece = engine::CreatePrimitive(engine::PrimitiveType::Cube, part, root, material);
                piece->transform().localPosition = at;
                piece->transform().localScale = size;
                // The pieces lose their own colliders; the one box on the root covers the whole
                // fence.
                if (auto* collider = piece->GetComponent<engine::Collider>())
                    GameObject::Destroy(collider);
            };
            for (float sx : {-0.5f, 0.5f})
                for (float sz : {-0.5f, 0.5f})
                    block("Post", {sx * w, 0.4f, sz * d}, {0.1f, 0.8f, 0.1f}, postMaterial);
            // Two rails run along each of the four sides, at heights 0.3 and 0.6.
            for (float h : {0.3f, 0.6f})
            {
                block("RailBack", {0, h, -0.5f * d}, {w, 0.08f, 0.05f}, railMaterial);
                block("RailFront", {0, h, 0.5f * d}, {w, 0.08f, 0.05f}, railMaterial);
                block("RailLeft", {-0.5f * w, h, 0}, {0.05f, 0.08f, d}, railMaterial);
                block("RailRight", {0.5f * w, h, 0}, {0.05f, 0.08f, d}, railMaterial);
            }
            // The fence stands for the hidden decoration: a tap in edit mode still picks the object up.
            auto* box = root->AddComponent<engine::BoxCollider>();
            box->size = {w, 0.8f, d};
            box->center = {0, 0.4f, 0};
            return root;
        });
    }
}

// ---- the view ----

DecorationConstructionView* DecorationConstructionView::Create(GameObject& layer, const std::string& uniqueId)
{
    auto* frame = UiBuilder::CreateImage(layer, "ConstructionView_" + uniqueId, {220, 90}, {0.12f, 0.1f, 0.08f, 0.85f});
    auto* view = frame->gameObject().AddComponent<DecorationConstructionView>();
    view->timerPanel = &frame->gameObject();
    view->loadBarSlider = UiBuilder::CreateImage(frame->gameObject(), "LoadBar", {200, 14}, {0.95f, 0.75f, 0.2f, 1},
                                                 nullptr, {0, -30});
    // The fill amount is the progress from 0 to 1, drawn by the Filled image type.
    view->loadBarSlider->SetType(engine::ui::Image::Type::Filled);
    view->loadBarSlider->SetFillAmount(0);
    // The callback is looked up at the tap, not copied here, because the controller sets onClicked
    // after Create has returned.
    view->inaugurateButton = UiBuilder::CreateButton(frame->gameObject(), "TimerButton", "", [view] {
        if (view->onClicked)
            view->onClicked();
    }, {220, 60}, {0, 10});
    // The button is created with an empty caption; its text component is kept so the countdown can
    // be written into it.
    view->text = view->inaugurateButton->gameObject().GetComponentInChildren<engine::ui::Text>(true);
    return view;
}

void DecorationConstructionView::UpdateTimerUi(TimeSpan remaining, float sliderValue)
{
    if (text)
        text->SetText(DecorationConstructionRules::TimeText(remaining));
    if (loadBarSlider)
        loadBarSlider->SetFillAmount(sliderValue);
}

void DecorationConstructionView::SetupInaugurateDecorationModal(const std::string& readyText)
{
    if (text)
        text->SetText(readyText);
    if (loadBarSlider)
        loadBarSlider->SetFillAmount(1);
}

// Projects the anchor above the decoration to the screen again on each late update, so the panel
// follows it when the camera moves. Without a camera or a rect it keeps its last position.
void DecorationConstructionView::LateUpdate()
{
    auto* camera = engine::Camera::main();
    auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!camera || !rect)
        return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(worldAnchor);
    rect->SetPosition({screen.x, screen.y});
}

// ---- the controller ----

void DecorationConstructionController::Attach(MuseumGridObject& object, DecorationItemModel& model)
{
    // Both are kept as plain pointers and not owned, so they must stay alive while this controller
    // uses them.
    museumGridObject_ = &object;
    model_ = &model;
    config_ = model.FindConfig(object.GetItemTypeId());
}

// Resumes or starts the construction according to what the model has stored. An inaugurated
// decoration is left as it stands, without fence or timer.
void DecorationConstructionController::SetupConstruction()
{
    if (!museumGridObject_ || !model_ || !config_)
        return;
    const std::string& id = museumGridObject_->uniqueId;
    if (model_->GetIsDecorationInaugurated(id))
        return;
    // Started only when there is no entry yet, so setting up a saved decoration again keeps its
    // finish date instead of restarting the wait.
    if (!model_->DecorationHasEntryInSave(id))
        model_->StartDecorationConstruction(id, config_->ConstructionDurationSeconds());
    // With no time to wait and no XP to hand out there is nothing to show, so the decoration goes
    // straight to inaugurated. The entry was created above, before it is marked done.
    if (config_->ConstructionDurationSeconds() == 0 && config_->XpGainedWhenPurchased() == 0)
    {
        model_->SetConstructionAsDone(id);
        inaugurationStarted_ = true;
        model_->SetDecorationAsInaugurated(id);
        return;
    }
    // The view has to exist before FinishConstruction, which writes the ready text into it.
    ShowConstructionCanvas();
    if (model_->GetIsConstructionDone(id))
        FinishConstruction();
}

void DecorationConstructionController::ShowConstructionCanvas()
{
    if (view_)
        return;
    MuseumGridObjectConfig* visuals = museumGridObject_->gridObjectConfig;
    if (visuals && visuals->DecorationGameObject())
        visuals->DecorationGameObject()->SetActive(false);
    // The fence does not depend on the HUD: without a layer for the timer the method ends below
    // with the fence already standing.
    BuildFence();
    auto hud = GameServices::GetService<IDecorationConstructionHud>();
    GameObject* layer = hud ? hud->ConstructionViewLayer() : nullptr;
    if (!layer)
        return;
    DecorationConstructionView* view = DecorationConstructionView::Create(*layer, museumGridObject_->uniqueId);
    view_ = engine::MakeHandle(view);
    // The view sits on the HUD, outside this object's hierarchy, so its callback holds a handle
    // and does nothing once the controller is gone.
    engine::Handle<DecorationConstructionController> self(this);
    view->onClicked = [self]
    {
        if (auto* controller = self.Get())
            controller->OnModalClicked();
    };
    view->worldAnchor = museumGridObject_->gameObject().transform().position() + engine::Vector3{0, 1.6f, 0};
    nextTick_ = 0;
    // Fills in the label and bar at once, so the view does not appear with an empty caption.
    Tick();
}

void DecorationConstructionController::BuildFence()
{
    // Guards against a second fence when ShowConstructionCanvas runs again after finding no HUD
    // layer.
    if (fence_)
        return;
    std::string address;
    float rotation = 0;
    const Vector3Int dims = config_->Dimensions();
    if (!DecorationConstructionRules::TryGetKeyForFenceForObjectDimensions(dims, address, rotation))
    {
        engine::Log::Error("ERROR: Could not find addressables key for the object of dimensions (" +
                               std::to_string(dims.x) + ", " + std::to_string(dims.y) + ", " + std::to_string(dims.z) +
                               ")",
                           DecorationItemModel::LogTag);
        return;
    }
    MuseumGridObjectConfig* visuals = museumGridObject_->gridObjectConfig;
    // Placed under the pivot when there is one, so the fence follows the pivot's transform as well
    // as the object's.
    GameObject* parent = visuals && visuals->PivotTransform() ? &visuals->PivotTransform()->gameObject()
                                                              : &museumGridObject_->gameObject();
    // The prefabs must be registered before Instantiate looks one up by its address.
    DecorationConstructionRules::RegisterFencePrefabs();
    GameObject* fence = engine::Prefabs::Instantiate(address, parent);
    if (!fence)
        return;
    if (visuals && visuals->DecorationGameObject())
        fence->transform().localPosition = visuals->DecorationGameObject()->transform().localPosition;
    fence->transform().localRotation = engine::Quaternion::AngleAxis(rotation, engine::Vector3::Up());
    fence_ = engine::MakeHandle(fence);
}

// Does one of two jobs: clears away the fence and view once the opening feedback is over, or
// refreshes the countdown.
void DecorationConstructionController::Update()
{
    // A negative value means that no removal is scheduled; it is set back to -1 so the removal
    // runs once.
    if (removeFenceAt_ >= 0 && engine::Time::time() >= removeFenceAt_)
    {
        removeFenceAt_ = -1;
        if (auto* fence = fence_.Get())
            GameObject::Destroy(fence);
        if (auto* view = view_.Get())
            GameObject::Destroy(&view->gameObject());
        return;
    }
    // The countdown is refreshed about once a second and stops when construction is done, which
    // leaves the ready text in place.
    if (view_ && !constructionIsDone_ && engine::Time::time() >= nextTick_)
        Tick();
}

void DecorationConstructionController::Tick()
{
    // Set before the early return, so a missing entry is also looked for again just once a second.
    nextTick_ = engine::Time::time() + 1.0;
    const std::string& id = museumGridObject_->uniqueId;
    if (!model_->DecorationHasEntryInSave(id))
        return;
    const int64_t finish = model_->GetConstructionFinishDate(id);
    const int64_t now = Epoch::Now();
    if (now >= finish)
    {
        constructionIsDone_ = true;
        ShowReady();
        return;
    }
    const double duration = static_cast<double>(config_->ConstructionDurationSeconds());
    const double remaining = static_cast<double>(finish - now);
    // The bar shows the elapsed share: 120 s in all with 30 s left gives (120 - 30) / 120 = 0.75.
    // The clamp covers a remaining time longer than the configured duration, which gives 0, and
    // the test avoids dividing by a zero duration.
    const float bar = duration > 0 ? static_cast<float>(std::clamp((duration - remaining) / duration, 0.0, 1.0)) : 0.f;
    if (auto* view = view_.Get())
        view->UpdateTimerUi(Epoch::ToSpan(finish - now), bar);
}

void DecorationConstructionController::ShowReady()
{
    if (auto* view = view_.Get())
        view->SetupInaugurateDecorationModal(Widgets::LocalizedText(ReadyTextKey, "Open!"));
}

// Ends the wait, whether the model already counts it as done or the player hurried it. The model
// gets the lasting record, while the local flag stops the ticks and makes the next tap inaugurate.
void DecorationConstructionController::FinishConstruction()
{
    if (!model_)
        return;
    model_->SetConstructionAsDone(museumGridObject_->uniqueId);
    constructionIsDone_ = true;
    ShowReady();
}

engine::TimeSpan DecorationConstructionController::GetRemainingConstructionTimeSpan() const
{
    // Without an entry the span is zero. Past the finish date it is negative, which the price rule
    // turns into 1 and the time text into zero.
    if (!model_ || !model_->DecorationHasEntryInSave(museumGridObject_->uniqueId))
        return TimeSpan();
    return Epoch::ToSpan(model_->GetConstructionFinishDate(museumGridObject_->uniqueId) - Epoch::Now());
}

void DecorationConstructionController::OpenSpeedUpPopup()
{
    auto hud = GameServices::GetService<IDecorationConstructionHud>();
    if (!hud || !config_)
        return;
    const TimeSpan remaining = GetRemainingConstructionTimeSpan();
    const CreditAmount cost =
        DecorationConstructionRules::GetAccelerateConstructionCost(config_->InstantConstructionCostPerSecond(), remaining);
    // The popup may outlive the decoration, so confirming it goes through a handle as well.
    engine::Handle<DecorationConstructionController> self(this);
    hud->OpenConstructionSpeedUpPopup(cost, remaining, [self]
    {
        if (auto* controller = self.Get())
            controller->AccelerateConstruction();
    });
}

void DecorationConstructionController::AccelerateConstruction()
{
    // Construction can end while the popup is open; a confirmation after that changes nothing and
    // sends no event.
    if (constructionIsDone_ || !config_)
        return;
    const TimeSpan remaining = GetRemainingConstructionTimeSpan();
    // Sent before FinishConstruction, while the time left is still that of the running
    // construction.
    DecorationAnalytics::SendAccelerated(*config_, remaining,
                                         DecorationConstructionRules::GetAccelerateConstructionCost(
                                             config_->InstantConstructionCostPerSecond(), remaining));
    FinishConstruction();
}

void DecorationConstructionController::OnModalClicked()
{
    if (constructionIsDone_)
        InaugurateDecoration();
    else
        OpenSpeedUpPopup();
}

void DecorationConstructionController::InaugurateDecoration()
{
    // A second tap, or a tap during the feedback, does nothing: the XP is paid once.
    if (inaugurationStarted_ || !model_ || !config_)
        return;
    inaugurationStarted_ = true;
    // Recorded before the XP is paid: SetupConstruction stops at this record, so a decoration set
    // up again does not offer its reward a second time.
    model_->SetDecorationAsInaugurated(museumGridObject_->uniqueId);
    if (const int xp = config_->XpGainedWhenPurchased(); xp != 0)
    {
        ProgressionTrack::ExperienceManager::Instance()->AddXp(xp);
        // The XP is already added at this point; without a HUD just the visual effect is left out.
        if (auto hud = GameServices::GetService<IDecorationConstructionHud>())
            hud->GeneratedXpVfx(museumGridObject_->gameObject().transform().position());
    }
    MuseumGridObjectConfig* visuals = museumGridObject_->gridObjectConfig;
    if (visuals && visuals->DecorationGameObject())
        visuals->DecorationGameObject()->SetActive(true);
    // The panel is hidden at once, but its object lives on until Update destroys it together with
    // the fence.
    if (auto* view = view_.Get())
        if (view->timerPanel)
            view->timerPanel->SetActive(false);
    if (auto* fence = fence_.Get())
        fence->transform().localScale = {1, 0.5f, 1}; // the fence folds down, then goes
    // Starts the delay after which Update removes the fence, so the folded fence stays visible for
    // the feedback time.
    removeFenceAt_ = engine::Time::time() + InaugurationFeedbackDuration;
}

// The fence needs no handling here because it is parented to the object or to its pivot.
void DecorationConstructionController::OnDestroy()
{
    // The timer stands on the HUD, outside the object: it goes with it.
    if (auto* view = view_.Get())
        GameObject::Destroy(&view->gameObject());
}

} // namespace Cretavale::Museum
