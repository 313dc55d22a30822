#pragma once

#include "digsite/expedition/DigsiteDlcFetcher.h"
#include "dlc/DlcFetcherService.h"
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Cretavale::Inventory
{
class InventoryService;
}
namespace Cretavale::ProgressionTrack
{
class LevelInfosService;
}

namespace Cretavale::DlcFetcher
{

// Which digsite content must be on the device when. The first ten digsites ship with the game; digsite index i
// from 10 on is the content key "Digsite<i>_DLC". Content the player's fossils already need is required at start;
// digsites that unlock up to the next level are fetched in the background (at start and after each level-up);
// any other digsite is downloaded when the player enters it.
class DigsiteDlcFetcher final : public Expedition::IDigsiteDlcFetcher
{
public:
    static constexpr int32_t MIN_DIGSITE_AT_DLC = 10;

    struct Sources
    {
        std::shared_ptr<Inventory::InventoryService> inventoryService;
        std::shared_ptr<ProgressionTrack::LevelInfosService> levelInfosService;
        // The player's level (1-based).
        std::function<int()> currentLevel;
        // The dinosaurs of each digsite in balance order.
        std::function<std::vector<std::vector<std::string>>()> digsiteDinosaurs;
    };

    DigsiteDlcFetcher(std::shared_ptr<DlcFetcherService> dlcFetcher, Sources sources);

    static std::string GetDigsiteDlcLabel(int32_t index);
    std::vector<std::string> GetRequiredDlcs() const;
    std::vector<std::string> GetOptionalDlcs() const;
    std::vector<std::string> GetDlcsUntilLevel(int level) const;
    // A background request for the keys up to the current level, not awaited, no retries.
    void OnLevelUp();
    // Subscribes OnLevelUp to the event for the fetcher's life.
    void FollowLevelUps(engine::Event<>& levelUp);

    engine::Task<bool> DownloadDigsite(int32_t index, std::shared_ptr<IDlcDownloadUi> dlcDownloadUi);
    engine::Task<bool> IsDigsiteDownloaded(int32_t index) override;
    // With the expedition's popup as its UI (a DLC download modal); without one, a silent UI that gives up.
    engine::Task<bool> DownloadDigsite(int32_t index, Modal* dlcDownloadUi) override;

    const std::shared_ptr<DlcFetcherService>& Fetcher() const { return dlcFetcher_; }

private:
    int GetNumDigsites() const;

    std::shared_ptr<DlcFetcherService> dlcFetcher_;
    Sources sources_;
    engine::Subscription levelUp_;
};

} // namespace Cretavale::DlcFetcher
