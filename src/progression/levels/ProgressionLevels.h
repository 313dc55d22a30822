#pragma once

#include "collection/research/ResearchSeams.h"

#include <memory>

namespace Cretavale::ProgressionTrack
{
class LevelInfosService;
}

namespace Cretavale::Research
{

// The progression's answer to IPlayerLevels: the player's level from ExperienceManager, the unlock levels from the
// level table. The start hands it to the DNA research.
class ProgressionLevels final : public IPlayerLevels
{
public:
    explicit ProgressionLevels(std::shared_ptr<const ProgressionTrack::LevelInfosService> levelInfos);

    int GetCurrentLevel() const override;
    int GetFeatureUnlockLevel(const std::string& featureId) const override;

private:
    std::shared_ptr<const ProgressionTrack::LevelInfosService> levelInfos_;
};

} // namespace Cretavale::Research
