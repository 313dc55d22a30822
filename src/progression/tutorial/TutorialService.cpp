/*
 * Answers the game's questions about the guided tutorial from the saved row, the inventory's count
 * of revealed fossils and two remote values read once at construction. Create loads the save
 * before the constructor runs, and the constructor copies the stored part into memory. The digsite
 * getters go through CurrentPartConfig, which looks up that in-memory part, so changing the stored
 * part alone does not change their answers. EndTutorial allows saving, writes the held-back
 * records and marks the onboarding done, in that order.
 */
#include "progression/tutorial/TutorialService.h"

#include "database/IDatabaseProvider.h"
#include "engine/log/Log.h"
#include "legacy-save/SaveManager.h"
#include "services/remote-config/IRemoteConfig.h"

#include <stdexcept>

namespace Cretavale::Tutorial
{

namespace
{
constexpr const char* Channel = "tutorial";
// More revealed fossils than this complete the tutorial's first dinosaur.
constexpr int FirstDinoFossils = 6;

// A value that does not read is logged and replaced by a value-initialised T, so construction
// carries on with the config type's own defaults.
template <class T> T ReadRemote(QuillGames::IRemoteConfig& remoteConfig, const char* key)
{
    if (std::optional<T> value = remoteConfig.GetValue<T>(key))
        return *value;
    engine::Log::Error(std::string("[TutorialService] No value for \"") + key + "\"; the tutorial has no overrides",
                       Channel);
    return T{};
}
} // namespace

TutorialService::TutorialService(std::shared_ptr<TutorialSave> tutorialSave,
                                 std::shared_ptr<ITutorialInventory> inventory, QuillGames::IRemoteConfig& remoteConfig)
    : save(std::move(tutorialSave)), inventoryService(std::move(inventory)),
      onboardingDigsiteConfigs(ReadRemote<OnboardingDigsiteConfigs>(remoteConfig, OnboardingDigsiteConfigs::Key)),
      onboardingLabConfig(ReadRemote<OnboardingLabConfig>(remoteConfig, OnboardingLabConfig::Key))
{
    // Tests the members, because the parameters were already moved from in the initialiser list.
    if (!save || !inventoryService)
        throw std::invalid_argument("the tutorial needs its save and the inventory");
    currentTutorialPart = save->GetTutorialPart();
    fossilUncovered = inventoryService->SubscribeFossilUncovered([this] { NotifyFirstDinoComplete(); });
}

engine::Task<std::shared_ptr<TutorialService>>
TutorialService::Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider,
                        std::shared_ptr<ITutorialInventory> inventory,
                        std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig)
{
    if (!remoteConfig)
        throw std::invalid_argument("the tutorial needs the remote configuration");
    // The constructor reads remoteConfig and keeps no reference to it, so the pointer held by this
    // coroutine only has to last until the service is built.
    std::shared_ptr<TutorialSave> tutorialSave = co_await TutorialSave::Create(std::move(provider));
    co_return std::make_shared<TutorialService>(std::move(tutorialSave), std::move(inventory), *remoteConfig);
}

bool TutorialService::HasFinishedFirstDino() const
{
    // The comparison is strict: 6 revealed fossils give false, the 7th gives true.
    return inventoryService->GetRevealedFossilsCount() > FirstDinoFossils;
}

void TutorialService::NotifyFirstDinoComplete()
{
    if (!HasFinishedFirstDino())
        return;
    // Once per run: gone before the listeners run, so one that uncovers a fossil does not raise it again.
    fossilUncovered.Reset();
    onFirstDinoComplete.Invoke();
}

const OnboardingDigsiteConfig& TutorialService::CurrentPartConfig() const
{
    // A static empty config lets a part without an entry still be returned by reference; its
    // fossil list has size 0.
    static const OnboardingDigsiteConfig none;
    auto found = onboardingDigsiteConfigs.DigsiteConfigForEachPartDict.find(currentTutorialPart);
    if (found != onboardingDigsiteConfigs.DigsiteConfigForEachPartDict.end())
        return found->second;
    // The getters may ask for the same part many times, so the parts already reported are
    // remembered; the list is mutable because the lookup is const.
    if (std::find(partsLoggedMissing.begin(), partsLoggedMissing.end(), currentTutorialPart) ==
        partsLoggedMissing.end())
    {
        partsLoggedMissing.push_back(currentTutorialPart);
        engine::Log::Error("[TutorialService] \"" + std::string(OnboardingDigsiteConfigs::Key) +
                               "\" has no dig for tutorial part " + std::to_string(currentTutorialPart) +
                               "; the digsite places no tutorial bones",
                           Channel);
    }
    return none;
}

std::vector<std::string> TutorialService::GetFossilNamesForCurrentPart() const
{
    return CurrentPartConfig().NameOfFossilsToSpawn;
}

int TutorialService::GetFossilAmountForCurrentPart() const
{
    return static_cast<int>(CurrentPartConfig().NameOfFossilsToSpawn.size());
}

int TutorialService::GetDigsiteEmptySpaceAmountForCurrentPart() const
{
    return CurrentPartConfig().EmptySpaceAmount;
}

void TutorialService::SaveHeldBackRecords()
{
    SaveManager::SaveAll();
    inventoryService->SaveAllInventoryToDatabase();
    // Empty until the lab hands its function in, and calling an empty std::function throws.
    if (labBoxesSave)
        labBoxesSave();
}

void TutorialService::EndTutorial()
{
    // The done flag is stored last, so an exception from one of the writes leaves the onboarding
    // unfinished instead of done with records missing.
    SaveManager::onboardingAllowSave = true;
    SaveHeldBackRecords();
    save->SetGuidedOnboardingDone(true);
    engine::Log::Info("[TutorialService] The guided onboarding is done", Channel);
}

} // namespace Cretavale::Tutorial
