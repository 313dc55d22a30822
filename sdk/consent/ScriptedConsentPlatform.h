#pragma once

#include "sdk/consent/IConsentPlatform.h"

#include <mutex>
#include <thread>

namespace sdk
{

// A consent platform for tests: the update's outcome, whether a form exists and is needed, the player's answer
// and the thread the callbacks come on are scripted; manual outcomes wait until the test completes them.
class ScriptedConsentPlatform final : public IConsentPlatform
{
public:
    enum class Update
    {
        Succeed,
        Fail,   // answers with the scripted error
        Manual, // pending until CompleteUpdate
    };
    enum class Answer
    {
        Agree,
        Refuse,
        Fail,   // the form is dismissed with the scripted error
        Manual, // pending until AnswerForm or FailForm
    };
    enum class CallbackThread
    {
        Caller,
        Foreign, // a thread of its own, joined before the call returns
    };

    void ScriptUpdate(Update outcome, ConsentFormError error = {2, "Consent information update failed"});
    void ScriptAnswer(Answer answer, ConsentFormError error = {3, "The form could not be shown"});
    void SetFormAvailable(bool available);
    // Whether the form must be shown while the player has not answered (true by default).
    void SetFormRequired(bool required);
    // As though the player had answered in an earlier run.
    void SetAnswered(bool canRequestAds);
    void SetCallbackThread(CallbackThread thread);

    // Manual completions.
    void CompleteUpdate(std::optional<ConsentFormError> error = std::nullopt);
    void AnswerForm(bool agree);
    void FailForm(ConsentFormError error);

    int UpdateRequests() const;
    int FormsShown() const;
    int PrivacyFormsShown() const;
    int Resets() const;
    bool UpdatePending() const;
    bool FormPending() const;
    std::optional<ConsentRequestParameters> LastParameters() const;
    // The thread the last callback ran on.
    std::thread::id LastCallbackThread() const;

    void RequestConsentInfoUpdate(ConsentRequestParameters parameters, ConsentCallback onUpdated) override;
    bool IsConsentFormAvailable() const override;
    bool CanRequestAds() const override;
    void LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed) override;
    void ShowPrivacyOptionsForm(ConsentCallback onDismissed) override;
    void Reset() override;

private:
    void ShowForm(ConsentCallback onDismissed);
    void Call(ConsentCallback callback, std::optional<ConsentFormError> error);
    // Applies an answer under the lock.
    void Record(bool agree);

    mutable std::mutex mutex_;
    Update update_ = Update::Succeed;
    ConsentFormError updateError_;
    Answer answer_ = Answer::Agree;
    ConsentFormError formError_;
    CallbackThread thread_ = CallbackThread::Caller;
    bool formAvailable_ = true;
    bool formRequired_ = true;
    bool answered_ = false;
    bool canRequestAds_ = false;
    int updateRequests_ = 0;
    int formsShown_ = 0;
    int privacyFormsShown_ = 0;
    int resets_ = 0;
    std::optional<ConsentRequestParameters> lastParameters_;
    ConsentCallback pendingUpdate_;
    ConsentCallback pendingForm_;
    std::thread::id lastCallbackThread_;
};

} // namespace sdk
