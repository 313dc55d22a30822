/*
 * Names a digsite's downloadable content and picks who answers for it: the registered fetcher or a
 * stand-by that knows only the shipped digsites.
 */
#include "digsite/expedition/DigsiteDlcFetcher.h"

#include "balance/ContentNames.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"

namespace Cretavale::Expedition
{

std::string DigsiteContentKey(int32_t index)
{
    return "Digsite" + std::to_string(index) + "_DLC";
}

engine::Task<bool> ShippedDigsiteContent::IsDigsiteDownloaded(int32_t index)
{
    // Indexes count from 0, so ShippedDigsites itself is the first one not on the device.
    return engine::Task<bool>::FromResult(index >= 0 && index < ContentNames::ShippedDigsites);
}

engine::Task<bool> ShippedDigsiteContent::DownloadDigsite(int32_t index, Modal*)
{
    engine::Log::Error("[ShippedDigsiteContent] There is no content to download for digsite " + std::to_string(index),
                       "expedition");
    return engine::Task<bool>::FromResult(false);
}

std::shared_ptr<IDigsiteDlcFetcher> DigsiteContentFetcher()
{
    // Looked up on every call, so a fetcher registered later is used from the next call on.
    if (auto registered = ServiceLocator::GameServices::GetService<IDigsiteDlcFetcher>())
        return registered;
    return std::make_shared<ShippedDigsiteContent>();
}

} // namespace Cretavale::Expedition
