#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace QuillGames::BuildSetuper::Runtime
{

enum class BuildEnvironment
{
    Dev = 0,
    Prod = 1
};

struct AdNetworkInfo
{
    std::string Name;
    bool Active = true;
};

// Per-build settings, from the resource "BuildConfig". Vendor ids and keys are never in the shipped asset:
// they come from the build settings (see BuildSettings) and are empty by default, which runs the game
// against the local stand-ins. Nothing here logs them.
class BuildConfig
{
public:
    static constexpr std::string_view AssetTypeName = "BuildConfig";
    static constexpr std::string_view AssetTypeFullName = "QuillGames.BuildSetuper.Runtime.BuildConfig";

    BuildConfig();

    bool IgnoreEmptyFields = false;
    BuildEnvironment Environment = BuildEnvironment::Dev;
    std::vector<std::string> GoogleServicesFiles;
    std::string AdMobAppIdAndroid;
    std::string AdMobAppIdIos;
    std::string MaxInterstitialUnitIdAndroid;
    std::string MaxRewardedUnitIdAndroid;
    std::string MaxInterstitialUnitIdIOS;
    std::string MaxRewardedUnitIdIOS;
    std::string IronSourceAppKeyIOS;
    std::string IronSourceAppKeyAndroid;
    bool AdjustBufferedEvents = false;
    bool AdjustBackgroundEvents = false;
    float AdjustStartDelay = 0.0f;
    bool UseLegacyGDPRFlow = false;
    std::vector<AdNetworkInfo> AdNetworkInfos;

    // The attribution service's key and secret, from the build settings.
    const std::string& SingularSdkKey() const { return singularSdkKey_; }
    const std::string& SingularSdkSecret() const { return singularSdkSecret_; }

    // The chosen configuration: loaded on the first call, then cached. Throws std::runtime_error when there is
    // none ("Could not find any BuildConfig. ..."); nothing is cached then, so the next call tries again.
    static std::shared_ptr<BuildConfig> Get();
    // Forgets the cached choice (tests, and a data folder change).
    static void ResetCache();

    // Fills the vendor fields from the build settings, and UseLegacyGDPRFlow when they say "true" or "false".
    void ApplySettings();

private:
    std::string singularSdkKey_;
    std::string singularSdkSecret_;
};

void from_json(const nlohmann::json& json, AdNetworkInfo& value);
void from_json(const nlohmann::json& json, BuildConfig& value);

} // namespace QuillGames::BuildSetuper::Runtime
