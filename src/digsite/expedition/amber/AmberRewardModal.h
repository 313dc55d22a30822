#pragma once

#include "audio/AudioManager.h"
#include "digsite/expedition/amber/AmberRewards.h"
#include "screens/Modal.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Text;
}

namespace Cretavale
{
class ModalService;
}

namespace Cretavale::AmberSystem
{

class IAmberCollection;

// The rewards of an amber during its reveal: up to three cards, pose parts first, two above and one below.
// Parameters: dinosaur id (int32_t), the rewards (std::vector<std::shared_ptr<IAmberReward>>), expedition id
// (int32_t), the DNA accumulated so far in the reveal (int32_t).
class AmberRewardModal : public Modal
{
public:
    static constexpr const char* Address = "AmberRewardModal";
    static constexpr size_t MODAL_REWARDS_LIMIT = 3;
    static constexpr const char* ScreenName = "RewardModal";

    engine::ui::Text* titleText = nullptr;
    engine::ui::Text* dinoNameText = nullptr;
    engine::GameObject* upperGrid = nullptr;
    engine::GameObject* lowerGrid = nullptr;
    AudioClipPtr openModalClip;
    // Texts and names of the popup (the game's collection unless set).
    std::shared_ptr<IAmberCollection> collection;

    void OpenModal(const Parameters& parameters) override;
    // Runs the confirm callback, then closes.
    void Close();

    // The rewards as the cards show them: pose parts first, then the rest, each kind in its order.
    static std::vector<std::shared_ptr<IAmberReward>> SortForCards(std::vector<std::shared_ptr<IAmberReward>> rewards);

private:
    void AddCard(engine::GameObject& grid, const IAmberReward& reward, int32_t dinoId, int32_t expeditionId,
                 int32_t accumulatedDna, size_t index);
};

// Opens "AmberRewardModal" under `parent` with the one reward; `closeCallback` runs when it closes.
void ShowAmberRewardModal(ModalService& modals, int32_t dinoId, std::shared_ptr<IAmberReward> reward,
                          int32_t originalExpeditionId, int32_t accumulatedDna, engine::GameObject* parent,
                          std::function<void()> closeCallback);

// The popup's object template.
void RegisterAmberRewardModal();

} // namespace Cretavale::AmberSystem
