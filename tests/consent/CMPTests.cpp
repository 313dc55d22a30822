/*
 * Drives the consent flow from start to finish against a scripted platform. A test scripts the
 * platform's update and form answer, starts the flow with InitializeCMPService and
 * WaitInitialResponse, and runs frames until CMPConsentFlowFinished completes. It then compares
 * the status in memory with the one in the prefs, which follows on a later main-thread frame.
 * Other tests cover restarts, answers from a foreign thread, the legacy flow, the privacy options
 * and the first scene, which waits for the flow before it loads the next.
 */
#include "ConsentTestSupport.h"
#include "engine/async/Promise.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "services/consent/CMPInitialScene.h"

#include <gtest/gtest.h>

namespace
{
using consenttest::CMP;
using consenttest::ConsentFormStatus;
using consenttest::ConsentTest;
using sdk::ScriptedConsentPlatform;
using Update = ScriptedConsentPlatform::Update;
using Answer = ScriptedConsentPlatform::Answer;

// One start of the game: what was stored, how the platform behaves, and what must hold once the
// flow is over.
struct StartCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::optional<std::string> stored; // "Quill_CMP_Result" before the start
    Update update;
    bool formAvailable;
    // Set even where no form is expected. In those cases it contradicts the expected status, so a
    // form that was shown by mistake would also change the result.
    Answer answer;
    ConsentFormStatus status; // after the flow
    std::string storedAfter;
    int formsShown;
};

class ConsentStartTest : public consenttest::ConsentTest, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(ConsentStartTest, TheFlowFinishesWithTheStatusItStores)
{
    const StartCase& c = GetParam();
    // Has to be in the prefs before the service is initialized, because the flow starts from the
    // stored status.
    if (c.stored)
        engine::PlayerPrefs::SetString(CMP::PPSaveKey, *c.stored);
    platform->ScriptUpdate(c.update);
    platform->SetFormAvailable(c.formAvailable);
    platform->ScriptAnswer(c.answer);

    CMP::InitializeCMPService();
    auto response = CMP::WaitInitialResponse();
    auto finished = CMP::CMPConsentFlowFinished();
    // Both tasks are awaited: one stands for the first response, the other for the whole flow. A
    // flow that never ends fails here after the frame limit instead of hanging the run.
    ASSERT_TRUE(RunUntil([&] { return finished.IsCompleted() && response.IsCompleted(); }));
    Frames(2); // the saves run on the main thread's next frame

    EXPECT_TRUE(finished.IsCompletedSuccessfully());
    EXPECT_EQ(CMP::ConsentFormResult(), c.status);
    EXPECT_EQ(Stored(), c.storedAfter);
    EXPECT_EQ(platform->FormsShown(), c.formsShown);
    // The platform is asked for an update exactly once at each start, even if a stored HAS_CONSENT
    // makes a form unnecessary.
    EXPECT_EQ(platform->UpdateRequests(), 1);
    ASSERT_TRUE(platform->LastParameters());
    EXPECT_FALSE(platform->LastParameters()->tagForUnderAgeOfConsent);
}

// The two kinds of error differ in what they leave behind. A failed update without an earlier
// answer gives ERROR in memory but writes nothing, while a failed form writes "ERROR". A stored
// "ERROR" or "UNAVAILABLE" doesn't settle the matter, so the next start asks again.
INSTANTIATE_TEST_SUITE_P(
    Starts, ConsentStartTest,
    ::testing::Values(StartCase{"FirstInstallAgrees", std::nullopt, Update::Succeed, true, Answer::Agree,
                                ConsentFormStatus::HAS_CONSENT, "HAS_CONSENT", 1},
                      StartCase{"FirstInstallRefuses", std::nullopt, Update::Succeed, true, Answer::Refuse,
                                ConsentFormStatus::NO_CONSENT, "NO_CONSENT", 1},
                      StartCase{"StoredHasConsentAsksNothing", "HAS_CONSENT", Update::Succeed, true, Answer::Refuse,
                                ConsentFormStatus::HAS_CONSENT, "HAS_CONSENT", 0},
                      // The stored answer is read before the update, so its error keeps it.
                      StartCase{"UpdateErrorKeepsAStoredNoConsent", "NO_CONSENT", Update::Fail, true, Answer::Agree,
                                ConsentFormStatus::NO_CONSENT, "NO_CONSENT", 0},
                      // The game was let through at the error: no form may show up over it afterwards.
                      StartCase{"UpdateErrorWithoutAnAnswerStartsWithoutAForm", std::nullopt, Update::Fail, true,
                                Answer::Agree, ConsentFormStatus::ERROR, "<none>", 0},
                      StartCase{"NoFormForThePlayer", std::nullopt, Update::Succeed, false, Answer::Agree,
                                ConsentFormStatus::UNAVAILABLE, "UNAVAILABLE", 0},
                      StartCase{"StoredUnavailableAsksOnceAFormExists", "UNAVAILABLE", Update::Succeed, true,
                                Answer::Agree, ConsentFormStatus::HAS_CONSENT, "HAS_CONSENT", 1},
                      StartCase{"StoredErrorAsksAgain", "ERROR", Update::Succeed, true, Answer::Refuse,
                                ConsentFormStatus::NO_CONSENT, "NO_CONSENT", 1},
                      // Not a status name: asked again and overwritten, instead of a start that never ends.
                      StartCase{"UnparsableStoredStatusAsksAgain", "Agreed!", Update::Succeed, true, Answer::Agree,
                                ConsentFormStatus::HAS_CONSENT, "HAS_CONSENT", 1},
                      StartCase{"AFormErrorWithoutAnAnswerIsStoredAsError", std::nullopt, Update::Succeed, true,
                                Answer::Fail, ConsentFormStatus::ERROR, "ERROR", 1}),
    [](const ::testing::TestParamInfo<StartCase>& startCase) { return std::string(startCase.param.name); });

TEST_F(ConsentTest, UnavailableThenAvailableAcrossTwoStarts)
{
    platform->SetFormAvailable(false);
    CMP::InitializeCMPService();
    // Only the end of the flow matters here, so the response task is let go.
    CMP::WaitInitialResponse().Forget();
    ASSERT_TRUE(RunUntil([] { return CMP::CMPConsentFlowFinished().IsCompleted(); }));
    Frames(2);
    EXPECT_EQ(Stored(), "UNAVAILABLE");
    EXPECT_FALSE(CMP::IsCMPAvailable());

    // The second start needs the same preparation as SetUp, in the same order: the main thread
    // first, then the platform, then the service.
    RestartEngine();
    QuillGames::ThreadingUtility::MainThreadInitialize();
    platform->SetFormAvailable(true);
    // Keeps the form open until AnswerForm is called, so the state in between can be looked at.
    platform->ScriptAnswer(Answer::Manual);
    CMP::UsePlatform(platform);
    CMP::InitializeCMPService();
    CMP::WaitInitialResponse().Forget();
    auto finished = CMP::CMPConsentFlowFinished();
    Frames(5);
    // The form is up and the start waits for it.
    EXPECT_TRUE(platform->FormPending());
    EXPECT_FALSE(finished.IsCompleted());
    EXPECT_EQ(Stored(), "UNANSWERED");
    platform->AnswerForm(true);
    ASSERT_TRUE(RunUntil([&] { return finished.IsCompleted(); }));
    Frames(2);
    EXPECT_EQ(Stored(), "HAS_CONSENT");
    EXPECT_TRUE(CMP::HasAdsConsent());
}

TEST_F(ConsentTest, CallbacksFromAForeignThreadOnlyChangeTheStatusAndThePrefsAreWrittenOnTheMainThread)
{
    platform->SetCallbackThread(ScriptedConsentPlatform::CallbackThread::Foreign);
    platform->ScriptUpdate(Update::Manual);
    platform->ScriptAnswer(Answer::Manual);
    CMP::InitializeCMPService();
    auto response = CMP::WaitInitialResponse();
    auto finished = CMP::CMPConsentFlowFinished();
    Frames(3);
    EXPECT_FALSE(finished.IsCompleted());

    platform->CompleteUpdate();
    ASSERT_TRUE(RunUntil([&] { return platform->FormPending(); }));
    platform->AnswerForm(false);
    // Makes sure that the callback really came from another thread; otherwise the checks below
    // would prove nothing about threads.
    EXPECT_NE(platform->LastCallbackThread(), std::this_thread::get_id());
    // The answer is known at once; its save waits for the main thread.
    EXPECT_EQ(CMP::ConsentFormResult(), ConsentFormStatus::NO_CONSENT);
    // No frame runs between AnswerForm and this check. A Step in between could let the waiting
    // save through.
    EXPECT_EQ(Stored(), "<none>");
    ASSERT_TRUE(RunUntil([&] { return finished.IsCompleted() && response.IsCompleted(); }));
    Frames(2);
    EXPECT_EQ(Stored(), "NO_CONSENT");
}

TEST_F(ConsentTest, ARunThatEndsWhileTheFlowWaitsLeavesNoFrameAndALateAnswerChangesNothing)
{
    // Taken before the flow starts, so that the count after the restart can be compared with it.
    const size_t before = engine::detail::LiveCoroutineCount();
    platform->SetCallbackThread(ScriptedConsentPlatform::CallbackThread::Foreign);
    platform->ScriptUpdate(Update::Manual);
    CMP::InitializeCMPService();
    auto response = CMP::WaitInitialResponse();
    auto finished = CMP::CMPConsentFlowFinished();
    Frames(3);
    ASSERT_TRUE(platform->UpdatePending());

    // The player quits before the platform answers.
    RestartEngine();
    QuillGames::ThreadingUtility::MainThreadInitialize();
    // Tasks still held from the ended run must be canceled, so that whoever waits for them is
    // released instead of waiting forever.
    EXPECT_TRUE(response.IsCanceled());
    EXPECT_TRUE(finished.IsCanceled());
    EXPECT_EQ(engine::detail::LiveCoroutineCount(), before) << "no frame of the ended run is left";

    // The old run's answer arrives late, on the platform's thread: the new run starts from nothing.
    platform->CompleteUpdate(sdk::ConsentFormError{2, "late"});
    // Gives the late answer the chance to reach the main thread. Without these frames the checks
    // could pass merely because nothing had run yet.
    Frames(2);
    // In a live run a failed update with no stored answer gives ERROR, so UNANSWERED shows that
    // the late one was dropped.
    EXPECT_EQ(CMP::ConsentFormResult(), ConsentFormStatus::UNANSWERED);
    EXPECT_EQ(Stored(), "<none>");
}

TEST_F(ConsentTest, TheLegacyFlowDoesNothingAndCountsAsFinishedAtOnce)
{
    UseLegacyFlow();
    CMP::InitializeCMPService();
    auto response = CMP::WaitInitialResponse();
    // Checked without running a single frame: the legacy flow may not hold up the start at all.
    EXPECT_TRUE(response.IsCompletedSuccessfully());
    EXPECT_TRUE(CMP::CMPConsentFlowFinished().IsCompletedSuccessfully());
    EXPECT_FALSE(CMP::IsCMPAvailable());
    // Asking for the form must do nothing either; the counts below stay at 0.
    CMP::TryToForceShowForm();
    Frames(2);
    EXPECT_EQ(platform->UpdateRequests(), 0);
    EXPECT_EQ(platform->FormsShown(), 0);
    EXPECT_EQ(Stored(), "<none>");
}

TEST_F(ConsentTest, ThePrivacyOptionsChangeTheAnswerAndResetForgetsIt)
{
    engine::PlayerPrefs::SetString(CMP::PPSaveKey, "HAS_CONSENT");
    platform->SetAnswered(true);
    CMP::InitializeCMPService();
    CMP::WaitInitialResponse().Forget();
    ASSERT_TRUE(RunUntil([] { return CMP::CMPConsentFlowFinished().IsCompleted(); }));

    // Scripted only after the start has finished, so the refusal can come from nothing but the
    // privacy form.
    platform->ScriptAnswer(Answer::Refuse);
    CMP::TryToForceShowForm();
    Frames(2);
    EXPECT_EQ(platform->PrivacyFormsShown(), 1);
    EXPECT_EQ(CMP::ConsentFormResult(), ConsentFormStatus::NO_CONSENT);
    EXPECT_EQ(Stored(), "NO_CONSENT");

    // A failed privacy form keeps the answer and stores nothing new.
    platform->ScriptAnswer(Answer::Fail);
    CMP::TryToForceShowForm();
    Frames(2);
    // Unlike a form error at the start, this one finds an answer already given, and that answer
    // wins over ERROR.
    EXPECT_EQ(CMP::ConsentFormResult(), ConsentFormStatus::NO_CONSENT);

    // With no form to offer, the request replaces even a given answer by UNAVAILABLE, in the prefs
    // as well.
    platform->SetFormAvailable(false);
    CMP::TryToForceShowForm();
    Frames(2);
    EXPECT_EQ(Stored(), "UNAVAILABLE");

    // Resets the platform as well as the status, and removes the stored key instead of writing
    // "UNANSWERED".
    CMP::ResetStatus();
    Frames(2);
    EXPECT_EQ(CMP::ConsentFormResult(), ConsentFormStatus::UNANSWERED);
    EXPECT_EQ(Stored(), "<none>");
    EXPECT_EQ(platform->Resets(), 1);
}

TEST_F(ConsentTest, TheFirstSceneHoldsTheNextSceneUntilTheFlowHasFinished)
{
    engine::ScopedLogCapture log;
    auto& scenes = Engine().Scenes();
    scenes.Register("First", [](engine::Scene& scene) { QuillGames::CMP::BuildInitialScene(scene, "Next"); });
    scenes.Register("Next", [](engine::Scene&) {});
    platform->ScriptAnswer(Answer::Manual);
    // The flow is started before the first scene loads, so that scene finds it already under way.
    CMP::StartAtProgramLoad(scenes);
    scenes.LoadScene("First");

    ASSERT_TRUE(RunUntil([&] { return platform->FormPending(); }));
    // Far more frames than a scene change needs, so what holds the scene back is the open form and
    // not slow loading.
    Frames(30);
    ASSERT_NE(scenes.GetActiveScene(), nullptr);
    EXPECT_EQ(scenes.GetActiveScene()->name(), "First");
    EXPECT_EQ(scenes.GetSceneByName("Next"), nullptr);
    EXPECT_FALSE(log.Contains("Changing Scene since CMP is finished loading"));

    platform->AnswerForm(true);
    ASSERT_TRUE(RunUntil([&] { return scenes.GetSceneByName("Next") != nullptr; }));
    EXPECT_TRUE(log.Contains("Changing Scene since CMP is finished loading"));
    // The next scene can be found before the first one is gone; these frames let the change
    // finish.
    Frames(2);
    EXPECT_EQ(scenes.GetSceneByName("First"), nullptr);
    EXPECT_EQ(scenes.GetActiveScene()->name(), "Next");
}

TEST_F(ConsentTest, InTheLegacyFlowTheFirstSceneMovesOnAtOnce)
{
    UseLegacyFlow();
    auto& scenes = Engine().Scenes();
    scenes.Register("First", [](engine::Scene& scene) { QuillGames::CMP::BuildInitialScene(scene, "Next"); });
    scenes.Register("Next", [](engine::Scene&) {});
    CMP::StartAtProgramLoad(scenes);
    scenes.LoadScene("First");
    // The limit of 10 frames, not the usual 600, is what checks "at once".
    ASSERT_TRUE(RunUntil([&] { return scenes.GetSceneByName("Next") != nullptr; }, 10));
    EXPECT_EQ(platform->UpdateRequests(), 0);
}

TEST(ConsentFormStatusTest, NamesRoundTripAndNothingElseParses)
{
    for (auto status : {ConsentFormStatus::UNANSWERED, ConsentFormStatus::ERROR, ConsentFormStatus::UNAVAILABLE,
                        ConsentFormStatus::HAS_CONSENT, ConsentFormStatus::NO_CONSENT})
        EXPECT_EQ(QuillGames::CMP::ParseConsentFormStatus(QuillGames::CMP::ConsentFormStatusName(status)), status);
    // Parsing is exact: other case, a number, a trailing blank or a shortened name all fail. A
    // stored text that fails this way leads to a new question, as the "Agreed!" start shows.
    for (const char* text : {"", "has_consent", "30", "HAS_CONSENT ", "NO"})
        EXPECT_FALSE(QuillGames::CMP::ParseConsentFormStatus(text)) << text;
}

} // namespace
