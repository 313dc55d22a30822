#pragma once

#include "prompts/legacy-consent/IPrivacyPolicyGDPR.h"

#include <memory>

namespace QuillGames
{
class IAnalytics;
namespace Database
{
class IDatabase;
class IDatabaseProvider;
} // namespace Database
namespace TolmarLocalization
{
class ILocalization;
}

// The legacy privacy answer in table "UserConsentDao", its texts from the text asset "gdpr-strings" and the
// policy pages. Changing the answer sends "gdpr_consent_changed" (old and new status) once and raises
// OnConsentChanged; setting the answer already stored sends nothing. Main thread.
class PrivacyPolicyGDPR final : public IPrivacyPolicyGDPR
{
public:
    static constexpr const char* TextAsset = "Localization/gdpr-strings";
    static constexpr const char* ConsentChangedEvent = "gdpr_consent_changed";
    // Build settings naming the two pages' hosts (the settings screen opens the same pages).
    static constexpr const char* PrivacyPolicyHostSetting = "PrivacyPolicyHost";
    static constexpr const char* TermsOfServiceHostSetting = "TermsOfServiceHost";
    static constexpr const char* DefaultPrivacyPolicyHost = "https://cretavale.com/privacy";
    static constexpr const char* DefaultTermsOfServiceHost = "https://cretavale.com/terms";

    // Opens the game database for its table and adds "gdpr-strings" to the localization (a missing or broken
    // asset throws: the popup could not be shown).
    PrivacyPolicyGDPR(std::shared_ptr<Database::IDatabaseProvider> databaseProvider,
                      std::shared_ptr<TolmarLocalization::ILocalization> localizationService,
                      std::shared_ptr<IAnalytics> analyticsService);

    std::string LocalizedPopupTitle() const override;
    std::string LocalizedPopupBody() const override;
    std::string LocalizedAgreeButtonLabel() const override;
    std::string LocalizedRefuseButtonLabel() const override;
    std::string LocalizedPrivacyPolicyLabel() const override;
    std::string LocalizedTermsOfServiceLabel() const override;
    std::string PrivacyPolicyLink() const override;
    std::string TermsOfServiceLink() const override;

    engine::SubscriptionId AddOnConsentChanged(std::function<void()> handler) override;
    void RemoveOnConsentChanged(engine::SubscriptionId id) override;

    engine::Task<ConsentStatus> GetConsent() override;
    engine::Task<void> SetConsent(bool agree) override;

    // host + "/?app=<application id>&locale=<device language name>", both escaped.
    static std::string PolicyLink(const std::string& host);

private:
    std::string Text(const char* key) const;

    std::shared_ptr<Database::IDatabase> database_;
    std::shared_ptr<TolmarLocalization::ILocalization> localization_;
    std::shared_ptr<IAnalytics> analytics_;
    // Shared with a SetConsent under way, which may outlive the service.
    std::shared_ptr<engine::Event<>> consentChanged_ = std::make_shared<engine::Event<>>();
};

} // namespace QuillGames
