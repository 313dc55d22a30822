/*
 * Resolves the starter bundle's id from the build settings, falling back to a built-in one.
 */
#include "bundles/starter/BundleIds.h"

#include "framework/build-setup/BuildSettings.h"

namespace Cretavale::Bundles
{

std::string BundleIds::STARTER()
{
    std::string id = QuillGames::BuildSetuper::Runtime::BuildSettings::Get(StarterSetting);
    return id.empty() ? DefaultStarter : id;
}

} // namespace Cretavale::Bundles
