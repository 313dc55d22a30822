#pragma once

#include "digsite/IDigsiteAmberSource.h"

#include <memory>
#include <optional>

namespace Cretavale::AmberSystem
{

class AmberService;

// What the dig's generator asks of amber, answered by the amber service and the fossil manager's revealed
// dinosaurs. Registered by the amber start. Main thread only.
class AmberDigsiteSource final : public Digsite::IDigsiteAmberSource
{
public:
    explicit AmberDigsiteSource(std::shared_ptr<AmberService> service);

    bool GetHasUnlockedAmberFeature() const override;
    std::optional<Digsite::DigsiteAmberPlacement> GetDigsiteAmberConfig(int32_t expeditionId) const override;
    bool TryLuckProtectAmberAppearance(float appearChanceInDigsite) override;
    void RecordAmberNotPlaced() override;
    std::vector<std::string> GetRevealedDinoNamesInDigsite(int32_t expeditionId) const override;

private:
    std::shared_ptr<AmberService> service_;
    // The streaks as they stood before the last roll.
    std::optional<Digsite::AppearanceStreakSnapshot> beforeLastRoll_;
};

} // namespace Cretavale::AmberSystem
