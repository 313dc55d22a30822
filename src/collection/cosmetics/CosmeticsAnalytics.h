#pragma once

#include <cstdint>
#include <string>

namespace Cretavale::Cosmetics
{

// The skin panel's events, through the registered IAnalytics.
class SkinAnalytics
{
public:
    // "skin_popup" with the screen the player came from, whether the panel opens for this dinosaur for the first
    // time, and its name; then the dinosaur counts as shown in the older session record.
    static void OpenSkinPanelAnalytics(int32_t dinoId);
    static void SkinSelectedAnalytics(int32_t dinoId, const std::string& skinId);
};

// The pose panel's events, through the registered IAnalytics.
class PoseAnalytics
{
public:
    static void OpenPosePanelAnalytics(int32_t dinoId);
    static void PoseSelectedAnalytics(int32_t dinoId, const std::string& poseId);
};

} // namespace Cretavale::Cosmetics
