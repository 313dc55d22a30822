/*
 * Two start steps that build the decoration services and register them with GameServices.
 * StartMuseumDecorationConfigCache must run first, because StartDecorations takes its
 * configurations from the cache registered there.
 */
#include "museum/decorations/DecorationsStart.h"

#include "balance/GameBalanceManager.h"
#include "database/IDatabaseProvider.h"
#include "framework/GameServices.h"
#include "museum/catalogue/MuseumConfigCaches.h"
#include "museum/decorations/DecorationConstruction.h"
#include "museum/decorations/DecorationItemModel.h"
#include "museum/decorations/DecorationPointsService.h"

#include <stdexcept>

namespace Cretavale::Museum
{

using ServiceLocator::GameServices;

engine::Task<void> StartMuseumDecorationConfigCache()
{
    auto objects = GameServices::GetService<MuseumObjectConfigCache>();
    // The object configurations must be registered before this step; a missing cache ends it with
    // an exception.
    if (!objects)
        throw std::logic_error("the decoration configurations come from the museum object configurations");
    GameServices::RegisterService<MuseumDecorationConfigCache>(MuseumDecorationConfigCache::FromObjects(*objects));
    DecorationConstructionRules::RegisterFencePrefabs();
    co_return;
}

engine::Task<void> StartDecorations()
{
    auto cache = GameServices::GetService<MuseumDecorationConfigCache>();
    auto provider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    if (!cache || !provider)
        throw std::logic_error("the decorations need their configurations and the game database");
    // Nothing is registered until the catalogue has loaded, so a failure here leaves no
    // half-started decoration services behind.
    std::shared_ptr<DecorationItemModel> model =
        co_await DecorationItemModel::Create(std::move(cache), GameBalanceManager::DecorationsBalance(), std::move(provider));
    // Both registrations share one instance, so the grid and the shop see the same construction
    // state.
    GameServices::RegisterService<DecorationItemModel>(model);
    GameServices::RegisterService<IDecorationItemModel>(model);
    auto filter = std::make_shared<MuseumDecorationPointsSingleFilter>();
    GameServices::RegisterService<IMuseumDecorationPointsFilter>(filter);
    // The points service counts the saved grid in its constructor and needs the loaded model for
    // it. It shares the registered filter, so both report the same highlight.
    GameServices::RegisterService<IDecorationPointsService>(std::make_shared<DecorationPointsService>(model, filter));
}

} // namespace Cretavale::Museum
