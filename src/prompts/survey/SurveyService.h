#pragma once

#include "balance/BalanceRecords.h"

#include <memory>
#include <optional>
#include <string>

namespace engine
{
class INetworkReachability;
}
namespace QuillGames::Persistence
{
class IPersistentData;
}

namespace Cretavale
{

// The online survey the game invites the player to: its version and per-language links come from the game
// constants, the last answered version from the key-value store. A link is only ever offered when it is an
// https address on one of the allowed hosts (build setting "SurveyAllowedHosts": comma-separated host names,
// an entry written ".example.com" also allowing every name below it). Main thread.
class SurveyService
{
public:
    static constexpr const char* LastAnsweredSurveyVersionKey = "LastAnsweredSurveyVersion";
    static constexpr const char* AllowedHostsSetting = "SurveyAllowedHosts";
    static constexpr const char* DefaultAllowedHosts = "survey.cretavale.com";

    // Without a reachability the system's network state is read.
    explicit SurveyService(std::shared_ptr<engine::INetworkReachability> reachability = nullptr);
    SurveyService(std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData,
                  std::shared_ptr<engine::INetworkReachability> reachability = nullptr);

    void InitLasSurveyVersion(std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData);
    float GetCurrentSurveyVersion() const;
    float GetLastAnsweredSurveyVersion() const { return lastSurveyAnswered_; }
    void SetLastAnsweredSurveyVersion(float newValue);
    // The link of the first entry for the current language; none without one.
    std::optional<std::string> GetCurrentSurveyUrl() const;
    // An enabled entry for the current language, a version not answered yet and a link that may be opened.
    bool IsValidSurveyActive() const;
    bool IsInternetStatusOnline() const;
    void ScheduleSurveyUrl(std::optional<std::string> url) { scheduledSurveyUrl_ = std::move(url); }
    std::optional<std::string> PopScheduledSurveyUrl();

    // An absolute https address (no user part, no spaces or control characters) on an allowed host.
    static bool IsAllowedSurveyUrl(const std::string& url);

private:
    std::optional<SurveyLocale> EntryForCurrentLanguage() const;

    std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData_;
    std::shared_ptr<engine::INetworkReachability> reachability_;
    float lastSurveyAnswered_ = 0;
    std::optional<std::string> scheduledSurveyUrl_;
};

} // namespace Cretavale
