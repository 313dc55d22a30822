/*
 * Runs the radar power-up for one visit. The constructor sorts the still-hidden finds into lists
 * by kind, and a subscription takes a find out when it is uncovered. Use draws a kind, then a find
 * of that kind, reports it, counts the use and passes the target to the button's UI for the
 * effect. IsAvailable and ChooseTargetKind read the same lists, which is why Use checks the first
 * and then relies on getting a target.
 */
#include "digsite/powerups/PowerUpRadar.h"

#include "collection/research/ResearchSeams.h"
#include "digsite/collectables/DiggingCollectableConfig.h"
#include "digsite/collectables/DiggingCollectableController.h"
#include "digsite/generation/DigsiteController.h"
#include "digsite/generation/EnergyManager.h"
#include "digsite/powerups/PowerUpRadarUi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "persistent-data/IPersistentData.h"
#include "services/analytics/SendAnalyticsEvent.h"

#include <algorithm>
#include <stdexcept>

namespace Cretavale::PowerUps
{


using Digsite::Collectables::DiggingCollectableController;
using QuillGames::AnalyticsParameter;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "powerups";
}

void PowerUpRadarData::LoadVfx()
{
    radarVfx = engine::Prefabs::BuildTemplate(radarVfxAddress);
    if (!radarVfx)
        engine::Log::Error(std::string("Asset for ") + radarVfxAddress + " failed to load, there is no such template",
                           Channel);
}

std::optional<size_t> ChooseTargetKind(const std::vector<RadarTargetKind>& kinds, float r)
{
    // Subtracting first shifts the draw toward the start. With amber 0.3 (empty), fossil 0.5 and
    // collection item 0.2, a draw of 0.4 becomes 0.1 and picks fossil; 0.9 becomes 0.6, passes
    // fossil with 0.1 left and picks the collection item. Fossil thus covers 0.8 of the range. The
    // draw may turn negative, which picks the first kind with finds even if its own chance is 0.
    for (const RadarTargetKind& kind : kinds)
        if (kind.hidden.empty())
            r -= kind.probability;
    std::optional<size_t> lastWithFinds;
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        if (kinds[i].hidden.empty())
            continue;
        if (r < kinds[i].probability)
            return i;
        r -= kinds[i].probability;
        lastWithFinds = i;
    }
    return lastWithFinds;
}

std::string RadarItemType(ShapeKind kind)
{
    switch (kind)
    {
    case ShapeKind::Fossil:
        return "fossil";
    case ShapeKind::Amber:
        return "amber";
    case ShapeKind::CollectionItem:
        return "collection_item";
    }
    // Reached only by a value outside the named kinds, so the event still carries a known text.
    return "fossil";
}

PowerUpRadar::PowerUpRadar(Digsite::DigsiteController& controller, PowerUpRadarData& radarData, engine::IRandom* random)
    : digsiteController(&controller), data(&radarData), random_(random)
{
    const int32_t expeditionId = controller.ExpeditionData().expeditionId;
    auto entry = radarData.config.digsiteConfigs.find(expeditionId);
    if (entry == radarData.config.digsiteConfigs.end())
        throw std::runtime_error("The radar has no settings for digsite " + std::to_string(expeditionId) +
                                 " in \"PowerUpRadar\"");
    // All three kinds are entered even if the digsite has no find of one; its empty list is what
    // tells ChooseTargetKind to pass the chance on.
    collectablesInDigsiteDict = {{ShapeKind::Amber, {}, entry->second.targetAmberProbability},
                                 {ShapeKind::Fossil, {}, entry->second.targetFossilProbability},
                                 {ShapeKind::CollectionItem, {}, entry->second.targetCollectionItemProbability}};
    for (DiggingCollectableController* find : controller.CreatedCollectableControllers())
    {
        // A find without a config has no kind to sort by, so it can never become a target.
        if (!find || !find->IsHidden() || !find->CollectableConfig())
            continue;
        for (RadarTargetKind& kind : collectablesInDigsiteDict)
            if (kind.kind == find->CollectableConfig()->Kind())
                kind.hidden.push_back(find);
    }

    for (engine::GameObject* button : controller.GetPowerUpButtons())
        if (button)
            if (auto* ui = button->GetComponent<PowerUpRadarUi>())
            {
                radarUi = ui;
                break;
            }
    // Use and TryShowingOnboarding call radarUi without a null check, so a radar must not come
    // into being without it.
    if (!radarUi)
        throw std::runtime_error("The Radar Button UI wasn't found among the power up buttons");

    subscriptions_.push_back(controller.onCollectableUncovered.Subscribe(
        [this](DiggingCollectableController* find) { RemoveCollectableFromTargetables(find); }));
    // Drops both subscriptions, this one included, so finds uncovered after the end no longer
    // change the lists.
    subscriptions_.push_back(controller.onExpeditionOver.Subscribe([this] { subscriptions_.clear(); }));
}

CreditAmount PowerUpRadar::GetPurchaseCost() const
{
    return CreditAmount(data->config.costCurrencyType, data->config.purchaseCost);
}

bool PowerUpRadar::IsAvailable() const
{
    return std::any_of(collectablesInDigsiteDict.begin(), collectablesInDigsiteDict.end(),
                       [](const RadarTargetKind& kind) { return !kind.hidden.empty(); });
}

// The two missing cases differ: without a level service the radar counts as unlocked, while an
// exception from the level lookup is logged and counts as locked. Reaching the exact unlock level
// is enough.
bool PowerUpRadar::IsUnlocked() const
{
    auto levels = GameServices::GetService<Research::IPlayerLevels>();
    if (!levels)
        return true; // no level table: nothing to wait for
    try
    {
        return levels->GetCurrentLevel() >= levels->GetFeatureUnlockLevel(FeatureId);
    }
    catch (const std::exception& error)
    {
        engine::Log::Error("[PowerUpRadar] The level table has no unlock for \"PowerUpRadar\": " +
                               std::string(error.what()),
                           Channel);
        return false;
    }
}

// Compares pointers only and does nothing for a find that is in no list, as when an earlier target
// is uncovered later.
void PowerUpRadar::RemoveCollectableFromTargetables(DiggingCollectableController* find)
{
    for (RadarTargetKind& kind : collectablesInDigsiteDict)
        std::erase(kind.hidden, find);
}

DiggingCollectableController* PowerUpRadar::ChooseCollectableToTarget()
{
    engine::IRandom& source = random_ ? *random_ : engine::Random::Shared();
    const std::optional<size_t> chosen = ChooseTargetKind(collectablesInDigsiteDict, source.Value());
    if (!chosen)
        return nullptr;
    RadarTargetKind& kind = collectablesInDigsiteDict[*chosen];
    // Relies on the upper bound being left out: 3 finds give an index of 0 to 2. The list is not
    // empty, since ChooseTargetKind returns only kinds with finds.
    const int32_t pick = source.Range(0, static_cast<int32_t>(kind.hidden.size()));
    DiggingCollectableController* target = kind.hidden[static_cast<size_t>(pick)];
    // Removed at the moment of choice, not when the effect ends, so a second use cannot pick the
    // same find. The pointer is copied out first because this call changes the list.
    RemoveCollectableFromTargetables(target);
    return target;
}

void PowerUpRadar::Use()
{
    if (!IsAvailable())
        throw std::logic_error("Tried using a Radar Power Up when there are no eligible collectables in Digsite");
    DiggingCollectableController* target = ChooseCollectableToTarget();
    SendRadarUsedEvent(*target);
    if (auto* controller = digsiteController.Get())
        controller->AddRadarUsed();
    // The marker is lent, not handed over, and is null when its template was missing.
    radarUi->ShowRadarEffect(*target, data->radarVfx.get());
}

// True means the onboarding was started, not finished. The seen flag is saved only when the UI
// runs the callback, so an onboarding that never gets there is offered again. Without a store
// nothing is remembered and it starts on each call.
bool PowerUpRadar::TryShowingOnboarding()
{
    if (!IsUnlocked())
        return false;
    auto store = GameServices::GetService<QuillGames::Persistence::IPersistentData>();
    if (store && store->GetValue<bool>(radarOnboardingSeenKey, false))
        return false;
    radarUi->StartOnboarding(
        []
        {
            // The store is fetched anew and nothing is captured, so the callback does not depend
            // on this radar still existing.
            if (auto seen = GameServices::GetService<QuillGames::Persistence::IPersistentData>())
                seen->SetValue<bool>(radarOnboardingSeenKey, true);
        });
    return true;
}

// Counts come from the digsite's model, not the target lists: with 6 fossils and 2 uncovered it
// reports 4 left, although the chosen find has already left its list. Nothing is sent once the
// controller is gone, and energy is 0 without an energy manager.
void PowerUpRadar::SendRadarUsedEvent(const DiggingCollectableController& target) const
{
    auto* controller = digsiteController.Get();
    if (!controller)
        return;
    const Digsite::DigsiteModel& model = controller->Model();
    const ShapeKind kind = target.CollectableConfig() ? target.CollectableConfig()->Kind() : ShapeKind::Fossil;
    QuillGames::SendAnalyticsEvent(
        "radar_used",
        {AnalyticsParameter("expedition_level", controller->ExpeditionData().expeditionId),
         AnalyticsParameter("item_type", RadarItemType(kind)),
         AnalyticsParameter("total_fossils_left", model.FossilTotal - model.UncoveredFossilCount),
         AnalyticsParameter("total_amber_left", model.AmberTotal - model.UncoveredAmberCount),
         AnalyticsParameter("energy_used", controller->energyManager ? controller->energyManager->GetSpentEnergy() : 0)});
}

} // namespace Cretavale::PowerUps
