#include "digsite/expedition/DigsiteDlcFetcher.h"

#include "balance/ContentNames.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"

namespace Cretavale::Expedition
{

engine::Task<bool> ShippedDigsiteContent::IsDigsiteDownloaded(int32_t index)
{
    for (const auto& digsite : ContentNames::Digsites)
        if (digsite.id == index)
            return engine::Task<bool>::FromResult(true);
    return engine::Task<bool>::FromResult(false);
}

engine::Task<bool> ShippedDigsiteContent::DownloadDigsite(int32_t index, Modal*)
{
    engine::Log::Error("[ShippedDigsiteContent] There is no content to download for digsite " + std::to_string(index),
                       "expedition");
    return engine::Task<bool>::FromResult(false);
}

std::shared_ptr<IDigsiteDlcFetcher> DigsiteContentFetcher()
{
    if (auto registered = ServiceLocator::GameServices::GetService<IDigsiteDlcFetcher>())
        return registered;
    return std::make_shared<ShippedDigsiteContent>();
}

} // namespace Cretavale::Expedition
