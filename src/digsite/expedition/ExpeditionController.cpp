/*
 * Runs the expedition map's actions: unlocking a digsite by player level, building a visit and
 * entering it. An entry goes through OnEnterExpeditionPressed, which holds the guard and turns
 * errors into results, and Enter, which checks the content, downloads it if needed, builds the
 * visit, takes the payment and only then stores the visit and loads the dig scene. Building goes
 * from GenerateExpeditionData to SetFossils, which hands the bones to the tutorial or to
 * DrawFossils. The static builders read the balance, the services and one shared random generator,
 * so they need no controller.
 */
#include "digsite/expedition/ExpeditionController.h"

#include "collection/catalogue/DinossaurConfig.h"
#include "collection/inventory/InventoryService.h"
#include "digsite/expedition/DigsiteDlcFetcher.h"
#include "digsite/expedition/ExpeditionAnalytics.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsPlacements.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "screens/ModalService.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenBlockerManager.h"
#include "tutorial-gate/ITutorialService.h"

#include <algorithm>

namespace Cretavale::Expedition
{

using ServiceLocator::GameServices;

namespace
{
constexpr const char* kChannel = "expedition";

// The input blocker for as long as the scope lasts, also when what it guards throws or is abandoned.
class BlockerScope
{
public:
    // The scope covers co_await as well: the object lives in the coroutine's frame, and destroying
    // that frame runs the destructor.
    BlockerScope() { ScreenBlockerManager::Instance()->ActivateScreenBlocker(nullptr, nullptr); }
    ~BlockerScope()
    {
        // Looked up again because the scope can end long after it began; with no instance left
        // there is nothing to release.
        if (auto* blocker = ScreenBlockerManager::Instance())
            blocker->DeactivateScreenBlocker();
    }
    // A copy would release the blocker a second time for a single activation.
    BlockerScope(const BlockerScope&) = delete;
    BlockerScope& operator=(const BlockerScope&) = delete;
};

// The switch is declared only in development builds, so callers ask here instead of naming it,
// which would not compile elsewhere.
bool FullOfFossils()
{
#if CRETAVALE_DEV_BUILD
    return ExpeditionController::digsiteFullOfFossils;
#else
    return false;
#endif
}

// The tutorial's bones for its current part, matched by name in the pool (each pool bone once). A name the pool
// does not have is left out.
std::vector<DigsiteFossilConfig> TutorialFossils(const ITutorialService& tutorial,
                                                 const std::vector<DigsiteFossilConfig>& pool, int32_t expeditionId)
{
    std::vector<DigsiteFossilConfig> chosen;
    // Marks pool entries by position, so a name listed twice needs two bones of that name: with
    // one in the pool, the first request takes it and the second is logged.
    std::vector<bool> used(pool.size(), false);
    // The result follows the order of the tutorial's names, not that of the pool.
    for (const std::string& name : tutorial.GetFossilNamesForCurrentPart())
    {
        bool found = false;
        for (size_t i = 0; i < pool.size() && !found; ++i)
            if (!used[i] && pool[i].Name() == name)
            {
                used[i] = true;
                chosen.push_back(pool[i]);
                found = true;
            }
        if (!found)
            engine::Log::Error("[ExpeditionController] The tutorial's bone \"" + name + "\" is not in digsite " +
                                   std::to_string(expeditionId) + "; it is left out",
                               kChannel);
    }
    return chosen;
}
} // namespace

ExpeditionController::ExpeditionController(std::shared_ptr<ExpeditionModel> model) : model_(std::move(model))
{
    // Does nothing when the model was already initialised.
    model_->Initialize();
    // The guard against a second entry lasts until the scene has changed.
    sceneLoaded_ = SceneLoader::OnSceneLoaded().Subscribe([this](const std::string&) { entering_ = false; });
}

// Answers from the player's level alone: true as soon as the digsite may be unlocked, whether or
// not the save marks it as unlocked.
bool ExpeditionController::IsExpeditionUnlocked(int32_t expeditionId)
{
    return model_->CanUnlockExpedition(expeditionId);
}

void ExpeditionController::OnExpeditionCardPressed(int32_t expeditionId)
{
    model_->RefreshLocationSaveData(expeditionId);
}

bool ExpeditionController::OnUnlockCardPressed(int32_t expeditionId)
{
    if (!model_->CanUnlockExpedition(expeditionId))
        return false;
    model_->UnlockLocation(expeditionId);
    // Raised after the save and the model's copy are updated, so a listener that reads the model
    // sees the new state.
    CardUnlocked.Invoke(expeditionId);
    return true;
}

engine::Task<ExpeditionEntryResult> ExpeditionController::OnEnterExpeditionPressed(int32_t expeditionId)
{
    if (entering_)
    {
        engine::Log::Warning("[ExpeditionController] An entry is under way; the press on digsite " +
                                 std::to_string(expeditionId) + " is ignored",
                             kChannel);
        co_return ExpeditionEntryResult::BUSY;
    }
    // Set before the first co_await; on the single main thread no other press can run between the
    // test above and this line.
    entering_ = true;
    ExpeditionEntryResult result = ExpeditionEntryResult::FAILED;
    try
    {
        result = co_await Enter(expeditionId);
    }
    catch (const engine::OperationCanceled&)
    {
        throw;
    }
    catch (const std::exception& error)
    {
        // Any other error becomes a result here, so the code below still runs and lifts the guard
        // for another try.
        engine::Log::Error("[ExpeditionController] Entering digsite " + std::to_string(expeditionId) +
                               " failed: " + error.what(),
                           kChannel);
        result = ExpeditionEntryResult::FAILED;
    }
    // Once paid, the guard stays until the dig scene has loaded.
    if (result != ExpeditionEntryResult::ENTERED)
        entering_ = false;
    co_return result;
}

// The steps of one entry, in an order that matters: everything that can fail for lack of content
// or balance data comes before the payment, and nothing is stored or loaded until the payment
// succeeds. It leaves entering_ to its caller.
engine::Task<ExpeditionEntryResult> ExpeditionController::Enter(int32_t expeditionId)
{
    const ExpeditionConfig* found = model_->GetExpeditionConfigById(expeditionId);
    if (!found)
    {
        engine::Log::Error("[ExpeditionController] The map has no digsite " + std::to_string(expeditionId), kChannel);
        co_return ExpeditionEntryResult::UNKNOWN_DIGSITE;
    }
    // Copied into the coroutine's frame, so the steps after each suspension do not depend on a
    // pointer into the model's map.
    const ExpeditionConfig config = *found;

    bool downloaded = false;
    {
        // Held for the check only: the inner block ends before the popup opens, so input is not
        // blocked by this scope during a download.
        BlockerScope blocker;
        engine::Task<bool> asked = DigsiteContentFetcher()->IsDigsiteDownloaded(expeditionId);
        downloaded = co_await asked;
    }
    if (!downloaded)
    {
        Modal* progress = nullptr;
        if (auto modals = GameServices::GetService<ModalService>())
        {
            modals->LoadAndOpenModal<Modal>(DlcDownloadModalAddress, true, nullptr, nullptr, nullptr, {std::any(true)});
            engine::Task<Modal*> instance = modals->GetModalInstance<Modal>(DlcDownloadModalAddress);
            // Gives up this reference to the service before suspending, so the wait for the popup
            // does not keep it alive.
            modals.reset();
            progress = co_await instance;
        }
        if (!progress)
            engine::Log::Warning("[ExpeditionController] The download popup did not open; digsite " +
                                     std::to_string(expeditionId) + " downloads without it",
                                 kChannel);
        // The popup only accompanies the download: progress may be null here, and the download is
        // still asked for.
        engine::Task<bool> download = DigsiteContentFetcher()->DownloadDigsite(expeditionId, progress);
        if (!co_await download)
        {
            engine::Log::Warning("[ExpeditionController] Digsite " + std::to_string(expeditionId) +
                                     " could not be downloaded; nothing was paid",
                                 kChannel);
            co_return ExpeditionEntryResult::NOT_DOWNLOADED;
        }
    }

    // Built and checked before anything is paid.
    ExpeditionData visit;
    try
    {
        // The 0 leaves the number of bones to the digsite's balance range.
        visit = GenerateExpeditionData(config, 0);
    }
    catch (const std::exception& error)
    {
        engine::Log::Error("[ExpeditionController] The visit to digsite " + std::to_string(expeditionId) +
                               " cannot be built (" + error.what() + "); nothing was paid",
                           kChannel);
        co_return ExpeditionEntryResult::CANNOT_BUILD;
    }

    auto credits = GameServices::GetService<CreditsService>();
    if (!credits)
    {
        engine::Log::Error("[ExpeditionController] There is no credits service to pay a visit", kChannel);
        co_return ExpeditionEntryResult::FAILED;
    }
    // The last step that can refuse the entry. The price is read from the balance at this moment,
    // and a refusal drops the built visit without touching the current one.
    if (!credits->TrySpendCredit(CreditsNames::SC, config.expeditionCost(), CreditsPlacements::EXPEDITION_BUY, true))
        co_return ExpeditionEntryResult::NOT_ENOUGH_CURRENCY;

    // Must come before LoadScene, since the visit reaches the dig scene through this run-wide
    // slot. The local visit is moved from and not used again.
    ExpeditionModel::CurrentExpeditionData() = std::move(visit);
    ExpeditionAnalytics::SendExpeditionStartedEvent(config, false);
    SceneLoader::LoadScene(DigsiteScene);
    co_return ExpeditionEntryResult::ENTERED;
}

// Copies the digsite's identity and chances into the visit, then draws the amounts. The record is
// fetched first because the config's getters answer zero without one, which would give an empty
// visit instead of an error.
ExpeditionData ExpeditionController::GenerateExpeditionData(const ExpeditionConfig& config, int overrideFossilAmount)
{
    auto balance = config.Balance();
    if (!balance)
        throw ExpeditionBuildError("digsite " + std::to_string(config.expeditionId) + " has no balance data");

    engine::IRandom& random = engine::Random::Shared();
    ExpeditionData data;
    data.expeditionId = config.expeditionId;
    data.expeditionName = config.expeditionName;
    data.defaultBlock = config.defaultBlock;
    data.theme = config.theme;
    data.clusterBlockChance = config.ClusterBlockChance();
    data.clusterEmptySpaceChance = config.ClusterEmptySpaceChance();
    data.dimensions = GridDimensions{5, 3, 18};
    // Keeps the depth a valid index along y: with a y of 3 the range is 0 to 2, so a balance value
    // of 7 becomes 2 and -1 becomes 0.
    data.fossilMinDepth = std::clamp(config.fossilMinDepth(), 0, data.dimensions.y - 1);

    // During the guided onboarding the tutorial sets the number of empty spaces in place of the
    // balance; without a tutorial service the field keeps its initial value.
    if (HasFinishedInitialGuidedOnboarding())
    {
        const GameBalanceMinMax empty = config.emptySpacesRange();
        data.emptySpaces = random.Range(empty.min, empty.max);
    }
    else if (auto tutorial = GameServices::GetService<ITutorialService>())
        data.emptySpaces = tutorial->GetDigsiteEmptySpaceAmountForCurrentPart();

    // Each entry gets its own draw, including one whose unknown block kind left it with an empty
    // id.
    for (const GameBalanceBlocks& block : config.BlockRangeList())
        data.blocksAmountList.push_back(BlockAmount{block.id, random.Range(block.min, block.max)});

    data.fossilConfigList = SetFossils(config, overrideFossilAmount);
    return data;
}

std::vector<DigsiteFossilConfig> ExpeditionController::SetFossils(const ExpeditionConfig& config,
                                                                  int overrideFossilAmount)
{
    engine::IRandom& random = engine::Random::Shared();
    int target = overrideFossilAmount;
    // A non-zero override skips the balance range. Otherwise a range of 3 to 5 calls Range(3, 6)
    // and gives 3, 4 or 5, while one written as 5 to 3 gives 5.
    if (target == 0)
    {
        const GameBalanceMinMax range = config.fossilAmountRange();
        // Both ends included; a range written backwards gives its minimum.
        target = range.max >= range.min ? random.Range(range.min, range.max + 1) : range.min;
    }

    std::vector<DigsiteFossilConfig> pool;
    for (const auto& dino : config.DinossaurConfigList())
        for (DigsiteFossilConfig bone : dino->fossilConfigs)
        {
            // Works on the loop's own copy, so the catalogue's bone stays unchanged. DrawFossils
            // later asks the inventory by this bone's DinoId.
            bone.Init(dino->id);
            pool.push_back(std::move(bone));
        }

    // Placed after the range and the override so that the switch wins over both.
    if (FullOfFossils())
        target = FullOfFossilsTarget;

    // During the onboarding the target plays no part: the visit holds the bones the tutorial
    // names, or none without a tutorial service.
    if (!HasFinishedInitialGuidedOnboarding())
    {
        if (auto tutorial = GameServices::GetService<ITutorialService>())
            return TutorialFossils(*tutorial, pool, config.expeditionId);
        return {};
    }

    return DrawFossils(std::move(pool), target, config.newFossilPreferencePercentage());
}

std::vector<DigsiteFossilConfig> ExpeditionController::DrawFossils(std::vector<DigsiteFossilConfig> pool, int target,
                                                                   float newFossilPreference)
{
    engine::IRandom& random = engine::Random::Shared();
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    std::vector<DigsiteFossilConfig> result;
    // A refused bone stays in the pool and still uses up a draw, so the cap ends the loop when
    // only owned bones remain and keep being refused. The result can therefore be shorter than the
    // target; a target of 0 or less gives an empty list.
    for (int draw = 0; draw < MaxFossilDraws && static_cast<int>(result.size()) < target && !pool.empty(); ++draw)
    {
        const auto index = static_cast<size_t>(random.Range(0, static_cast<int32_t>(pool.size())));
        const DigsiteFossilConfig& bone = pool[index];
        // Without an inventory no bone counts as owned, so every draw is taken.
        const bool owned = inventory && inventory->DinoHasFossil(bone.DinoId, bone.Name());
        // With a preference of 0.8 an owned bone is taken on about one draw in five; with 1 it is
        // never taken, as no value in 0..1 exceeds it.
        if (!owned || random.Value() > newFossilPreference)
        {
            // The copy must come before the erase, because bone refers to the element being
            // erased.
            result.push_back(bone);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    return result;
}

} // namespace Cretavale::Expedition
