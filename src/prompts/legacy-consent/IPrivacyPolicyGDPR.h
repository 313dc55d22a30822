#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "legacy-save/ConsentStatus.h"

#include <functional>
#include <string>

namespace QuillGames
{

// The legacy privacy answer, asked by the game's own popup when the consent platform has no form.
class IPrivacyPolicyGDPR
{
public:
    virtual ~IPrivacyPolicyGDPR() = default;

    virtual std::string LocalizedPopupTitle() const = 0;
    virtual std::string LocalizedPopupBody() const = 0;
    virtual std::string LocalizedAgreeButtonLabel() const = 0;
    virtual std::string LocalizedRefuseButtonLabel() const = 0;
    virtual std::string LocalizedPrivacyPolicyLabel() const = 0;
    virtual std::string LocalizedTermsOfServiceLabel() const = 0;
    virtual std::string PrivacyPolicyLink() const = 0;
    virtual std::string TermsOfServiceLink() const = 0;

    // Raised when an answer different from the stored one is set.
    virtual engine::SubscriptionId AddOnConsentChanged(std::function<void()> handler) = 0;
    virtual void RemoveOnConsentChanged(engine::SubscriptionId id) = 0;

    virtual engine::Task<ConsentStatus> GetConsent() = 0;
    virtual engine::Task<void> SetConsent(bool agree) = 0;
};

} // namespace QuillGames
