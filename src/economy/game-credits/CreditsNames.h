#pragma once

namespace Cretavale
{

// The game's credit ids. The four entitlements count as owned while their balance is 1 or more.
struct CreditsNames
{
    // Soft currency: museum income and most rewards; spent on expeditions.
    static constexpr const char* SC = "SOFT";
    // Hard currency: premium rewards, instant finishes, safe upgrades, conversion into the other currencies.
    static constexpr const char* HC = "HARD";
    // Research currency: duplicate finds; spent on museum expansions and upgrades.
    static constexpr const char* MC = "RESEARCH";
    // Lab scientists owned (the lab uses at most 99).
    static constexpr const char* SCIENTISTS = "SCIENTISTS";
    static constexpr const char* NO_ADS_ALL = "NO_ADS_ALL";
    static constexpr const char* NO_ADS_TIME = "NO_ADS_TIME";
    static constexpr const char* NO_ADS_ENERGY = "NO_ADS_ENERGY";
    static constexpr const char* NO_ADS_CURRENCY = "NO_ADS_CURRENCY";
};

} // namespace Cretavale
