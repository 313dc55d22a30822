/*
 * Supplies the process-wide build configuration. Get loads the BuildConfig assets, which from_json
 * fills, picks one, lays the BuildSettings values over it and caches it until ResetCache. Later
 * calls return the same shared object, so a change made through one pointer is seen by all
 * holders.
 */
#include "framework/build-setup/BuildConfig.h"

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "framework/build-setup/BuildSettings.h"

#include <stdexcept>
#include <nlohmann/json.hpp>

namespace QuillGames::BuildSetuper::Runtime
{
namespace
{
// Guards cached. It isn't recursive, so nothing that runs inside Get, such as from_json or
// ApplySettings, may call Get or ResetCache.
std::mutex cacheMutex;
std::shared_ptr<BuildConfig> cached;

// An id from the settings wins over what the asset carries.
void Override(std::string& field, std::string_view name)
{
    // An empty setting means "not set": it leaves the asset's value in place and can't be used to
    // blank a field.
    std::string value = BuildSettings::Get(name);
    if (!value.empty())
        field = std::move(value);
}
} // namespace

// These defaults hold only while the asset has no AdNetworkInfos key, since from_json replaces the
// whole list.
BuildConfig::BuildConfig()
    : AdNetworkInfos{{"AdColony", true},   {"ByteDance", true},       {"Chartboost", true}, {"Facebook", true},
                     {"Fyber", true},      {"Google", true},          {"GoogleAdManager", true},
                     {"IronSource", true}, {"Mintegral", true},       {"Tapjoy", true},
                     {"EngineAds", true},   {"Vungle", true}}
{
}

// Runs after the JSON has been read, so that the settings win. The legacy switch needs an exact
// match: "True" or "1" leaves the asset's value.
void BuildConfig::ApplySettings()
{
    Override(AdMobAppIdAndroid, "AdMobAppIdAndroid");
    Override(AdMobAppIdIos, "AdMobAppIdIos");
    Override(MaxInterstitialUnitIdAndroid, "MaxInterstitialUnitIdAndroid");
    Override(MaxRewardedUnitIdAndroid, "MaxRewardedUnitIdAndroid");
    Override(MaxInterstitialUnitIdIOS, "MaxInterstitialUnitIdIOS");
    Override(MaxRewardedUnitIdIOS, "MaxRewardedUnitIdIOS");
    Override(IronSourceAppKeyIOS, "IronSourceAppKeyIOS");
    Override(IronSourceAppKeyAndroid, "IronSourceAppKeyAndroid");
    // A switch, not a secret: "true" or "false" from the settings wins over the asset.
    if (std::string legacy = BuildSettings::Get("UseLegacyGDPRFlow"); legacy == "true" || legacy == "false")
        UseLegacyGDPRFlow = legacy == "true";
    // Assigned outright, unlike the ids above: from_json doesn't read these two, so with no
    // setting there is no asset value to fall back on.
    singularSdkKey_ = BuildSettings::Get("SingularSdkKey");
    singularSdkSecret_ = BuildSettings::Get("SingularSdkSecret");
}

std::shared_ptr<BuildConfig> BuildConfig::Get()
{
    // Held for the whole load, so threads that ask at the same time wait for one load and share
    // its result.
    std::lock_guard lock(cacheMutex);
    if (cached)
        return cached;
    auto configs = engine::Resources::LoadAll<BuildConfig>("BuildConfig");
    // Thrown before cached is set, so a later call tries the load again.
    if (configs.empty())
        throw std::runtime_error("Could not find any BuildConfig. Create a config asset at the resources folder.");
    std::shared_ptr<BuildConfig> chosen;
    if (configs.size() == 1)
        chosen = configs.front();
    else
    {
        // There is no break, so the last Dev asset wins: Dev, Prod, Dev picks the third. A single
        // asset is taken above whatever its environment.
        for (auto& config : configs)
        {
            if (config->Environment == BuildEnvironment::Dev)
                chosen = config;
        }
        if (!chosen)
        {
            // Several, none of them Dev: the last one rather than none at all.
            engine::Log::Warning("Several BuildConfig assets and none is Dev; the last one is used");
            chosen = configs.back();
        }
    }
    // Done before caching, so no caller gets a config without its settings.
    chosen->ApplySettings();
    cached = chosen;
    return cached;
}

void BuildConfig::ResetCache()
{
    std::lock_guard lock(cacheMutex);
    // Drops only the cache's own pointer; callers that hold the old config keep it, and the next
    // Get loads anew.
    cached.reset();
}

void from_json(const nlohmann::json& json, AdNetworkInfo& value)
{
    value.Name = json.value("Name", std::string());
    value.Active = json.value("Active", true);
}

void from_json(const nlohmann::json& json, BuildConfig& value)
{
    // Each missing key falls back to the field's present value, which keeps the defaults. A key
    // that is present with the wrong type, null included, throws instead.
    value.IgnoreEmptyFields = json.value("IgnoreEmptyFields", value.IgnoreEmptyFields);
    int environment = json.value("Environment", static_cast<int>(value.Environment));
    // Checked as an int before the cast, so a value such as 2 throws and never becomes an enum
    // value without a name.
    if (environment != 0 && environment != 1)
        throw std::invalid_argument("BuildConfig Environment must be 0 (Dev) or 1 (Prod)");
    value.Environment = static_cast<BuildEnvironment>(environment);
    value.GoogleServicesFiles = json.value("GoogleServicesFiles", value.GoogleServicesFiles);
    value.AdMobAppIdAndroid = json.value("AdMobAppIdAndroid", value.AdMobAppIdAndroid);
    value.AdMobAppIdIos = json.value("AdMobAppIdIos", value.AdMobAppIdIos);
    value.MaxInterstitialUnitIdAndroid = json.value("MaxInterstitialUnitIdAndroid", value.MaxInterstitialUnitIdAndroid);
    value.MaxRewardedUnitIdAndroid = json.value("MaxRewardedUnitIdAndroid", value.MaxRewardedUnitIdAndroid);
    value.MaxInterstitialUnitIdIOS = json.value("MaxInterstitialUnitIdIOS", value.MaxInterstitialUnitIdIOS);
    value.MaxRewardedUnitIdIOS = json.value("MaxRewardedUnitIdIOS", value.MaxRewardedUnitIdIOS);
    value.IronSourceAppKeyIOS = json.value("IronSourceAppKeyIOS", value.IronSourceAppKeyIOS);
    value.IronSourceAppKeyAndroid = json.value("IronSourceAppKeyAndroid", value.IronSourceAppKeyAndroid);
    value.AdjustBufferedEvents = json.value("AdjustBufferedEvents", value.AdjustBufferedEvents);
    value.AdjustBackgroundEvents = json.value("AdjustBackgroundEvents", value.AdjustBackgroundEvents);
    value.AdjustStartDelay = json.value("AdjustStartDelay", value.AdjustStartDelay);
    value.UseLegacyGDPRFlow = json.value("UseLegacyGDPRFlow", value.UseLegacyGDPRFlow);
    // The list is replaced, not merged: an empty array removes every default network. The contains
    // test is required, because operator[] on a const json must not be given a missing key.
    if (json.contains("AdNetworkInfos"))
        value.AdNetworkInfos = json["AdNetworkInfos"].get<std::vector<AdNetworkInfo>>();
}

} // namespace QuillGames::BuildSetuper::Runtime
