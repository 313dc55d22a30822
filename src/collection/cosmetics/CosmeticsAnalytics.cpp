/*
 * Sends the analytics events for opening the skin and pose panels and for selecting an entry in
 * them. Opening a panel also changes saved state: the dinosaur is marked as shown after its event
 * is sent. Skins and poses are marked separately.
 */
#include "collection/cosmetics/CosmeticsAnalytics.h"

#include "collection/upgrades/DinoUpgradeService.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "screens/ScreenStateController.h"
#include "services/analytics/SendAnalyticsEvent.h"

namespace Cretavale::Cosmetics
{

using QuillGames::AnalyticsParameter;
using ServiceLocator::GameServices;

namespace
{
// Gives an empty name when the upgrade service is not registered or has no config for the id, so
// the event is still sent.
std::string DinoName(int32_t dinoId)
{
    auto upgrades = GameServices::GetService<Upgrades::DinoUpgradeService>();
    auto dino = upgrades ? upgrades->GetDinoConfig(dinoId) : nullptr;
    return dino ? dino->dinossaurName : std::string();
}

// An absent previous screen is sent as an empty location.
std::string LastScreen()
{
    return ScreenStateController::Instance()->GetPreviousScreen().value_or("");
}
} // namespace

void SkinAnalytics::OpenSkinPanelAnalytics(int32_t dinoId)
{
    auto& session = SaveManager::userInfoSaveData;
    // Has to be read before the mark at the end of this method is set. The first opening for a
    // dinosaur sends 1, and later ones send 0 once the mark is in place.
    const int firstTime = session.GetIsFirstTimeShowingSkinPopupForThisDino(dinoId) ? 1 : 0;
    QuillGames::SendAnalyticsEvent("skin_popup", {AnalyticsParameter("location", LastScreen()),
                                                  AnalyticsParameter("first_time", firstTime),
                                                  AnalyticsParameter("dino_name", DinoName(dinoId))});
    session.SetDinoToHaveShownSkinPopup(dinoId);
}

void SkinAnalytics::SkinSelectedAnalytics(int32_t dinoId, const std::string& skinId)
{
    QuillGames::SendAnalyticsEvent(
        "skin_selected", {AnalyticsParameter("skin_id", skinId), AnalyticsParameter("dino_name", DinoName(dinoId))});
}

void PoseAnalytics::OpenPosePanelAnalytics(int32_t dinoId)
{
    auto& session = SaveManager::userInfoSaveData;
    const int firstTime = session.GetIsFirstTimeShowingPosePopupForThisDino(dinoId) ? 1 : 0;
    QuillGames::SendAnalyticsEvent("pose_popup", {AnalyticsParameter("location", LastScreen()),
                                                  AnalyticsParameter("first_time", firstTime),
                                                  AnalyticsParameter("dino_name", DinoName(dinoId))});
    // Sets the pose mark only, so opening the pose panel does not use up the first time of the
    // skin panel.
    session.SetDinoToHaveShownPosePopup(dinoId);
}

// Selecting reads and sets no first-time mark, so each call sends the same kind of event.
void PoseAnalytics::PoseSelectedAnalytics(int32_t dinoId, const std::string& poseId)
{
    QuillGames::SendAnalyticsEvent(
        "pose_selected", {AnalyticsParameter("pose_id", poseId), AnalyticsParameter("dino_name", DinoName(dinoId))});
}

} // namespace Cretavale::Cosmetics
