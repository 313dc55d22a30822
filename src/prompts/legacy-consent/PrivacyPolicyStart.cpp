/*
 * Registers the privacy service and, when the consent platform is not available, makes sure the
 * legacy question has an answer before the start goes on. The sources are tried in a fixed order:
 * the database, the older save, the setting of a run without a window, and last the popup. The
 * first that gives an answer ends the search.
 */
#include "prompts/legacy-consent/PrivacyPolicyStart.h"

#include "database/IDatabaseProvider.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "framework/build-setup/BuildSettings.h"
#include "legacy-save/SaveManager.h"
#include "localization/ILocalization.h"
#include "prompts/legacy-consent/PrivacyPolicyGDPR.h"
#include "screens/ModalService.h"
#include "services/analytics/IAnalytics.h"
#include "services/consent/CMP.h"
#include "services/consent/DesktopConsentPlatform.h"

#include <stdexcept>

namespace Cretavale
{

using ServiceLocator::GameServices;

engine::Task<void> StartPrivacyPolicy()
{
    auto databaseProvider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    auto analytics = GameServices::GetService<QuillGames::IAnalytics>();
    if (!databaseProvider || !localization || !analytics)
        throw std::logic_error(
            "the privacy policy needs the database provider, localization and analytics, and one is not registered");
    auto privacyPolicy = std::make_shared<QuillGames::PrivacyPolicyGDPR>(std::move(databaseProvider),
                                                                         std::move(localization), std::move(analytics));
    // Must come before the popup, because GDPRModal::OpenModal looks the service up to fill its
    // texts and to store the answer.
    GameServices::RegisterService<QuillGames::IPrivacyPolicyGDPR>(privacyPolicy);
    if (!QuillGames::CMP::CMP::IsCMPAvailable())
        co_await ShowGdprPopupAndWaitForAnswer(privacyPolicy);
}

engine::Task<void> ShowGdprPopupAndWaitForAnswer(std::shared_ptr<QuillGames::IPrivacyPolicyGDPR> privacyPolicy)
{
    using QuillGames::ConsentStatus;
    if (co_await privacyPolicy->GetConsent() != ConsentStatus::NotAnswered)
        co_return;

    // Players who answered in an older version are not asked again.
    const ConsentStatus legacyAnswer = SaveManager::LoadPlayerDataForConsent();
    if (legacyAnswer != ConsentStatus::NotAnswered)
    {
        engine::Log::Info("The privacy answer of the older save is kept", "consent");
        // Goes through SetConsent with NotAnswered still stored, so carrying the answer over
        // counts as a change and is reported like a press. Once it is stored, later starts return
        // at the first check.
        co_await privacyPolicy->SetConsent(legacyAnswer == ConsentStatus::Agreed);
        co_return;
    }

    // A run without a window has no one to press the popup: the run's setting answers, when it names one.
    if (engine::Application::isHeadless())
    {
        const std::string answer =
            QuillGames::BuildSetuper::Runtime::BuildSettings::Get(QuillGames::CMP::HeadlessConsentAnswerSetting);
        // The match is exact: "Agree" or an empty value falls through to the popup.
        if (answer == "agree" || answer == "refuse")
        {
            engine::Log::Info("No window to show the privacy popup; the run's setting answers: " + answer, "consent");
            co_await privacyPolicy->SetConsent(answer == "agree");
            co_return;
        }
    }

    auto modalService = GameServices::GetService<ModalService>();
    if (!modalService)
        throw std::runtime_error("The privacy popup needs the modal service");
    // Both callbacks capture copies of this source, and the wait relies on the copies sharing one
    // result, so either button ends it.
    engine::CompletionSource<void> answered;
    modalService->ShowGDPR([answered]() mutable { answered.TrySetResult(); },
                           [answered]() mutable { answered.TrySetResult(); });
    co_await answered.GetTask();
    // GDPRModal::Pressed runs the callback before it starts storing the answer and closes the
    // popup; this pause lets that press run to its end before the start continues.
    co_await engine::RealDelay(0.033);
}

} // namespace Cretavale
