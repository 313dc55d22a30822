/*
 * Plays back consent outcomes set beforehand and counts the requests made. A request reads the
 * script under mutex_, then either passes its callback to Call or, when the outcome is Manual,
 * parks it in pendingUpdate_ or pendingForm_ until CompleteUpdate, AnswerForm or FailForm takes it
 * out. Call runs callbacks with the mutex released, so they may use the platform themselves.
 */
#include "sdk/consent/ScriptedConsentPlatform.h"

namespace sdk
{

void ScriptedConsentPlatform::ScriptUpdate(Update outcome, ConsentFormError error)
{
    // The new outcome applies to later requests; an update that is already pending keeps waiting
    // for CompleteUpdate.
    std::lock_guard lock(mutex_);
    update_ = outcome;
    updateError_ = std::move(error);
}

void ScriptedConsentPlatform::ScriptAnswer(Answer answer, ConsentFormError error)
{
    std::lock_guard lock(mutex_);
    answer_ = answer;
    formError_ = std::move(error);
}

void ScriptedConsentPlatform::SetFormAvailable(bool available)
{
    std::lock_guard lock(mutex_);
    formAvailable_ = available;
}

void ScriptedConsentPlatform::SetFormRequired(bool required)
{
    std::lock_guard lock(mutex_);
    formRequired_ = required;
}

void ScriptedConsentPlatform::SetAnswered(bool canRequestAds)
{
    std::lock_guard lock(mutex_);
    answered_ = true;
    canRequestAds_ = canRequestAds;
}

void ScriptedConsentPlatform::SetCallbackThread(CallbackThread thread)
{
    std::lock_guard lock(mutex_);
    thread_ = thread;
}

void ScriptedConsentPlatform::Call(ConsentCallback callback, std::optional<ConsentFormError> error)
{
    // An empty callback leaves lastCallbackThread_ as it was.
    if (!callback)
        return;
    CallbackThread thread;
    {
        std::lock_guard lock(mutex_);
        thread = thread_;
    }
    // The thread id is taken inside the lambda because it must be that of the thread running the
    // callback. The inner scope frees the mutex before the callback, which may lock it again
    // through another member.
    auto run = [this, callback = std::move(callback), error = std::move(error)]
    {
        {
            std::lock_guard lock(mutex_);
            lastCallbackThread_ = std::this_thread::get_id();
        }
        callback(error);
    };
    // Joining at once means the callback has finished when Call returns, on either path. A caller
    // must not hold a lock the callback needs, or the join never ends.
    if (thread == CallbackThread::Foreign)
        std::thread(run).join();
    else
        run();
}

void ScriptedConsentPlatform::RequestConsentInfoUpdate(ConsentRequestParameters parameters, ConsentCallback onUpdated)
{
    std::optional<ConsentFormError> error;
    {
        std::lock_guard lock(mutex_);
        // Counted before the outcome is looked at, so failed and pending updates count too.
        ++updateRequests_;
        lastParameters_ = parameters;
        if (update_ == Update::Manual)
        {
            // There is one slot, so a second manual request before CompleteUpdate replaces the
            // first callback.
            pendingUpdate_ = std::move(onUpdated);
            return;
        }
        if (update_ == Update::Fail)
            error = updateError_;
    }
    Call(std::move(onUpdated), std::move(error));
}

void ScriptedConsentPlatform::CompleteUpdate(std::optional<ConsentFormError> error)
{
    ConsentCallback callback;
    {
        std::lock_guard lock(mutex_);
        callback = std::move(pendingUpdate_);
        // A moved-from std::function has an unspecified value; the explicit null makes
        // UpdatePending report false and a repeated CompleteUpdate run nothing.
        pendingUpdate_ = nullptr;
    }
    Call(std::move(callback), std::move(error));
}

bool ScriptedConsentPlatform::IsConsentFormAvailable() const
{
    std::lock_guard lock(mutex_);
    return formAvailable_;
}

bool ScriptedConsentPlatform::CanRequestAds() const
{
    std::lock_guard lock(mutex_);
    return answered_ && canRequestAds_;
}

void ScriptedConsentPlatform::Record(bool agree)
{
    answered_ = true;
    canRequestAds_ = agree;
}

void ScriptedConsentPlatform::ShowForm(ConsentCallback onDismissed)
{
    std::optional<ConsentFormError> error;
    {
        std::lock_guard lock(mutex_);
        // Counts every form, including failed ones and those opened through
        // ShowPrivacyOptionsForm.
        ++formsShown_;
        switch (answer_)
        {
        case Answer::Manual:
            pendingForm_ = std::move(onDismissed);
            return;
        case Answer::Agree:
            // Recorded before Call, so the callback already sees the new answer through
            // CanRequestAds.
            Record(true);
            break;
        case Answer::Refuse:
            Record(false);
            break;
        case Answer::Fail:
            // Copied, so the script can fail the next form with the same error; an earlier answer
            // stays as it was.
            error = formError_;
            break;
        }
    }
    Call(std::move(onDismissed), std::move(error));
}

void ScriptedConsentPlatform::LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed)
{
    bool required;
    {
        std::lock_guard lock(mutex_);
        // By default this is true until an answer exists. After SetAnswered(false) the player has
        // still answered, so no form is shown or counted.
        required = formAvailable_ && formRequired_ && !answered_;
    }
    if (required)
        ShowForm(std::move(onDismissed));
    else
        Call(std::move(onDismissed), std::nullopt);
}

void ScriptedConsentPlatform::ShowPrivacyOptionsForm(ConsentCallback onDismissed)
{
    {
        // The scope closes before ShowForm, which locks the same mutex. One call raises both
        // PrivacyFormsShown and FormsShown by 1.
        std::lock_guard lock(mutex_);
        ++privacyFormsShown_;
    }
    ShowForm(std::move(onDismissed));
}

void ScriptedConsentPlatform::AnswerForm(bool agree)
{
    ConsentCallback callback;
    {
        std::lock_guard lock(mutex_);
        callback = std::move(pendingForm_);
        pendingForm_ = nullptr;
        // The answer is recorded even if no form was pending; Call then ignores the empty
        // callback.
        Record(agree);
    }
    Call(std::move(callback), std::nullopt);
}

void ScriptedConsentPlatform::FailForm(ConsentFormError error)
{
    ConsentCallback callback;
    {
        std::lock_guard lock(mutex_);
        callback = std::move(pendingForm_);
        pendingForm_ = nullptr;
    }
    // Unlike AnswerForm, this records nothing, so the player still counts as unanswered if there
    // was no earlier answer.
    Call(std::move(callback), std::move(error));
}

void ScriptedConsentPlatform::Reset()
{
    std::lock_guard lock(mutex_);
    // The script, the other counters and any pending callbacks survive a reset.
    ++resets_;
    answered_ = false;
    canRequestAds_ = false;
}

int ScriptedConsentPlatform::UpdateRequests() const
{
    std::lock_guard lock(mutex_);
    return updateRequests_;
}

int ScriptedConsentPlatform::FormsShown() const
{
    std::lock_guard lock(mutex_);
    return formsShown_;
}

int ScriptedConsentPlatform::PrivacyFormsShown() const
{
    std::lock_guard lock(mutex_);
    return privacyFormsShown_;
}

int ScriptedConsentPlatform::Resets() const
{
    std::lock_guard lock(mutex_);
    return resets_;
}

bool ScriptedConsentPlatform::UpdatePending() const
{
    std::lock_guard lock(mutex_);
    return pendingUpdate_ != nullptr;
}

bool ScriptedConsentPlatform::FormPending() const
{
    std::lock_guard lock(mutex_);
    return pendingForm_ != nullptr;
}

std::optional<ConsentRequestParameters> ScriptedConsentPlatform::LastParameters() const
{
    std::lock_guard lock(mutex_);
    return lastParameters_;
}

std::thread::id ScriptedConsentPlatform::LastCallbackThread() const
{
    std::lock_guard lock(mutex_);
    return lastCallbackThread_;
}

} // namespace sdk
