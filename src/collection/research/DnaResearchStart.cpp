#include "collection/research/DnaResearchStart.h"

#include "collection/research/DnaResearchService.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "database/IDatabaseProvider.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale::Research
{

using ServiceLocator::GameServices;

engine::Task<void> StartDnaResearch()
{
    auto provider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    auto upgrades = GameServices::GetService<Upgrades::DinoUpgradeService>();
    if (!provider || !upgrades)
        throw std::logic_error("the DNA research needs the game database and the dinosaur upgrades");
    std::shared_ptr<DnaResearchService> service =
        co_await DnaResearchService::Create(std::move(provider), nullptr, std::move(upgrades));
    GameServices::RegisterService<DnaResearchService>(service);
    engine::Task<void> initialized = service->Initialized();
    service.reset();
    co_await initialized;
}

} // namespace Cretavale::Research
