/*
 * Puts the lab's three services together in the order storage, boxes, research, each start
 * function registering the shared object that a later one looks up. They therefore have to run in
 * that order, once the game database, the inventory and the credits are registered. A required
 * service that is absent ends the start with an exception. Only the first function waits for
 * anything; the other two return a completed task.
 */
#include "lab/LabStart.h"

#include "collection/inventory/InventoryService.h"
#include "database/IDatabaseProvider.h"
#include "economy/game-credits/CreditsService.h"
#include "framework/GameServices.h"
#include "lab/LabBoxPersistence.h"
#include "lab/LabBoxService.h"
#include "lab/LabService.h"
#include "progression/tutorial/TutorialService.h"
#include "services/remote-config/IRemoteConfig.h"

#include <stdexcept>
#include <string>

namespace Cretavale::Lab
{

using ServiceLocator::GameServices;

namespace
{
// Turns a missing service into an error that names both the service and who needs it, at the start
// rather than at a later use of a null pointer.
template <class T> std::shared_ptr<T> Require(const char* what, const char* row)
{
    auto service = GameServices::GetService<T>();
    if (!service)
        throw std::logic_error(std::string(row) + " needs " + what + ", and none is registered");
    return service;
}
} // namespace

engine::Task<void> StartLabBoxPersistence()
{
    auto provider = Require<QuillGames::Database::IDatabaseProvider>("the game database", "the lab box persistence");
    std::shared_ptr<LabBoxPersistence> persistence = co_await LabBoxPersistence::Create(std::move(provider));
    GameServices::RegisterService<LabBoxPersistence>(persistence);
    // The tutorial writes the boxes at its checkpoints, right after the inventory.
    if (auto tutorial = GameServices::GetService<Tutorial::TutorialService>())
    {
        // Held weakly, so the tutorial's callback does not keep the persistence alive; once it is
        // gone, a checkpoint saves no boxes.
        std::weak_ptr<LabBoxPersistence> boxes = persistence;
        tutorial->SetLabBoxesSave(
            [boxes]
            {
                if (auto alive = boxes.lock())
                    alive->SaveAllBoxesToDatabase();
            });
    }
}

engine::Task<void> StartLabBoxService()
{
    auto inventory = Require<Inventory::InventoryService>("the inventory", "the lab's boxes");
    auto persistence = Require<LabBoxPersistence>("the lab box persistence", "the lab's boxes");
    GameServices::RegisterService<LabBoxService>(
        std::make_shared<LabBoxService>(std::move(inventory), std::move(persistence)));
    return engine::CompletedTask();
}

engine::Task<void> StartLabService()
{
    auto inventory = Require<Inventory::InventoryService>("the inventory", "the lab service");
    auto boxes = Require<LabBoxService>("the lab's boxes", "the lab service");
    auto credits = Require<CreditsService>("the credits service", "the lab service");
    // Looked up without Require: a missing remote config is passed on to LabService as null.
    auto remote = GameServices::GetService<QuillGames::IRemoteConfig>();
    GameServices::RegisterService<LabService>(
        std::make_shared<LabService>(std::move(inventory), std::move(boxes), std::move(credits), std::move(remote)));
    return engine::CompletedTask();
}

} // namespace Cretavale::Lab
