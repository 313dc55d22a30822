/*
 * Keeps the legacy privacy answer and supplies the popup's texts and page links. The constructor
 * opens the table and adds the texts to the localization, and the label getters then look their
 * keys up there. Reading the answer goes straight to UserConsentDao, while setting it runs through
 * ApplyConsent, which compares old and new before telling analytics and the subscribers.
 */
#include "prompts/legacy-consent/PrivacyPolicyGDPR.h"

#include "database/IDatabaseProvider.h"
#include "engine/core/Application.h"
#include "engine/net/Url.h"
#include "engine/platform/DeviceLocale.h"
#include "framework/build-setup/BuildSettings.h"
#include "localization/ILocalization.h"
#include "localization/LocalizationUtils.h"
#include "prompts/legacy-consent/UserConsentDao.h"
#include "services/analytics/IAnalytics.h"

#include <stdexcept>
#include <typeindex>

namespace QuillGames
{

using TolmarLocalization::TextKey;

namespace
{

// An empty setting counts as not set and gives the fallback.
std::string Host(const char* setting, const char* fallback)
{
    std::string value = BuildSetuper::Runtime::BuildSettings::Get(setting);
    return value.empty() ? fallback : value;
}

// A free coroutine that takes its shared pointers by value, so the database, analytics and event
// stay alive until it finishes even if the service is destroyed meanwhile.
engine::Task<void> ApplyConsent(std::shared_ptr<Database::IDatabase> database, std::shared_ptr<IAnalytics> analytics,
                                std::shared_ptr<engine::Event<>> consentChanged, bool agree)
{
    // The old status has to be read before the write below, or there would be nothing to compare
    // the new one with.
    const ConsentStatus oldStatus = co_await UserConsentDao::GetCurrentConsentStatus(database);
    const ConsentStatus newStatus = agree ? ConsentStatus::Agreed : ConsentStatus::Refused;
    UserConsentDao::SetConsentStatus(database, newStatus);
    // Refusing when Refused is stored stops here, after the row was written again. A first refusal
    // goes from NotAnswered to Refused, which counts as a change.
    if (oldStatus == newStatus)
        co_return;
    if (analytics)
        analytics->SendEvent(PrivacyPolicyGDPR::ConsentChangedEvent,
                             {AnalyticsParameter("old_consent", static_cast<int>(oldStatus)),
                              AnalyticsParameter("new_consent", static_cast<int>(newStatus))});
    // The write was only started above, so a handler that reads the table may run before it has
    // finished.
    consentChanged->Invoke();
}

} // namespace

PrivacyPolicyGDPR::PrivacyPolicyGDPR(std::shared_ptr<Database::IDatabaseProvider> databaseProvider,
                                     std::shared_ptr<TolmarLocalization::ILocalization> localizationService,
                                     std::shared_ptr<IAnalytics> analyticsService)
    : localization_(std::move(localizationService)), analytics_(std::move(analyticsService))
{
    if (!databaseProvider)
        throw std::invalid_argument("The privacy policy needs the game database");
    database_ = databaseProvider->GetDatabase({std::type_index(typeid(UserConsentDao))}, false);
    auto texts = TolmarLocalization::TextAsset::Load(TextAsset);
    // Checked even when there is no localization to add the texts to, so a missing asset fails
    // construction either way.
    if (!texts)
        throw std::runtime_error(std::string("The text asset \"") + TextAsset + "\" is missing");
    if (localization_)
        localization_->AddLocalizationStrings({texts});
}

// Without a localization, or for a key it has no text for, the result is an empty string, so the
// popup shows a blank label instead of failing.
std::string PrivacyPolicyGDPR::Text(const char* key) const
{
    if (!localization_)
        return {};
    return localization_->Get(key).value_or("");
}

std::string PrivacyPolicyGDPR::LocalizedPopupTitle() const
{
    return Text(TextKey("gdpr_title"));
}
std::string PrivacyPolicyGDPR::LocalizedPopupBody() const
{
    return Text(TextKey("gdpr_body"));
}
std::string PrivacyPolicyGDPR::LocalizedAgreeButtonLabel() const
{
    return Text(TextKey("gdpr_agree_button"));
}
std::string PrivacyPolicyGDPR::LocalizedRefuseButtonLabel() const
{
    return Text(TextKey("gdpr_disagree_button"));
}
std::string PrivacyPolicyGDPR::LocalizedPrivacyPolicyLabel() const
{
    return Text(TextKey("gdpr_learn_more_privacy"));
}
std::string PrivacyPolicyGDPR::LocalizedTermsOfServiceLabel() const
{
    return Text(TextKey("gdpr_terms_of_service"));
}

std::string PrivacyPolicyGDPR::PolicyLink(const std::string& host)
{
    std::string base = host;
    // Trailing slashes go because the query part brings its own: "pages//" becomes "pages" and
    // then "pages/?app=".
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    const std::string language(engine::SystemLanguageName(engine::DeviceLocale::Current().language));
    return base + "/?app=" + engine::QueryEscape(engine::Application::identifier()) + "&locale=" + engine::QueryEscape(language);
}

std::string PrivacyPolicyGDPR::PrivacyPolicyLink() const
{
    return PolicyLink(Host(PrivacyPolicyHostSetting, DefaultPrivacyPolicyHost));
}

std::string PrivacyPolicyGDPR::TermsOfServiceLink() const
{
    return PolicyLink(Host(TermsOfServiceHostSetting, DefaultTermsOfServiceHost));
}

engine::SubscriptionId PrivacyPolicyGDPR::AddOnConsentChanged(std::function<void()> handler)
{
    // Release gives up the subscription object and leaves the caller with the bare id, so ending
    // the subscription is the caller's job, through RemoveOnConsentChanged.
    return consentChanged_->Subscribe(std::move(handler)).Release();
}

void PrivacyPolicyGDPR::RemoveOnConsentChanged(engine::SubscriptionId id)
{
    consentChanged_->Unsubscribe(id);
}

engine::Task<ConsentStatus> PrivacyPolicyGDPR::GetConsent()
{
    return UserConsentDao::GetCurrentConsentStatus(database_);
}

engine::Task<void> PrivacyPolicyGDPR::SetConsent(bool agree)
{
    // Copies of the members go in, not this, so the returned task does not depend on the service's
    // lifetime.
    return ApplyConsent(database_, analytics_, consentChanged_, agree);
}

} // namespace QuillGames
