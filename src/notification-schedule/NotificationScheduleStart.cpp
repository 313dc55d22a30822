/*
 * Wires the notification controller to the running game. StartLocalNotifications picks the
 * configuration, sets three callbacks on the controller and then calls Init with a new
 * notification service. The callbacks look their services up at each call rather than keeping
 * them, so a snapshot reflects what is registered when the player leaves. Where a looked-up
 * service is missing, the snapshot field keeps its default and the rest is still filled.
 */
#include "ads/policy/AdsManager.h"
#include "collection/catalogue/DinossaurConfig.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/InventoryService.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "lab/LabBoxService.h"
#include "lab/LabBoxes.h"
#include "lab/LabClock.h"
#include "lab/LabService.h"
#include "legacy-save/SaveManager.h"
#include "localization/ILocalization.h"
#include "notification-schedule/LocalNotificationsController.h"
#include "services/notifications/NotificationService.h"
#include "services/remote-config/IRemoteConfig.h"
#include "tutorial-gate/ITutorialService.h"

namespace Cretavale::NotificationSchedule
{

using ServiceLocator::GameServices;

namespace
{
// A tick is 100 nanoseconds, so 90 seconds are 900,000,000 ticks.
constexpr int64_t TicksPerSecond = 10'000'000;

// Falls back to the key itself when there is no localization service or it has no text for the
// key, so the result still names what was asked for.
std::string Localized(const std::string& key)
{
    auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    auto text = localization ? localization->Get(key) : std::nullopt;
    return text ? *text : key;
}

NotificationSnapshot GameSnapshot()
{
    NotificationSnapshot state;
    state.now = engine::DateTime::Now();
    auto tutorial = GameServices::GetService<ITutorialService>();
    state.onboardingFinished = tutorial && tutorial->HasFinishedInitialGuidedOnboarding();
    state.adPlaying = AdsManager::HasInstance() && AdsManager::Instance()->IsAdPlaying();
    if (auto lab = GameServices::GetService<Lab::LabService>())
        state.scientistFree = lab->GetAvailableScientistsAmount() > 0;
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    if (auto boxes = GameServices::GetService<Lab::LabBoxService>())
        for (const auto& box : boxes->GetAllBoxes())
        {
            // Only fossil boxes become rows, because the dinosaur id and the fossil list are read
            // through LabBoxFossil; other boxes are skipped.
            auto fossilBox = std::dynamic_pointer_cast<Lab::LabBoxFossil>(box);
            if (!fossilBox)
                continue;
            NotificationSnapshot::Box row;
            using State = NotificationSnapshot::Box::State;
            // The tests run in this order and the first that holds decides the state; a box that
            // passes none becomes Other.
            row.state = box->WaitingToAnalysis() ? State::Waiting
                        : box->InAnalysis()      ? State::InAnalysis
                        : box->FinishedAnalysis() ? State::Finished
                                                  : State::Other;
            // The sum is made in UTC ticks and converted to local time afterwards, to be
            // comparable with state.now. It needs 64 bits: a 300-second analysis alone adds
            // 3,000,000,000 ticks. It is computed for every row, but finishTime has a meaning only
            // for a box in analysis.
            const int64_t finishUtc =
                box->StartAnalysisTimeTicks() + static_cast<int64_t>(box->AnalysisDurationInSeconds()) * TicksPerSecond;
            row.finishTime = Lab::LabClock::LocalDateTime(Lab::LabClock::UtcTicksToLocalTicks(finishUtc));
            row.dinoId = fossilBox->DinoId();
            for (const auto& fossil : fossilBox->Fossils())
            {
                // Without an inventory service nothing counts as owned, so each fossil is then
                // marked as a new find.
                const bool owned = inventory && !inventory->GetOwnedFossils(false, true, fossil->DinosaurId(),
                                                                            fossil->Fossil().value_or(""))
                                                     .empty();
                row.fossils.push_back({static_cast<int>(fossil->Rarity()), !owned});
            }
            state.boxes.push_back(std::move(row));
        }
    if (auto safe = GameServices::GetService<IMuseumSafeFillTime>())
        state.minutesUntilSafeFull = safe->GetMinutesUntilVaultIsFull();
    state.hurryAdCounter = SaveManager::userInfoSaveData.GetHurryAdCounter();
    state.hurryAdRefreshDate = SaveManager::userInfoSaveData.GetHurryAdRefreshDate().ToLocalTime();
    return state;
}
} // namespace

void StartLocalNotifications()
{
    // These defaults, a 30-minute cooldown and no priority entries, stay in force when the remote
    // service is absent or has no value. Only the second case is logged.
    GeneralLocalNotificationsConfig config;
    if (auto remote = GameServices::GetService<QuillGames::IRemoteConfig>())
    {
        if (auto value = remote->GetValue<GeneralLocalNotificationsConfig>(GeneralLocalNotificationsConfig::Key))
            config = *value;
        else
            engine::Log::Error("[LocalNotificationsController] No value for \"LocalNotificationsConfig\"",
                               "notifications");
    }
    auto* controller = LocalNotificationsController::Instance();
    // The callbacks are set before Init so that texts and names can already be resolved when it
    // runs.
    controller->snapshot = &GameSnapshot;
    controller->localize = &Localized;
    controller->dinoName = [](int dinoId)
    {
        auto manager = Catalogue::DinossaurFossilManager::Instance();
        auto dino = manager ? manager->GetDino(dinoId) : nullptr;
        // An unknown dinosaur gives an empty name, not a key as Localized would.
        return dino ? Localized(dino->nameString) : std::string();
    };
    controller->Init(std::make_shared<Notifications::NotificationService>(LocalNotificationsController::Channel,
                                                                          LocalNotificationsController::Channel,
                                                                          LocalNotificationsController::Channel),
                     std::move(config));
}

} // namespace Cretavale::NotificationSchedule
