#pragma once

#include "economy/income-vault/IIncomeVault.h"
#include "engine/core/Event.h"
#include "screens/Modal.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine
namespace engine::ui
{
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace Cretavale
{
class ModalService;
class RewardedAdButton;
namespace Widgets
{
class NumberRollingAnimation;
}
} // namespace Cretavale

namespace Cretavale::Museum
{

class MuseumSafeOnboarding;


// The popup "MuseumSafeModal": what the safe holds of its capacity, the capacity level, the income a minute; a
// plain collect, a collect doubled by a rewarded ad (or at once with the currency no-ads trinket), and the next
// capacity level for hard currency. Opened with [vault, onboarding or null]. Each collect pays once: the first
// press turns both collect buttons off and closes the popup; a press after that pays nothing.
class MuseumSafeModal final : public Modal
{
public:
    static constexpr const char* Address = "MuseumSafeModal";
    static constexpr const char* LAST_COLLECT_TIME_KEY = "MuseumSafeLastCollectedTime";
    static constexpr const char* ScreenName = "OfflineEarnings";
    static constexpr const char* UpgradePlacement = "UpgradeSafe";
    static constexpr const char* OpenEvent = "vault_open";

    Widgets::NumberRollingAnimation* bodyText = nullptr;
    engine::ui::Image* fillBar = nullptr;
    engine::ui::Text* incomeText = nullptr;
    engine::GameObject* fullSafeHolder = nullptr;
    engine::GameObject* safeImageCollecting = nullptr;
    engine::GameObject* safeImageFull = nullptr;
    engine::GameObject* modalTransform = nullptr;
    RewardedAdButton* adButton = nullptr;
    engine::ui::Button* collectButton = nullptr;
    engine::ui::Text* capacityText = nullptr;
    engine::ui::Text* upgradeLevelText = nullptr;
    engine::GameObject* nextCapacityTextsHolder = nullptr;
    engine::ui::Text* nextCapacityValueText = nullptr;
    engine::ui::Text* costToUpgradeText = nullptr;
    engine::GameObject* upgradeAvailablePanel = nullptr;
    engine::GameObject* maxCapacityLevelPanel = nullptr;
    engine::GameObject* upgradeLockedPanel = nullptr;
    engine::ui::Text* nextUpgradeUnlockLevelText = nullptr;
    engine::GameObject* normalCollectButtonsHolder = nullptr;
    engine::GameObject* onboardingCollectButtonTransform = nullptr;
    // Raised after a doubled collect paid by an ad (the daily quests count it through their own event too).
    engine::Event<> museumSafeQuestEvent;

    void OpenModal(const Parameters& parameters) override;
    void ClosePopup() override;

    // The plain collect.
    void GetReward();
    // The rewarded-ad button's outcome: a watched ad doubles the collect.
    void OnAdFinished(bool hasFinished);
    // A doubled collect without the ad button.
    void GetDoubledReward();
    void OnUpgradeButtonClick();
    // The guided first collect's button.
    void OnOnboardingCollectPressed();

    // The amount shown: the vault's, or at least the guided first collect's minimum while it runs.
    int32_t ShownAmount() const;
    bool CollectButtonsInteractable() const;
    int32_t CollectCooldown() const { return collectCooldown; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Collect(int32_t multiplier);
    void UpdateVaultInfo();
    bool CooldownRunning() const;
    void SetCollectButtons(bool interactable);
    bool OnboardingRunning() const;

    std::shared_ptr<QuillGames::IncomeVault::IIncomeVault> vault;
    std::shared_ptr<MuseumSafeOnboarding> onboarding;
    int32_t collectCooldown = 10;
    int32_t minOnboardingScAmount = 0;
    engine::SubscriptionId vaultListener = 0;
    // Set by the first collect of this opening: later presses (a double tap) pay nothing.
    bool collected = false;
    bool closing = false;
    bool cooldownWaiting = false;
    float onboardingWait = -1;
};

// Opens "MuseumSafeModal" over the vault "CreditVault_SOFT" with the onboarding (may be null) and the callback
// run after a collect; nothing when the income service has no such vault.
void TryShowMuseumSafeModal(ModalService& modals, std::shared_ptr<MuseumSafeOnboarding> onboarding,
                            std::function<void()> callback);

void RegisterMuseumSafeModal();

} // namespace Cretavale::Museum
