#include "services/consent/CMP.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "framework/BuildSetup/BuildConfig.h"
#include "framework/ThreadingUtility.h"
#include "services/consent/DesktopConsentPlatform.h"

#include <array>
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

struct State
{
    std::mutex mutex; // the platform pointer
    std::shared_ptr<sdk::IConsentPlatform> platform;
    std::atomic<ConsentFormStatus> status{ConsentFormStatus::UNANSWERED};
    // The consent update answered with an error: the flow finished without a form.
    std::atomic<bool> updateFailed{false};
    std::optional<bool> legacy;
    engine::CompletionSource<void> initializationFinished;
    engine::CompletionSource<void> formFlowFinished;
    // Bumped by Reset, so a first-scene hook of an earlier run does nothing.
    int generation = 0;
};

State& TheState()
{
    static State state;
    return state;
}

bool IsAnswer(ConsentFormStatus status)
{
    return status == ConsentFormStatus::HAS_CONSENT || status == ConsentFormStatus::NO_CONSENT;
}

// Player preferences belong to the main thread; before it is known (program load) the caller is it.
void OnMainThread(std::function<void()> action)
{
    if (const auto* context = ThreadingUtility::MainThreadContext(); context && !context->IsCurrent())
        context->Post(std::move(action));
    else
        action();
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
    std::lock_guard lock(TheState().mutex);
    TheState().platform = std::move(consentPlatform);
}

std::shared_ptr<sdk::IConsentPlatform> CMP::Platform()
{
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    if (!state.platform)
        state.platform = CreateDesktopConsentPlatform();
    return state.platform;
}

bool CMP::UseLegacyGDPRFlow()
{
    auto& state = TheState();
    if (!state.legacy)
    {
        try
        {
            state.legacy = BuildSetuper::Runtime::BuildConfig::Get()->UseLegacyGDPRFlow;
        }
        catch (const std::exception& error)
        {
            engine::Log::Error(std::string("Consent: ") + error.what() + "; the consent platform's flow is used",
                               Channel);
            state.legacy = false;
        }
    }
    return *state.legacy;
}

ConsentFormStatus CMP::ConsentFormResult()
{
    return TheState().status.load();
}

void CMP::SetConsentFormResult(ConsentFormStatus status)
{
    TheState().status.store(status);
}

engine::Task<void> CMP::CMPConsentFlowFinished()
{
    if (UseLegacyGDPRFlow())
        return engine::CompletedTask();
    auto& state = TheState();
    return BothSignals(state.initializationFinished.GetTask(), state.formFlowFinished.GetTask());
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
    std::string name(ConsentFormStatusName(ConsentFormResult()));
    OnMainThread(
        [name]
        {
            engine::PlayerPrefs::SetString(PPSaveKey, name);
            // The player's answer is kept at once, not only when the game pauses or quits.
            engine::PlayerPrefs::Save();
        });
}

void CMP::InitializeCMPService()
{
    if (UseLegacyGDPRFlow())
        return;
    // Read before the update is asked for, so the update's answer applies to the stored status.
    LoadLastStatus();
    Platform()->RequestConsentInfoUpdate({.tagForUnderAgeOfConsent = false}, &CMP::OnConsentInfoUpdated);
}

void CMP::OnConsentInfoUpdated(std::optional<sdk::ConsentFormError> formError)
{
    auto& state = TheState();
    if (formError)
    {
        if (!IsAnswer(ConsentFormResult()))
            SetConsentFormResult(ConsentFormStatus::ERROR);
        state.updateFailed.store(true);
        FinishFormFlow();
    }
    state.initializationFinished.TrySetResult();
}

void CMP::StartAtProgramLoad(engine::SceneManager& scenes)
{
    InitializeCMPService();
    auto& state = TheState();
    const int generation = state.generation;
    auto subscription = std::make_shared<engine::SubscriptionId>(0);
    *subscription = scenes.sceneLoaded.Subscribe(
        [&scenes, subscription, generation](engine::Scene&, engine::LoadSceneMode)
        {
            scenes.sceneLoaded.Unsubscribe(*subscription);
            if (generation == TheState().generation)
                WaitInitialResponse().Forget();
        });
}

engine::Task<void> CMP::WaitInitialResponse()
{
    if (UseLegacyGDPRFlow())
        co_return;
    auto& state = TheState();
    co_await state.initializationFinished.GetTask();
    if (state.updateFailed.load())
    {
        // The game was already let through; no form shows up over it later.
        engine::Log::Warning("The consent information could not be updated; the game starts without asking", Channel);
        co_return;
    }
    if (ConsentFormResult() == ConsentFormStatus::UNAVAILABLE && HasFormAvailable())
    {
        SetConsentFormResult(ConsentFormStatus::UNANSWERED);
        SaveLastStatus();
    }
    const ConsentFormStatus status = ConsentFormResult();
    if (IsAnswer(status) || status == ConsentFormStatus::UNAVAILABLE)
    {
        SaveLastStatus();
        FinishFormFlow();
        co_return;
    }
    TryToRequestForm();
}

void CMP::TryToRequestForm()
{
    if (UseLegacyGDPRFlow())
        return;
    if (HasFormAvailable())
    {
        Platform()->LoadAndShowConsentFormIfRequired(
            [](std::optional<sdk::ConsentFormError> formError)
            {
                ConsentFormResponse(std::move(formError));
                FinishFormFlow();
            });
        return;
    }
    SetConsentFormResult(ConsentFormStatus::UNAVAILABLE);
    SaveLastStatus();
    FinishFormFlow();
}

void CMP::ConsentFormResponse(std::optional<sdk::ConsentFormError> formError)
{
    if (formError)
    {
        engine::Log::Warning("The consent form ended with error " + std::to_string(formError->code) + ": " +
                                 formError->message,
                             Channel);
        if (IsAnswer(ConsentFormResult()))
            return;
        SetConsentFormResult(ConsentFormStatus::ERROR);
        SaveLastStatus();
        return;
    }
    SetConsentFormResult(Platform()->CanRequestAds() ? ConsentFormStatus::HAS_CONSENT : ConsentFormStatus::NO_CONSENT);
    SaveLastStatus();
}

void CMP::TryToForceShowForm()
{
    if (UseLegacyGDPRFlow())
        return;
    if (HasFormAvailable())
    {
        Platform()->ShowPrivacyOptionsForm(&CMP::ConsentFormResponse);
        return;
    }
    SetConsentFormResult(ConsentFormStatus::UNAVAILABLE);
    SaveLastStatus();
}

void CMP::ResetStatus()
{
    SetConsentFormResult(ConsentFormStatus::UNANSWERED);
    OnMainThread(
        []
        {
            engine::PlayerPrefs::DeleteKey(PPSaveKey);
            engine::PlayerPrefs::Save();
        });
    Platform()->Reset();
}

void CMP::FinishFormFlow()
{
    TheState().formFlowFinished.TrySetResult();
}

void CMP::Reset()
{
    auto& state = TheState();
    {
        std::lock_guard lock(state.mutex);
        state.platform.reset();
    }
    state.status.store(ConsentFormStatus::UNANSWERED);
    state.updateFailed.store(false);
    state.legacy.reset();
    state.initializationFinished = engine::CompletionSource<void>();
    state.formFlowFinished = engine::CompletionSource<void>();
    ++state.generation;
}

} // namespace QuillGames::CMP
