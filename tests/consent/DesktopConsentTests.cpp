/*
 * Runs the desktop consent platform without a window, first through the whole CMP flow and then
 * directly against its file in the data folder. The parameterised test sets an environment
 * variable, runs the flow, and compares the result, the stored status and the presence of the
 * file; a second start with a scripted platform then shows whether the player would be asked
 * again. The other two tests build several platforms in turn over one folder, each standing for a
 * new start, so the file is the state that passes between them. A file that does not parse or has
 * wrong types must count as unanswered and be moved aside.
 */
#include "ConsentTestSupport.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "framework/build-setup/BuildSettings.h"
#include "sdk/consent/LocalConsentPlatform.h"
#include "services/consent/DesktopConsentPlatform.h"

#include <gtest/gtest.h>

namespace
{
using consenttest::CMP;
using consenttest::ConsentFormStatus;
using consenttest::ConsentTest;

// One row of the table below: what the environment variable holds and what a run must end with.
// The status is checked twice, as the flow's result and by its name in the stored value.
struct HeadlessCase
{
    const char* name;
    const char* answer; // HeadlessConsentAnswer, or null
    ConsentFormStatus status;
    // True when the platform's file must exist after the run. It also decides the second start:
    // true means no form, false means one form.
    bool answeredOnThePlatform;
};

// The desktop's consent platform in a run without a window, as `cretavale --headless` runs it.
class HeadlessConsentTest : public consenttest::ConsentTest, public ::testing::WithParamInterface<HeadlessCase>
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because the data folder set below comes from its DataDir().
        // The variable is cleared here as well as in TearDown, so a value from the shell that
        // started the tests cannot decide a case.
        ConsentTest::SetUp();
        ::unsetenv("CRETAVALE_HEADLESS_CONSENT_ANSWER");
        QuillGames::BuildSetuper::Runtime::BuildSettings::SetDataFolder(DataDir().string());
        CMP::UsePlatform(nullptr); // the desktop's, made from the settings
    }
    void TearDown() override
    {
        ::unsetenv("CRETAVALE_HEADLESS_CONSENT_ANSWER");
        // The data folder is a static setting that outlives the fixture, so it must not keep
        // pointing at this test's directory.
        QuillGames::BuildSetuper::Runtime::BuildSettings::SetDataFolder("");
        ConsentTest::TearDown();
    }
    // Runs the flow from initialisation to its result. The initial response is not awaited; frames
    // run until the finished task completes, and only then is the result read.
    ConsentFormStatus RunFlow()
    {
        CMP::InitializeCMPService();
        CMP::WaitInitialResponse().Forget();
        EXPECT_TRUE(RunUntil([] { return CMP::CMPConsentFlowFinished().IsCompleted(); }));
        Frames(2);
        return CMP::ConsentFormResult();
    }
};

TEST_P(HeadlessConsentTest, AHeadlessRunAnswersOnlyWhatItsSettingSays)
{
    const HeadlessCase& c = GetParam();
    // A null answer leaves the variable unset, as SetUp left it, which is a different case from
    // setting it to an unknown word.
    if (c.answer)
        ::setenv("CRETAVALE_HEADLESS_CONSENT_ANSWER", c.answer, 1);
    // The capture must exist before the flow runs, since the warning checked further down is
    // logged during it.
    engine::ScopedLogCapture log;
    EXPECT_EQ(RunFlow(), c.status);
    EXPECT_EQ(Stored(), std::string(QuillGames::CMP::ConsentFormStatusName(c.status)));
    // A form that ended with an error must leave no file behind, or the next start would take it
    // for an answer.
    EXPECT_EQ(std::filesystem::exists(DataDir() / sdk::LocalConsentPlatform::FileName), c.answeredOnThePlatform);
    // Of the four cases only "yes" gets here: a missing setting has no text to complain about, and
    // "agree" and "refuse" are accepted.
    if (c.answer && !c.answeredOnThePlatform)
    {
        EXPECT_TRUE(log.Contains("is neither \"agree\" nor \"refuse\"", engine::LogLevel::Warning));
    }

    // The next start asks again unless an answer was given.
    RestartEngine();
    QuillGames::ThreadingUtility::MainThreadInitialize();
    ::unsetenv("CRETAVALE_HEADLESS_CONSENT_ANSWER");
    // The scripted platform counts the forms it shows. After "agree" or "refuse" the count is 0;
    // after no setting or "yes" the first run ended in ERROR, so it is 1.
    auto next = std::make_shared<sdk::ScriptedConsentPlatform>();
    CMP::UsePlatform(next);
    RunFlow();
    EXPECT_EQ(next->FormsShown(), c.answeredOnThePlatform ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Settings, HeadlessConsentTest,
                         ::testing::Values(HeadlessCase{"NoSetting", nullptr, ConsentFormStatus::ERROR, false},
                                           HeadlessCase{"Agree", "agree", ConsentFormStatus::HAS_CONSENT, true},
                                           HeadlessCase{"Refuse", "refuse", ConsentFormStatus::NO_CONSENT, true},
                                           HeadlessCase{"SomethingElse", "yes", ConsentFormStatus::ERROR, false}),
                         [](const auto& headless) { return std::string(headless.param.name); });

TEST_F(ConsentTest, TheDesktopPlatformKeepsItsAnswerAndReadsADamagedFileAsUnanswered)
{
    sdk::LocalConsentPlatform::Options options;
    options.headlessAnswer = false;
    auto first = std::make_shared<sdk::LocalConsentPlatform>(DataDir(), options);
    // Starts false and turns true only if the callback runs without an error, so one check covers
    // both a callback that never came and a failed form.
    bool dismissed = false;
    first->LoadAndShowConsentFormIfRequired([&](auto error) { dismissed = !error; });
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(first->CanRequestAds());

    // Answered: no form the next time (a headless form would end with an error), the same answer.
    auto second = std::make_shared<sdk::LocalConsentPlatform>(DataDir(), sdk::LocalConsentPlatform::Options{});
    second->RequestConsentInfoUpdate({}, [](auto) {});
    // The outer optional tells whether the callback ran, the inner one whether it carried an
    // error. A plain optional could not tell "not called" from "called without error".
    std::optional<std::optional<sdk::ConsentFormError>> outcome;
    second->LoadAndShowConsentFormIfRequired([&](auto error) { outcome = error; });
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(*outcome);
    EXPECT_TRUE(std::filesystem::exists(DataDir() / sdk::LocalConsentPlatform::FileName));

    engine::FileSystem::WriteFileAtomic(DataDir() / sdk::LocalConsentPlatform::FileName, "{not json");
    engine::ScopedLogCapture log;
    sdk::LocalConsentPlatform damaged(DataDir(), sdk::LocalConsentPlatform::Options{});
    EXPECT_FALSE(damaged.CanRequestAds());
    EXPECT_TRUE(log.Contains("does not read", engine::LogLevel::Warning));
    // Reading the damaged file left a copy under the .bak name. It is deleted so that the folder
    // is without it when the reset is checked.
    std::filesystem::remove(DataDir() / (std::string(sdk::LocalConsentPlatform::FileName) + ".bak"));
    second->Reset();
    EXPECT_FALSE(std::filesystem::exists(DataDir() / sdk::LocalConsentPlatform::FileName));
}

TEST_F(ConsentTest, ADamagedOrWronglyTypedFileIsKeptAsideOnceAndThePlayerIsAskedAgain)
{
    const auto file = DataDir() / sdk::LocalConsentPlatform::FileName;
    const auto aside = DataDir() / (std::string(sdk::LocalConsentPlatform::FileName) + ".bak");
    // The four texts fail in different ways: a string where "answered" needs a boolean, a number
    // where "canRequestAds" needs one, valid JSON that is not an object, and text that is no JSON.
    for (const char* text : {R"({"answered":"yes","canRequestAds":true})", R"({"answered":true,"canRequestAds":1})",
                             "[true]", "{not json"})
    {
        SCOPED_TRACE(text);
        // The copy from the previous round has to go, otherwise the comparison with this round's
        // text could meet an old file.
        std::filesystem::remove(aside);
        engine::FileSystem::WriteFileAtomic(file, text);
        sdk::LocalConsentPlatform::Options options;
        options.headlessAnswer = true;
        std::shared_ptr<sdk::LocalConsentPlatform> local;
        {
            // The inner scope ends this capture before the one further down begins, so the warning
            // expected here cannot be found by the check that the next start is silent.
            engine::ScopedLogCapture log;
            local = std::make_shared<sdk::LocalConsentPlatform>(DataDir(), options);
            EXPECT_TRUE(log.Contains("does not read; the player is asked again; it is kept as consent_platform.json.bak",
                                     engine::LogLevel::Warning));
        }
        EXPECT_FALSE(local->CanRequestAds());
        EXPECT_FALSE(std::filesystem::exists(file));
        // The copy holds the exact text that was written, so nothing of the damaged file is lost
        // when the platform moves it.
        EXPECT_EQ(*engine::FileSystem::ReadFile(aside), text);
        // Unanswered: the form is shown again (a run without a window answers as its options say).
        std::optional<std::optional<sdk::ConsentFormError>> outcome;
        local->LoadAndShowConsentFormIfRequired([&](auto error) { outcome = error; });
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(*outcome);
        EXPECT_TRUE(local->CanRequestAds());
        // The next start reads the new answer and says nothing.
        engine::ScopedLogCapture log;
        // These options carry no headless answer, so a true result can only have been read from
        // the file the form has just written.
        sdk::LocalConsentPlatform next(DataDir(), sdk::LocalConsentPlatform::Options{});
        EXPECT_TRUE(next.CanRequestAds());
        EXPECT_FALSE(log.Contains("consent platform's file"));
        // Removes the stored answer, so the next text starts from an unanswered folder.
        local->Reset();
    }
}

} // namespace
