/*
 * Converts package log tags to and from text by scanning one shared table, so both directions
 * agree on the spelling.
 */
#include "framework/logging/PackageLogTags.h"

#include <array>
#include <utility>

namespace QuillGames
{
namespace
{
// A new member needs a row here and a larger array size; without the row it prints as a number and
// its name does not parse.
constexpr std::array<std::pair<PackageLogTags, std::string_view>, 13> Names{{
    {PackageLogTags::Ads, "Ads"},
    {PackageLogTags::Analytics, "Analytics"},
    {PackageLogTags::Audio, "Audio"},
    {PackageLogTags::Database, "Database"},
    {PackageLogTags::Facebook, "Facebook"},
    {PackageLogTags::Localization, "Localization"},
    {PackageLogTags::QLCredits, "QLCredits"},
    {PackageLogTags::Firebase, "Firebase"},
    {PackageLogTags::Webview, "Webview"},
    {PackageLogTags::RemoteConfig, "RemoteConfig"},
    {PackageLogTags::Storage, "Storage"},
    {PackageLogTags::DLC, "DLC"},
    {PackageLogTags::SavedState, "SavedState"},
}};
} // namespace

std::string ToString(PackageLogTags tag)
{
    for (const auto& [value, name] : Names)
    {
        if (value == tag)
            return std::string(name);
    }
    // With no row for it, value 6 gives "6".
    return std::to_string(static_cast<int32_t>(tag));
}

std::optional<PackageLogTags> ParsePackageLogTag(std::string_view name)
{
    for (const auto& [value, text] : Names)
    {
        // The match is exact and case-sensitive: "ads" or "0" finds nothing.
        if (text == name)
            return value;
    }
    return std::nullopt;
}

} // namespace QuillGames
