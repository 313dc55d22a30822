#pragma once

#include "digsite/DigContent.h"
#include "engine/async/Task.h"

#include <cstdint>
#include <memory>

namespace Cretavale::Digsite
{

// The dig content of a digsite whose content is downloaded (index 10 and up): the shipped content with the assets
// of the digsite's packs, read through the resource manager from the catalog that lists the digsite's content
// key. The packs come from the device's cache (or are fetched by their provider when online). Throws
// std::runtime_error with the reason when no catalog lists the key, a pack cannot be loaded or its content cannot
// be used.
engine::Task<std::shared_ptr<const DigContent>> LoadDownloadedDigContent(int32_t digsite);

} // namespace Cretavale::Digsite
