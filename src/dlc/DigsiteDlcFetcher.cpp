#include "dlc/DigsiteDlcFetcher.h"

#include "collection/inventory/InventoryService.h"
#include "dlc/BackgroundDlcDownloadUi.h"
#include "dlc/DlcDownloadModal.h"
#include "engine/log/Log.h"
#include "progression/levels/LevelInfosService.h"

#include <set>

namespace Cretavale::DlcFetcher
{

DigsiteDlcFetcher::DigsiteDlcFetcher(std::shared_ptr<DlcFetcherService> dlcFetcher, Sources sources)
    : dlcFetcher_(std::move(dlcFetcher)), sources_(std::move(sources))
{
}

std::string DigsiteDlcFetcher::GetDigsiteDlcLabel(int32_t index)
{
    return Expedition::DigsiteContentKey(index);
}

int DigsiteDlcFetcher::GetNumDigsites() const
{
    return sources_.digsiteDinosaurs ? static_cast<int>(sources_.digsiteDinosaurs().size()) : 0;
}

std::vector<std::string> DigsiteDlcFetcher::GetRequiredDlcs() const
{
    std::set<std::string> owned;
    if (sources_.inventoryService)
    {
        for (const auto& fossil : sources_.inventoryService->GetOwnedFossils(false, false))
            owned.insert(fossil->Dinosaur());
    }
    std::vector<std::string> keys;
    auto digsites = sources_.digsiteDinosaurs ? sources_.digsiteDinosaurs() : std::vector<std::vector<std::string>>{};
    for (int32_t index = MIN_DIGSITE_AT_DLC; index < static_cast<int32_t>(digsites.size()); ++index)
    {
        for (const auto& name : digsites[static_cast<size_t>(index)])
        {
            if (owned.count(name))
            {
                keys.push_back(GetDigsiteDlcLabel(index));
                break;
            }
        }
    }
    return keys;
}

std::vector<std::string> DigsiteDlcFetcher::GetDlcsUntilLevel(int level) const
{
    std::vector<std::string> keys;
    if (!sources_.levelInfosService)
        return keys;
    for (int32_t index = MIN_DIGSITE_AT_DLC; index < GetNumDigsites(); ++index)
    {
        if (sources_.levelInfosService->GetDigsiteUnlockLevel(index) - 1 <= level)
            keys.push_back(GetDigsiteDlcLabel(index));
    }
    return keys;
}

std::vector<std::string> DigsiteDlcFetcher::GetOptionalDlcs() const
{
    return GetDlcsUntilLevel(sources_.currentLevel ? sources_.currentLevel() : 1);
}

void DigsiteDlcFetcher::OnLevelUp()
{
    dlcFetcher_->DownloadDlcsInBackground(GetOptionalDlcs(), false).Forget();
}

void DigsiteDlcFetcher::FollowLevelUps(engine::Event<>& levelUp)
{
    levelUp_ = levelUp.Subscribe([this] { OnLevelUp(); });
}

engine::Task<bool> DigsiteDlcFetcher::DownloadDigsite(int32_t index, std::shared_ptr<IDlcDownloadUi> dlcDownloadUi)
{
    return dlcFetcher_->DownloadDlcs({GetDigsiteDlcLabel(index)}, std::move(dlcDownloadUi));
}

engine::Task<bool> DigsiteDlcFetcher::IsDigsiteDownloaded(int32_t index)
{
    if (index < MIN_DIGSITE_AT_DLC)
        return engine::Task<bool>::FromResult(true);
    return dlcFetcher_->IsDlcDownloaded(GetDigsiteDlcLabel(index));
}

engine::Task<bool> DigsiteDlcFetcher::DownloadDigsite(int32_t index, Modal* dlcDownloadUi)
{
    std::shared_ptr<IDlcDownloadUi> ui = Expedition::DlcDownloadModal::AsUi(dynamic_cast<Expedition::DlcDownloadModal*>(dlcDownloadUi));
    if (!ui)
        ui = std::make_shared<BackgroundDlcDownloadUi>(nullptr, false);
    return DownloadDigsite(index, std::move(ui));
}

} // namespace Cretavale::DlcFetcher
