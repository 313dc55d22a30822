#pragma once

#include "digsite/DigContent.h"
#include "digsite/powerups/PowerUpRadarConfig.h"
#include "digsite/powerups/PowerUpTypes.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class IRandom;
} // namespace engine

namespace Cretavale::Digsite
{
class DigsiteController;
}
namespace Cretavale::Digsite::Collectables
{
class DiggingCollectableController;
}

namespace Cretavale::PowerUps
{

using Digsite::ShapeKind;

class PowerUpRadarUi;

// What the radar keeps for the service's life: its balance and the marker it puts over a target (made once per
// entered visit, kept over a replay, let go when the player leaves the dig).
struct PowerUpRadarData
{
    static constexpr const char* radarVfxAddress = "PowerUpRadarVFX";

    PowerUpRadarConfig config;
    std::shared_ptr<engine::GameObject> radarVfx;

    // Builds the marker from its template; a template that is missing logs "Asset for {0} failed to load, {1}" and
    // leaves the marker empty (the target is still shown by its render layer).
    void LoadVfx();
    void ReleaseVfx() { radarVfx.reset(); }
};

// The still-hidden finds of one kind and the chance of that kind to be the radar's target.
struct RadarTargetKind
{
    ShapeKind kind = ShapeKind::Fossil;
    std::vector<Digsite::Collectables::DiggingCollectableController*> hidden;
    float probability = 0;
};

// The kind the radar aims at for a draw r in 0..1 (the kinds in the order amber, fossil, collection item): the
// chance of every kind that has run out goes first to the first kind in order that still has finds. A draw that
// passes every kind with finds (chances summing to less than 1, or a draw of exactly 1) falls to the last kind that
// still has finds. Nothing when no kind has one.
std::optional<size_t> ChooseTargetKind(const std::vector<RadarTargetKind>& kinds, float r);

// The text "item_type" of "radar_used" reports for a kind of find.
std::string RadarItemType(ShapeKind kind);

// The radar of one visit: aims at a still-hidden find (never one it aimed at before, never an uncovered one), flies
// the camera out and back to it and marks it.
class PowerUpRadar final : public IPowerUp
{
public:
    static constexpr const char* radarOnboardingSeenKey = "power-up-radar-onboarding-seen";
    static constexpr const char* FeatureId = "PowerUpRadar";

    // Throws std::runtime_error when the balance has no entry for the visit's digsite, or the visit's screen has
    // no radar button ("The Radar Button UI wasn't found among the power up buttons").
    PowerUpRadar(Digsite::DigsiteController& controller, PowerUpRadarData& data, engine::IRandom* random = nullptr);

    void Use() override;
    PowerUpType Type() const override { return PowerUpType::RADAR; }
    CreditAmount GetPurchaseCost() const override;
    bool IsAvailable() const override;
    bool IsUnlocked() const override;
    bool TryShowingOnboarding() override;

    // The target of the next use, taken out of the targetable lists. Null when none is left.
    Digsite::Collectables::DiggingCollectableController* ChooseCollectableToTarget();
    void RemoveCollectableFromTargetables(Digsite::Collectables::DiggingCollectableController* find);
    const std::vector<RadarTargetKind>& Targetables() const { return collectablesInDigsiteDict; }
    PowerUpRadarUi* RadarUi() const { return radarUi; }

private:
    void SendRadarUsedEvent(const Digsite::Collectables::DiggingCollectableController& target) const;

    engine::Handle<Digsite::DigsiteController> digsiteController;
    std::vector<RadarTargetKind> collectablesInDigsiteDict;
    PowerUpRadarData* data = nullptr;
    PowerUpRadarUi* radarUi = nullptr;
    engine::IRandom* random_ = nullptr;
    std::vector<engine::Subscription> subscriptions_;
};

} // namespace Cretavale::PowerUps
