/*
 * Looks the asset up on demand and caches it in a static pointer that all instances share.
 */
#include "economy/credits/ResourcesCreditsConfigProvider.h"

#include "engine/assets/Resources.h"

#include <stdexcept>

namespace QuillGames::Persistence
{

std::shared_ptr<const CreditConfig> ResourcesCreditsConfigProvider::GetCreditsConfig()
{
    if (creditConfig)
        return creditConfig;
    auto found = engine::Resources::LoadAll<CreditConfig>(ResourcePath);
    if (found.empty())
        throw std::runtime_error(NoConfigError);
    if (found.size() > 1)
        throw std::runtime_error(SeveralConfigsError);
    // A throw above leaves the cache empty, so the next call searches again.
    creditConfig = std::move(found.front());
    return creditConfig;
}

void ResourcesCreditsConfigProvider::Reset()
{
    creditConfig.reset();
}

} // namespace QuillGames::Persistence
