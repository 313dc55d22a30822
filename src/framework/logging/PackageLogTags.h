#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QuillGames
{

// The maker's packages; values are stored in logger configurations.
enum class PackageLogTags : int32_t
{
    Ads = 0,
    Analytics = 1,
    Audio = 2,
    Database = 3,
    Facebook = 4,
    Localization = 5,
    QLCredits = 7,
    Firebase = 8,
    Webview = 9,
    RemoteConfig = 10,
    Storage = 11,
    DLC = 12,
    SavedState = 13
};

// The member name ("Database"); a value outside the list gives its number.
std::string ToString(PackageLogTags tag);
std::optional<PackageLogTags> ParsePackageLogTag(std::string_view name);

} // namespace QuillGames
