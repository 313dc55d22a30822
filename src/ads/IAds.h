#pragma once

#include "engine/async/Task.h"

#include <functional>
#include <string>

namespace QuillGames::MaxMediator
{

// The ad package as the game sees it. Main thread only.
class IAds
{
public:
    virtual ~IAds() = default;

    // Completes once the network has initialised (polled every 500 ms of real time).
    virtual engine::Task<void> WaitForInitialization() = 0;
    // The legacy consent's answer; nothing while the consent platform handles consent.
    virtual void SetUserConsent(bool userConsent) = 0;
    // False before initialisation; then whether the interstitial cooldown has run out.
    virtual bool IsInterstitialImpressionAvailable() = 0;
    virtual bool HasInterstitialAvailable() = 0;
    virtual bool HasRewardedAvailable() = 0;
    virtual void LoadRewardedAd() = 0;
    virtual void LoadInterstitialAds() = 0;
    // Before initialisation: the callback at once and false.
    virtual bool ShowInterstitial(const std::string& placementId, std::function<void()> interstitialCallback,
                                  bool bypassImpressionCheck) = 0;
    // Before initialisation: the callback at once with false.
    virtual void ShowRewarded(const std::string& placementId, std::function<void(bool)> rewardedCallback) = 0;
    virtual void Dispose() = 0;
};

} // namespace QuillGames::MaxMediator
