#pragma once

#include <string>

namespace Cretavale::Bundles
{

// The game's bundle ids; each is also the key of the bundle's stored row.
struct BundleIds
{
    // The build setting that names the starter bundle, and its value when the setting is empty.
    static constexpr const char* StarterSetting = "StarterBundleId";
    static constexpr const char* DefaultStarter = "com.cretavale.bundles.starter";

    static std::string STARTER();
};

} // namespace Cretavale::Bundles
