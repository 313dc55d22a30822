/*
 * Builds the power-up service at start and registers it twice: as itself, and behind a small
 * adapter through which quest rewards add radar charges. Registration waits for Create to finish,
 * so other code cannot find a service whose save is still loading.
 */
#include "digsite/powerups/PowerUpStart.h"

#include "database/IDatabaseProvider.h"
#include "digsite/powerups/PowerUpService.h"
#include "framework/GameServices.h"
#include "progression/quests/QuestSeams.h"
#include "services/remote-config/IRemoteConfig.h"

#include <stdexcept>

namespace Cretavale::PowerUps
{

using ServiceLocator::GameServices;

namespace
{
// The quests' radar rewards go into the charges the player owns.
class QuestPowerUps final : public DailyQuest::IQuestPowerUps
{
public:
    explicit QuestPowerUps(std::shared_ptr<PowerUpService> service) : service_(std::move(service)) {}
    void AcquireRadar(int32_t amount) override { service_->AcquirePowerUp(PowerUpType::RADAR, amount); }

private:
    std::shared_ptr<PowerUpService> service_;
};
} // namespace

engine::Task<void> StartPowerUps()
{
    auto provider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    // Checked before anything is registered, so a failed start leaves neither service behind.
    if (!provider)
        throw std::logic_error("the power-ups need the game database");
    std::shared_ptr<PowerUpService> service =
        co_await PowerUpService::Create(std::move(provider), GameServices::GetService<QuillGames::IRemoteConfig>());
    GameServices::RegisterService<PowerUpService>(service);
    // The adapter shares ownership of the same service, so quest rewards and purchases land in one
    // inventory.
    GameServices::RegisterService<DailyQuest::IQuestPowerUps>(std::make_shared<QuestPowerUps>(service));
}

} // namespace Cretavale::PowerUps
