/*
 * Builds the museum's reward persistence and registers it together with two thin adapters that the
 * lab screens call. The reward adapter forwards to the persistence object; the placement adapter
 * forwards to the scene's MuseumController.
 */
#include "shell/MuseumLabSeams.h"

#include "database/IDatabaseProvider.h"
#include "economy/credits/ICredits.h"
#include "framework/GameServices.h"
#include "lab-screens/LabScreenSeams.h"
#include "museum/grid/MuseumObjectRewardPersistence.h"
#include "museum/scene/MuseumController.h"

#include <stdexcept>

namespace Cretavale
{

namespace
{
class RewardStore final : public LabScreens::IMuseumObjectRewardStore
{
public:
    explicit RewardStore(std::shared_ptr<Museum::IMuseumObjectRewardPersistence> theRewards)
        : rewards(std::move(theRewards))
    {
    }
    void AddRewardToObject(const std::string& objectId, const std::string& creditName,
                           const std::string& creditPlacement, int32_t creditAmount) override
    {
        rewards->AddRewardToObject(objectId, creditName, creditPlacement, creditAmount);
    }

private:
    // Shared with the service registration, so the persistence lives at least as long as this
    // adapter.
    std::shared_ptr<Museum::IMuseumObjectRewardPersistence> rewards;
};

class LabPlacement final : public LabScreens::IMuseumLabPlacement
{
public:
    // Looks the controller up at each call, so the one adapter registered at the start works
    // across scene changes.
    engine::Task<void> TryAddNewFossilFromLab(std::string dinoName) override
    {
        // Outside the Museum the dinosaur waits in the stash, where the fossil manager put it.
        if (auto* controller = Museum::MuseumController::Instance())
            co_await controller->TryAddNewFossilFromLab(std::move(dinoName));
    }
};
} // namespace

engine::Task<void> StartMuseumObjectRewards()
{
    using ServiceLocator::GameServices;
    auto provider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    if (!provider)
        throw std::logic_error("the museum object rewards need the database provider, and none is registered");
    // Registration waits for this result: if Create throws, none of the three services is
    // registered, and no adapter can hold an unfinished store.
    auto rewards = co_await Museum::MuseumObjectRewardPersistence::Create(provider,
                                                                          GameServices::GetService<QuillGames::ICredits>());
    GameServices::RegisterService<Museum::IMuseumObjectRewardPersistence>(rewards);
    GameServices::RegisterService<LabScreens::IMuseumObjectRewardStore>(std::make_shared<RewardStore>(rewards));
    GameServices::RegisterService<LabScreens::IMuseumLabPlacement>(std::make_shared<LabPlacement>());
}

} // namespace Cretavale
