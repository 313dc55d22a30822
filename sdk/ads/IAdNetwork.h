#pragma once

#include "sdk/ads/AdNetworkTypes.h"

#include <optional>
#include <string>

namespace sdk
{

// The ad units a network serves by itself, for a build that names none.
struct BuiltInAdUnits
{
    std::string interstitial;
    std::string rewarded;
};

// The ad-mediation network: one SDK-wide set-up, then per ad unit load, ready? and show, with the outcome
// reported through the events. The calls are made on the main thread; the events may come on any thread, so a
// listener hands them to the main thread itself. Any call may throw AdSdkError.
class IAdNetwork
{
public:
    virtual ~IAdNetwork() = default;

    virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;
    // The key is secret: a network keeps it to itself and never writes it anywhere.
    virtual void SetSdkKey(std::string sdkKey) = 0;
    // Answers later through OnSdkInitializedEvent.
    virtual void InitializeSdk() = 0;
    virtual void SetHasUserConsent(bool hasUserConsent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetIsAgeRestrictedUser(bool isAgeRestrictedUser) = 0;
    virtual void ShowMediationDebugger() = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

    // A network that serves its own (house) ads names the units it serves; a real network names none.
    virtual std::optional<BuiltInAdUnits> BuiltInUnits() const { return std::nullopt; }

    SdkEvent<AdSdkConfiguration> OnSdkInitializedEvent;
    AdFormatEvents Interstitial;
    AdFormatEvents Rewarded;
};

} // namespace sdk
