/*
 * Decides whether a survey can be offered and carries its link to the page that opens it. The
 * entry for the current language supplies the link and the enabled flag, the game constants supply
 * the version, and the stored last answer is compared with that version. Links are checked for
 * form first and then against the host list. A scheduled link waits in a single slot, where a new
 * one replaces the old and popping empties it.
 */
#include "prompts/survey/SurveyService.h"

#include "balance/GameBalanceManager.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkReachability.h"
#include "framework/GameServices.h"
#include "framework/build-setup/BuildSettings.h"
#include "localization/ILocalization.h"
#include "persistent-data/IPersistentData.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace Cretavale
{

namespace
{

std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Expects a host already in lower case, since only the list entries are lowered here.
bool HostAllowed(const std::string& host)
{
    std::string setting = QuillGames::BuildSetuper::Runtime::BuildSettings::Get(SurveyService::AllowedHostsSetting);
    if (setting.empty())
        setting = SurveyService::DefaultAllowedHosts;
    std::istringstream list(setting);
    for (std::string entry; std::getline(list, entry, ',');)
    {
        entry = Lower(Trim(entry));
        // Skips the gaps left by doubled or trailing commas, as in "a.com,,b.com,".
        if (entry.empty())
            continue;
        if (entry.front() == '.')
        {
            // The entry keeps its leading dot in the comparison: ".example.com" accepts
            // "eu.example.com" but neither "myexample.com" nor the bare "example.com", which needs
            // an entry of its own.
            if (host.size() > entry.size() && host.ends_with(entry))
                return true;
        }
        else if (host == entry)
            return true;
    }
    return false;
}

} // namespace

// A null argument is replaced here, and the other constructor delegates to this one, so
// reachability_ is set before IsInternetStatusOnline dereferences it.
SurveyService::SurveyService(std::shared_ptr<engine::INetworkReachability> reachability)
    : reachability_(reachability ? std::move(reachability) : std::make_shared<engine::SystemNetworkReachability>())
{
}

SurveyService::SurveyService(std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData,
                             std::shared_ptr<engine::INetworkReachability> reachability)
    : SurveyService(std::move(reachability))
{
    InitLasSurveyVersion(std::move(persistentData));
}

void SurveyService::InitLasSurveyVersion(std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData)
{
    persistentData_ = std::move(persistentData);
    // Without a store or a saved value the last answer is 0, so any version above 0 counts as
    // unanswered.
    lastSurveyAnswered_ = persistentData_ ? persistentData_->GetValue<float>(LastAnsweredSurveyVersionKey, 0.0f) : 0.0f;
}

float SurveyService::GetCurrentSurveyVersion() const
{
    return GameBalanceManager::GameConstants().surveyVersion;
}

void SurveyService::SetLastAnsweredSurveyVersion(float newValue)
{
    if (persistentData_)
        persistentData_->SetValue(LastAnsweredSurveyVersionKey, newValue);
    // Updated even without a store, so an answered survey stays closed for as long as this service
    // lives.
    lastSurveyAnswered_ = newValue;
}

std::optional<SurveyLocale> SurveyService::EntryForCurrentLanguage() const
{
    auto localization = ServiceLocator::GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    if (!localization)
        return std::nullopt;
    const std::string language = localization->CurrentLanguage();
    // The language has to match exactly, including case, and the first match wins: a disabled
    // first entry hides an enabled duplicate after it.
    for (const auto& entry : GameBalanceManager::GameConstants().surveyLocaleSettings)
        if (entry.language == language)
            return entry;
    return std::nullopt;
}

std::optional<std::string> SurveyService::GetCurrentSurveyUrl() const
{
    auto entry = EntryForCurrentLanguage();
    if (!entry)
        return std::nullopt;
    return entry->link;
}

bool SurveyService::IsValidSurveyActive() const
{
    auto entry = EntryForCurrentLanguage();
    // The version has to be strictly higher: after answering 2, version 2 stays closed and 3
    // opens.
    return entry && entry->isEnabled && GetCurrentSurveyVersion() > lastSurveyAnswered_ &&
           IsAllowedSurveyUrl(entry->link);
}

bool SurveyService::IsInternetStatusOnline() const
{
    return reachability_->Reachability() != engine::NetworkReachability::NotReachable;
}

std::optional<std::string> SurveyService::PopScheduledSurveyUrl()
{
    auto url = std::move(scheduledSurveyUrl_);
    // A moved-from optional still counts as filled, so without the reset a second pop would return
    // a leftover string instead of nothing.
    scheduledSurveyUrl_.reset();
    return url;
}

bool SurveyService::IsAllowedSurveyUrl(const std::string& url)
{
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || Lower(url.substr(0, scheme.size())) != scheme)
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '\\')
            return false;
    const std::string rest = url.substr(scheme.size());
    const size_t authorityEnd = rest.find_first_of("/?#");
    const std::string authority = rest.substr(0, authorityEnd);
    // Text before an "@" is user information and the real host follows it, so such a link could
    // show an allowed name in front of another host.
    if (authority.find('@') != std::string::npos)
        return false;
    std::string host = authority;
    if (size_t colon = authority.find(':'); colon != std::string::npos)
    {
        const std::string port = authority.substr(colon + 1);
        // A colon has to be followed by one to five digits: "host:443" goes on as "host", while
        // "host:" is refused.
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        host = authority.substr(0, colon);
    }
    host = Lower(host);
    if (host.empty() || host.front() == '.' || host.back() == '.' || host.find("..") != std::string::npos)
        return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            return false;
    return HostAllowed(host);
}

} // namespace Cretavale
