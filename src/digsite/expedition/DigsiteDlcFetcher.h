#pragma once

#include "engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Cretavale
{
class Modal;
}

namespace Cretavale::Expedition
{

// The content key of a downloaded digsite's content: "Digsite<index>_DLC" (index 10 gives the eleventh digsite's).
std::string DigsiteContentKey(int32_t index);

// Where the content of a digsite comes from: on the device, or downloaded first. The downloadable-content layer
// registers its fetcher under this interface.
class IDigsiteDlcFetcher
{
public:
    virtual ~IDigsiteDlcFetcher() = default;
    virtual engine::Task<bool> IsDigsiteDownloaded(int32_t index) = 0;
    // Reports its progress to the download popup when there is one (it may be null); true on success.
    virtual engine::Task<bool> DownloadDigsite(int32_t index, Modal* dlcDownloadUi) = 0;
};

// The content shipped with the game: every shipped digsite is on the device, and nothing else can be
// downloaded. The entry uses it while no fetcher is registered.
class ShippedDigsiteContent final : public IDigsiteDlcFetcher
{
public:
    engine::Task<bool> IsDigsiteDownloaded(int32_t index) override;
    engine::Task<bool> DownloadDigsite(int32_t index, Modal* dlcDownloadUi) override;
};

// The registered fetcher, else the shipped content.
std::shared_ptr<IDigsiteDlcFetcher> DigsiteContentFetcher();

} // namespace Cretavale::Expedition
