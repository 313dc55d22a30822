#include "collection/cosmetics/CosmeticsAnalytics.h"

#include "collection/upgrades/DinoUpgradeService.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "screens/ScreenStateController.h"
#include "services/analytics/IAnalytics.h"

namespace Cretavale::Cosmetics
{

using QuillGames::AnalyticsParameter;
using ServiceLocator::GameServices;

namespace
{
void Send(const std::string& name, const std::vector<AnalyticsParameter>& parameters)
{
    if (auto analytics = GameServices::GetService<QuillGames::IAnalytics>())
        analytics->SendEvent(name, parameters);
}

std::string DinoName(int32_t dinoId)
{
    auto upgrades = GameServices::GetService<Upgrades::DinoUpgradeService>();
    auto dino = upgrades ? upgrades->GetDinoConfig(dinoId) : nullptr;
    return dino ? dino->dinossaurName : std::string();
}

std::string LastScreen()
{
    return ScreenStateController::Instance()->GetPreviousScreen().value_or("");
}
} // namespace

void SkinAnalytics::OpenSkinPanelAnalytics(int32_t dinoId)
{
    auto& session = SaveManager::userInfoSaveData;
    const int firstTime = session.GetIsFirstTimeShowingSkinPopupForThisDino(dinoId) ? 1 : 0;
    Send("skin_popup", {AnalyticsParameter("location", LastScreen()), AnalyticsParameter("first_time", firstTime),
                        AnalyticsParameter("dino_name", DinoName(dinoId))});
    session.SetDinoToHaveShownSkinPopup(dinoId);
}

void SkinAnalytics::SkinSelectedAnalytics(int32_t dinoId, const std::string& skinId)
{
    Send("skin_selected", {AnalyticsParameter("skin_id", skinId), AnalyticsParameter("dino_name", DinoName(dinoId))});
}

void PoseAnalytics::OpenPosePanelAnalytics(int32_t dinoId)
{
    auto& session = SaveManager::userInfoSaveData;
    const int firstTime = session.GetIsFirstTimeShowingPosePopupForThisDino(dinoId) ? 1 : 0;
    Send("pose_popup", {AnalyticsParameter("location", LastScreen()), AnalyticsParameter("first_time", firstTime),
                        AnalyticsParameter("dino_name", DinoName(dinoId))});
    session.SetDinoToHaveShownPosePopup(dinoId);
}

void PoseAnalytics::PoseSelectedAnalytics(int32_t dinoId, const std::string& poseId)
{
    Send("pose_selected", {AnalyticsParameter("pose_id", poseId), AnalyticsParameter("dino_name", DinoName(dinoId))});
}

} // namespace Cretavale::Cosmetics
