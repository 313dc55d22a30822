#include "collection/research/DnaResearchStart.h"

#include "collection/research/DnaResearchService.h"
#include "collection/research/ProgressionLevels.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "database/IDatabaseProvider.h"
#include "framework/GameServices.h"
#include "progression/levels/LevelInfosService.h"

#include <stdexcept>

namespace Cretavale::Research
{

using ServiceLocator::GameServices;

engine::Task<void> StartDnaResearch()
{
    auto provider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    auto upgrades = GameServices::GetService<Upgrades::DinoUpgradeService>();
    auto levelInfos = GameServices::GetService<ProgressionTrack::LevelInfosService>();
    if (!provider || !upgrades || !levelInfos)
        throw std::logic_error("the DNA research needs the game database, the dinosaur upgrades and the level table");
    auto levels = std::make_shared<ProgressionLevels>(std::move(levelInfos));
    std::shared_ptr<DnaResearchService> service =
        co_await DnaResearchService::Create(std::move(provider), nullptr, std::move(upgrades), std::move(levels));
    GameServices::RegisterService<DnaResearchService>(service);
    engine::Task<void> initialized = service->Initialized();
    service.reset();
    co_await initialized;
}

} // namespace Cretavale::Research
