#include "services/consent/CMP.h"

#include "engine/async/Executor.h"
#include "engine/async/Life.h"
#include "engine/core/Event.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"
#include "framework/build-setup/BuildConfig.h"
#include "services/consent/DesktopConsentPlatform.h"

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

namespace QuillGames::CMP
{

namespace
{

constexpr const char* Channel = "consent";

constexpr std::array<std::pair<ConsentFormStatus, std::string_view>, 5> StatusNames{{
    {ConsentFormStatus::UNANSWERED, "UNANSWERED"},
    {ConsentFormStatus::ERROR, "ERROR"},
    {ConsentFormStatus::UNAVAILABLE, "UNAVAILABLE"},
    {ConsentFormStatus::HAS_CONSENT, "HAS_CONSENT"},
    {ConsentFormStatus::NO_CONSENT, "NO_CONSENT"},
}};

bool IsAnswer(ConsentFormStatus status)
{
    return status == ConsentFormStatus::HAS_CONSENT || status == ConsentFormStatus::NO_CONSENT;
}

// What the platform's callbacks reach, from any thread. They hold it weakly: the run owns it, and a callback that
// comes after the run has gone finds nothing to change.
struct Flow : std::enable_shared_from_this<Flow>
{
    mutable std::mutex mutex; // the platform pointer
    std::shared_ptr<sdk::IConsentPlatform> platform;
    std::atomic<ConsentFormStatus> status{ConsentFormStatus::UNANSWERED};
    // The consent update answered with an error: the flow finished without a form.
    std::atomic<bool> updateFailed{false};
    engine::CompletionSource<void> initializationFinished;
    engine::CompletionSource<void> formFlowFinished;
    // The platform answers on its own threads; they post through the executor the flow was made on.
    engine::ExecutorHandle home = engine::ExecutorHandle::OfThisThread();

    std::shared_ptr<sdk::IConsentPlatform> Platform() const
    {
        std::lock_guard lock(mutex);
        return platform;
    }

    // Player preferences belong to the main thread: from another thread the write is posted there, and dropped
    // when this run has gone by then.
    void SaveLastStatus()
    {
        std::string name(ConsentFormStatusName(status.load()));
        auto write = [name]
        {
            engine::PlayerPrefs::SetString(CMP::PPSaveKey, name);
            // The player's answer is kept at once, not only when the game pauses or quits.
            engine::PlayerPrefs::Save();
        };
        if (engine::Executor::IsMainThread())
        {
            write();
            return;
        }
        std::weak_ptr<Flow> weak = weak_from_this();
        home.Post(
            [weak, write]
            {
                if (weak.lock())
                    write();
            });
    }

    void FinishFormFlow() { formFlowFinished.TrySetResult(); }

    void OnConsentInfoUpdated(std::optional<sdk::ConsentFormError> formError)
    {
        if (formError)
        {
            if (!IsAnswer(status.load()))
                status.store(ConsentFormStatus::ERROR);
            updateFailed.store(true);
            FinishFormFlow();
        }
        initializationFinished.TrySetResult();
    }

    void ConsentFormResponse(std::optional<sdk::ConsentFormError> formError)
    {
        if (formError)
        {
            engine::Log::Warning("The consent form ended with error " + std::to_string(formError->code) + ": " +
                                     formError->message,
                                 Channel);
            if (IsAnswer(status.load()))
                return;
            status.store(ConsentFormStatus::ERROR);
            SaveLastStatus();
            return;
        }
        auto current = Platform();
        status.store(current && current->CanRequestAds() ? ConsentFormStatus::HAS_CONSENT
                                                         : ConsentFormStatus::NO_CONSENT);
        SaveLastStatus();
    }

    // A platform callback that reaches this flow while it is still there.
    template <class Member> sdk::ConsentCallback Callback(Member member)
    {
        std::weak_ptr<Flow> weak = weak_from_this();
        return [weak, member](std::optional<sdk::ConsentFormError> formError)
        {
            if (auto flow = weak.lock())
                std::invoke(member, *flow, std::move(formError));
        };
    }
};

// The consent flow of one run, in its services container.
struct CMPRun
{
    std::shared_ptr<Flow> flow = std::make_shared<Flow>();
    std::optional<bool> legacy;
    engine::Subscription firstSceneLoaded;
    engine::LifeOwner life; // last: the initial response under way ends with the run

    const engine::LifePtr& Life() const { return life.Life(); }

    engine::Task<void> WaitInitialResponse();
};

CMPRun& Run()
{
    return ServiceLocator::ServiceContainer::Require("CMP").State<CMPRun>();
}

Flow& CurrentFlow()
{
    return *Run().flow;
}

engine::Task<void> BothSignals(engine::Task<void> initialized, engine::Task<void> formFlow)
{
    co_await initialized;
    co_await formFlow;
}

} // namespace

std::string_view ConsentFormStatusName(ConsentFormStatus status)
{
    for (const auto& [value, name] : StatusNames)
        if (value == status)
            return name;
    return "UNANSWERED";
}

std::optional<ConsentFormStatus> ParseConsentFormStatus(std::string_view name)
{
    for (const auto& [value, text] : StatusNames)
        if (text == name)
            return value;
    return std::nullopt;
}

void CMP::UsePlatform(std::shared_ptr<sdk::IConsentPlatform> consentPlatform)
{
    Flow& flow = CurrentFlow();
    std::lock_guard lock(flow.mutex);
    flow.platform = std::move(consentPlatform);
}

std::shared_ptr<sdk::IConsentPlatform> CMP::Platform()
{
    Flow& flow = CurrentFlow();
    std::lock_guard lock(flow.mutex);
    if (!flow.platform)
        flow.platform = CreateDesktopConsentPlatform();
    return flow.platform;
}

bool CMP::UseLegacyGDPRFlow()
{
    CMPRun& run = Run();
    if (!run.legacy)
    {
        try
        {
            run.legacy = BuildSetuper::Runtime::BuildConfig::Get()->UseLegacyGDPRFlow;
        }
        catch (const std::exception& error)
        {
            engine::Log::Error(std::string("Consent: ") + error.what() + "; the consent platform's flow is used",
                               Channel);
            run.legacy = false;
        }
    }
    return *run.legacy;
}

ConsentFormStatus CMP::ConsentFormResult()
{
    return CurrentFlow().status.load();
}

void CMP::SetConsentFormResult(ConsentFormStatus status)
{
    CurrentFlow().status.store(status);
}

engine::Task<void> CMP::CMPConsentFlowFinished()
{
    if (UseLegacyGDPRFlow())
        return engine::CompletedTask();
    Flow& flow = CurrentFlow();
    return BothSignals(flow.initializationFinished.GetTask(), flow.formFlowFinished.GetTask());
}

bool CMP::HasFormAvailable()
{
    if (UseLegacyGDPRFlow())
        return false;
    return Platform()->IsConsentFormAvailable();
}

bool CMP::HasAdsConsent()
{
    if (UseLegacyGDPRFlow())
        return false;
    return Platform()->CanRequestAds();
}

void CMP::LoadLastStatus()
{
    std::string stored =
        engine::PlayerPrefs::GetString(PPSaveKey, std::string(ConsentFormStatusName(ConsentFormStatus::UNANSWERED)));
    if (auto status = ParseConsentFormStatus(stored))
    {
        SetConsentFormResult(*status);
        return;
    }
    // Waiting on a status that cannot be read would hold the start for ever: ask again instead.
    engine::Log::Warning("The stored consent status \"" + stored + "\" is not a status name; the player is asked again",
                         Channel);
    SetConsentFormResult(ConsentFormStatus::UNANSWERED);
    SaveLastStatus();
}

void CMP::SaveLastStatus()
{
    CurrentFlow().SaveLastStatus();
}

void CMP::InitializeCMPService()
{
    if (UseLegacyGDPRFlow())
        return;
    // Read before the update is asked for, so the update's answer applies to the stored status.
    LoadLastStatus();
    Platform()->RequestConsentInfoUpdate({.tagForUnderAgeOfConsent = false},
                                         CurrentFlow().Callback(&Flow::OnConsentInfoUpdated));
}

void CMP::StartAtProgramLoad(engine::SceneManager& scenes)
{
    InitializeCMPService();
    CMPRun& run = Run();
    // Once: the handler drops its own subscription, which the run holds until then.
    run.firstSceneLoaded = scenes.sceneLoaded.Subscribe(
        [&run](engine::Scene&, engine::LoadSceneMode)
        {
            run.firstSceneLoaded.Reset();
            run.WaitInitialResponse().Forget();
        });
}

engine::Task<void> CMP::WaitInitialResponse()
{
    return Run().WaitInitialResponse();
}

engine::Task<void> CMPRun::WaitInitialResponse()
{
    if (CMP::UseLegacyGDPRFlow())
        co_return;
    co_await flow->initializationFinished.GetTask();
    if (flow->updateFailed.load())
    {
        // The game was already let through; no form shows up over it later.
        engine::Log::Warning("The consent information could not be updated; the game starts without asking", Channel);
        co_return;
    }
    if (CMP::ConsentFormResult() == ConsentFormStatus::UNAVAILABLE && CMP::HasFormAvailable())
    {
        CMP::SetConsentFormResult(ConsentFormStatus::UNANSWERED);
        CMP::SaveLastStatus();
    }
    const ConsentFormStatus status = CMP::ConsentFormResult();
    if (IsAnswer(status) || status == ConsentFormStatus::UNAVAILABLE)
    {
        CMP::SaveLastStatus();
        flow->FinishFormFlow();
        co_return;
    }
    CMP::TryToRequestForm();
}

void CMP::TryToRequestForm()
{
    if (UseLegacyGDPRFlow())
        return;
    Flow& flow = CurrentFlow();
    if (HasFormAvailable())
    {
        Platform()->LoadAndShowConsentFormIfRequired(flow.Callback(
            [](Flow& answered, std::optional<sdk::ConsentFormError> formError)
            {
                answered.ConsentFormResponse(std::move(formError));
                answered.FinishFormFlow();
            }));
        return;
    }
    SetConsentFormResult(ConsentFormStatus::UNAVAILABLE);
    SaveLastStatus();
    flow.FinishFormFlow();
}

void CMP::ConsentFormResponse(std::optional<sdk::ConsentFormError> formError)
{
    CurrentFlow().ConsentFormResponse(std::move(formError));
}

void CMP::TryToForceShowForm()
{
    if (UseLegacyGDPRFlow())
        return;
    if (HasFormAvailable())
    {
        Platform()->ShowPrivacyOptionsForm(CurrentFlow().Callback(&Flow::ConsentFormResponse));
        return;
    }
    SetConsentFormResult(ConsentFormStatus::UNAVAILABLE);
    SaveLastStatus();
}

void CMP::ResetStatus()
{
    SetConsentFormResult(ConsentFormStatus::UNANSWERED);
    engine::PlayerPrefs::DeleteKey(PPSaveKey);
    engine::PlayerPrefs::Save();
    Platform()->Reset();
}

} // namespace QuillGames::CMP
