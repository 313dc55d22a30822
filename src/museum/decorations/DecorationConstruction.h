#pragma once

#include "economy/game-credits/CreditAmount.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/time/DateTime.h"
#include "museum/catalogue/GridTypes.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace engine
{
namespace ui
{
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace Cretavale::Museum
{

class DecorationItemModel;
class MuseumDecorationConfig;
class MuseumGridObject;

// What a construction needs of the museum HUD: the layer its timers stand on, the hurry popup and the XP
// feedback. The HUD registers under this interface while the museum is loaded; without it (a bare grid) the
// construction keeps its state and rows but shows no timer.
class IDecorationConstructionHud
{
public:
    virtual ~IDecorationConstructionHud() = default;
    virtual engine::GameObject* ConstructionViewLayer() = 0;
    virtual void OpenConstructionSpeedUpPopup(const CreditAmount& hurryCost, engine::TimeSpan timeRemaining,
                                              std::function<void()> speedUpCallback) = 0;
    virtual void GeneratedXpVfx(engine::Vector3 from) = 0;
};

// The numbers and texts of a construction.
struct DecorationConstructionRules
{
    static constexpr const char* HurryCurrency = "HARD";
    // The fence templates, in the order a footprint is looked up.
    static constexpr std::array<const char*, 6> ConstructionFenceKeys = {
        "1x1ConstructionFence", "2x1ConstructionFence", "2x2ConstructionFence",
        "3x2ConstructionFence", "3x1ConstructionFence", "3x3ConstructionFence"};

    // floor(seconds left × cost per second) "HARD", at least 1 (also when the time is up or the product overflows).
    static CreditAmount GetAccelerateConstructionCost(float instantConstructionCostPerSecond,
                                                      engine::TimeSpan timeRemaining);
    // "1:02:05", "05:09": hours only when above 0, whole days not shown.
    static std::string TimeText(engine::TimeSpan timeRemaining);
    // The fence of a footprint "x×z": its own template unturned, or the swapped one turned 90 degrees; false when
    // there is none (the decoration is then built without fence).
    static bool TryGetKeyForFenceForObjectDimensions(Vector3Int dimensions, std::string& address, float& rotation);
    // Registers the six fence templates (generated posts and rails).
    static void RegisterFencePrefabs();
};

// The timer over a decoration under construction, on the HUD's construction layer, kept over the decoration's
// place on screen: the time left and a bar while it builds, then the ready text; a tap asks for a hurry while it
// builds and inaugurates once it is ready.
class DecorationConstructionView final : public engine::Behaviour
{
public:
    engine::GameObject* timerPanel = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::Image* loadBarSlider = nullptr;
    engine::ui::Button* inaugurateButton = nullptr;
    engine::Vector3 worldAnchor;
    std::function<void()> onClicked;

    static DecorationConstructionView* Create(engine::GameObject& layer, const std::string& uniqueId);
    void UpdateTimerUi(engine::TimeSpan remaining, float sliderValue);
    void SetupInaugurateDecorationModal(const std::string& readyText);

protected:
    void LateUpdate() override;
};

// The construction of one placed decoration, on its grid object: not built → under construction → ready →
// inaugurated, kept in the decoration catalogue's rows so a reload finds its start and finish again.
class DecorationConstructionController final : public engine::Behaviour
{
public:
    static constexpr const char* ReadyTextKey = "DecorationReadyToInaugurateLocaleKey";
    static constexpr float InaugurationFeedbackDuration = 1.0f;

    void Attach(MuseumGridObject& object, DecorationItemModel& model);
    // On load, and when the decoration is first put down.
    void SetupConstruction();
    // The construction is over (hurried or its time came): ready to inaugurate.
    void FinishConstruction();
    // The hurry popup's callback.
    void AccelerateConstruction();
    // Once: the row, the XP, the fence goes and the decoration shows.
    void InaugurateDecoration();
    void OpenSpeedUpPopup();
    // A tap on the timer.
    void OnModalClicked();

    engine::TimeSpan GetRemainingConstructionTimeSpan() const;
    bool IsShowingConstruction() const { return view_.Get() != nullptr; }
    bool IsReady() const { return constructionIsDone_; }
    engine::GameObject* Fence() const { return fence_.Get(); }
    DecorationConstructionView* View() const { return view_.Get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ShowConstructionCanvas();
    void BuildFence();
    void Tick();
    void ShowReady();

    MuseumGridObject* museumGridObject_ = nullptr;
    std::shared_ptr<MuseumDecorationConfig> config_;
    DecorationItemModel* model_ = nullptr;
    engine::Handle<engine::GameObject> fence_;
    engine::Handle<DecorationConstructionView> view_;
    bool constructionIsDone_ = false;
    bool inaugurationStarted_ = false;
    double nextTick_ = 0;
    double removeFenceAt_ = -1;
};

} // namespace Cretavale::Museum
