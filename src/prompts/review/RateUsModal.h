#pragma once

#include "screens/Modal.h"

#include <string>

namespace Cretavale
{

// The game's own question before the store's review: a happy answer leads on to the store's flow, a bored or
// angry one offers a feedback mail and pauses the prompts. The exit control works from either panel.
class RateUsModal : public Modal
{
public:
    static constexpr const char* Address = "RateUsModal";
    static constexpr const char* SupportEmailSetting = "SupportEmailAddress";
    static constexpr const char* DefaultSupportEmail = "support@cretavale.com";
    static constexpr const char* MailSubject = "Cretavale 2 Feedback/Suggestion";

    engine::GameObject* rateUsGroup = nullptr;
    engine::GameObject* emailUsGroup = nullptr;
    std::string location;

    // The first parameter is the location the prompt came from.
    void OpenModal(const Parameters& parameters) override;
    void OnBadRateButtonPressed();
    void OnAverageRateButtonPressed();
    void OnGoodRateButtonPressed();
    void OnEmailButtonPressed();
    void OnExitButtonPressed();

    // Percent-encoded UTF-8 for a URL, with spaces as "%20".
    static std::string MyEscapeURL(const std::string& url);
    // The feedback mail's address: mailto, the support address, the escaped subject and body.
    static std::string FeedbackMailLink();

private:
    void SendOpinion(const char* opinion);
    void EmailUs();
};

// Registers the popup's object template (the catalogue names it "RateUsModal").
void RegisterRateUsModal();

} // namespace Cretavale
