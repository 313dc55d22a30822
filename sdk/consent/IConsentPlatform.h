#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sdk
{

// What went wrong while updating the consent information or showing a form.
struct ConsentFormError
{
    int code = 0;
    std::string message;
};

// Called once an update has answered or a form was dismissed; no error means success. May run on any thread.
using ConsentCallback = std::function<void(std::optional<ConsentFormError>)>;

struct ConsentRequestParameters
{
    bool tagForUnderAgeOfConsent = false;
};

// The consent-management platform: it knows whether the player must be asked for advertising consent, asks
// with its own form, and remembers the answer. Every member may be called from any thread.
class IConsentPlatform
{
public:
    virtual ~IConsentPlatform() = default;

    virtual void RequestConsentInfoUpdate(ConsentRequestParameters parameters, ConsentCallback onUpdated) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    // Ads may be requested (the player agreed, or no consent is needed).
    virtual bool CanRequestAds() const = 0;
    // Shows the consent form when the consent information says the player must answer; the callback runs when
    // the form is dismissed, or at once when no form is needed.
    virtual void LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed) = 0;
    // The form again, so the player can change the answer.
    virtual void ShowPrivacyOptionsForm(ConsentCallback onDismissed) = 0;
    // Forgets the consent information and the answer.
    virtual void Reset() = 0;
};

} // namespace sdk
