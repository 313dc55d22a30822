#pragma once

#include "engine/async/Task.h"
#include "sdk/consent/IConsentPlatform.h"

#include <memory>
#include <optional>
#include <string_view>

namespace engine
{
class SceneManager;
}

namespace QuillGames::CMP
{

// The outcome of the consent flow, stored by name.
enum class ConsentFormStatus
{
    UNANSWERED = 0,
    ERROR = 10,
    UNAVAILABLE = 20,
    HAS_CONSENT = 30,
    NO_CONSENT = 40,
};

std::string_view ConsentFormStatusName(ConsentFormStatus status);
std::optional<ConsentFormStatus> ParseConsentFormStatus(std::string_view name);

// The advertising-consent flow over the consent platform. At program load the stored status is read and the
// platform asked to update the player's consent information; once the first scene has loaded the flow decides
// whether the form must be shown, shows it when it must, and stores the outcome under "Quill_CMP_Result". The
// first scene and the loading screen hold the start until the flow has finished.
//
// The flow's state belongs to the run (its services container): a new run starts unanswered and reads the stored
// status again. Platform callbacks may come on any thread: they reach only the flow of the run that asked (a
// callback after that run has gone does nothing), change the status (kept atomically) and set the two signals;
// every player-preference access runs on the main thread. With the build setting UseLegacyGDPRFlow the package
// does nothing, the flow counts as finished at once and the legacy privacy popup asks instead. The static
// members are for the main thread, with a run under way.
class CMP
{
public:
    static constexpr const char* PPSaveKey = "Quill_CMP_Result";

    // The run's platform; set before InitializeCMPService. Without one the desktop's is made.
    static void UsePlatform(std::shared_ptr<sdk::IConsentPlatform> consentPlatform);
    static std::shared_ptr<sdk::IConsentPlatform> Platform();

    // Read from the build configuration once per run.
    static bool UseLegacyGDPRFlow();

    static ConsentFormStatus ConsentFormResult();
    static void SetConsentFormResult(ConsentFormStatus status);

    // Completes once the consent information has been updated and the form flow has ended; a fresh task on
    // every call. At once in the legacy flow.
    static engine::Task<void> CMPConsentFlowFinished();
    static bool IsCMPAvailable() { return HasFormAvailable(); }
    static bool HasFormAvailable();
    static bool HasAdsConsent();

    // At program load, on the main thread: reads the stored status, then asks for the consent update.
    static void InitializeCMPService();
    // After the first scene has loaded: decides on the form and shows it when needed.
    static engine::Task<void> WaitInitialResponse();
    // Program start: InitializeCMPService now and WaitInitialResponse once the next scene has loaded (a task of
    // the run: it ends with it).
    static void StartAtProgramLoad(engine::SceneManager& scenes);

    static void TryToRequestForm();
    // The privacy options from the settings: the form again, so the player can change the answer.
    static void TryToForceShowForm();
    static void ConsentFormResponse(std::optional<sdk::ConsentFormError> formError);
    // Main thread. A stored text that is not a status name counts as UNANSWERED and is overwritten.
    static void LoadLastStatus();
    // From any thread: the current status is written on the main thread.
    static void SaveLastStatus();
    static void ResetStatus();
};

} // namespace QuillGames::CMP
