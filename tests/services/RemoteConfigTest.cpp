/*
 * Exercises RemoteConfig from Initialize to the reading of values, on scripted platforms and a
 * clock stepped by hand. A test scripts how the fetch ends and which values are remote or already
 * active, wraps the platform with Make, and usually lets Start run frames until the service
 * completes. Reads made before that point lock the run to its defaults, so the order of calls
 * matters. SetUp writes small defaults and schemas into a temporary assets folder, and the
 * expected values are traced back to those texts.
 */
#include "services/remote-config/RemoteConfig.h"

#include "ServicesTestSupport.h"
#include "engine/log/Log.h"
#include "sdk/analytics/ICloudAnalyticsPlatform.h"
#include "sdk/remote-config/FakeRemoteConfigPlatform.h"
#include "sdk/remote-config/LocalRemoteConfigPlatform.h"
#include "services/remote-config/ConfigDefaults.h"
#include "services/remote-config/FirebaseInitializer.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
using QuillGames::RemoteConfig;
using QuillGames::RemoteConfigFirebase;
using Outcome = sdk::FakeRemoteConfigPlatform::Outcome;

struct Lab
{
    int Slots = 0;
    double Speed = 0;
};
// Slots is mandatory and throws when absent, whereas a missing Speed reads as 0. The same record
// also serves to read the "Amber" key.
void from_json(const nlohmann::json& json, Lab& lab)
{
    json.at("Slots").get_to(lab.Slots);
    lab.Speed = json.value("Speed", 0.0);
}

class RemoteConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "Count" is in both files with different numbers, 3 here and 4 in B.json, so a test can
        // tell which file wins.
        assets.Write("RemoteConfig/A.json", R"({"Lab": {"Slots": 2, "Speed": 1.5}, "Greeting": "hello", "Count": 3})");
        assets.Write("RemoteConfig/B.json", R"({"Amber": {"Slots": 9, "Speed": 9}, "Count": 4})");
        // Only Lab and Amber get a schema. Greeting and Count stay unchecked, which lets tests
        // send odd texts under those keys without having the set rejected.
        assets.Write("RemoteConfigSchema/Lab.json", R"({"type": "object", "properties": {"Lab": {"type": "object",
            "properties": {"Slots": {"type": "integer"}, "Speed": {"type": "number"}}, "required": ["Slots"]}}})");
        assets.Write("RemoteConfigSchema/Amber.json", R"({"type": "object", "properties": {"Amber": {"type": "object",
            "properties": {"Slots": {"type": "integer"}}, "required": ["Slots"]}}})");
        QuillGames::TextResources::SetRoot(assets.path());
    }
    // The root is shared by the whole process, so it is put back to the real assets before another
    // test reads them.
    void TearDown() override { QuillGames::TextResources::SetRoot(CRETAVALE_ASSETS_DIR); }

    // Keeps the backend in the fixture as well, so that tests can question it directly, past the
    // service. The callback holds `this`, so the returned service must not outlive the fixture.
    std::unique_ptr<RemoteConfig> Make(std::shared_ptr<sdk::IRemoteConfigPlatform> platform)
    {
        backend = std::make_shared<RemoteConfigFirebase>(std::move(platform));
        auto config = std::make_unique<RemoteConfig>(backend, analytics);
        // Registered before Initialize runs, so no completion is missed; counting instead of
        // setting a flag lets a second completion show up.
        config->AddFinishedInitialization([this] { ++finished; });
        return config;
    }

    // Initializes and runs frames until the service completes (bounded).
    void Start(RemoteConfig& config)
    {
        // Two stages are awaited. The task from Initialize ends when the backend has started, and
        // Initialized() ends later, when the fetch finishes or times out.
        auto init = config.Initialize();
        ASSERT_TRUE(frames.RunUntil([&] { return init.IsCompleted(); }));
        // Rethrows a failed start, so a test does not go on with a service that never came up.
        init.Result();
        // Steps of 0.1 bring a fetch that is held back to the ten-second time out in about a
        // hundred frames.
        ASSERT_TRUE(frames.RunUntil([&] { return config.Initialized().IsCompleted(); }, 0.1));
    }

    servicestest::ManualFrames frames;
    servicestest::TempFolder assets;
    engine::ScopedLogCapture log;
    std::shared_ptr<sdk::FakeCloudAnalyticsPlatform> analytics = std::make_shared<sdk::FakeCloudAnalyticsPlatform>();
    std::shared_ptr<RemoteConfigFirebase> backend;
    int finished = 0;
};

TEST_F(RemoteConfigTest, OfflineStartEndsWithoutTimeOutOnLocalDefaults)
{
    // Empty settings and no HTTP client: the fetch has no source to turn to and ends on its own.
    auto platform = std::make_shared<sdk::LocalRemoteConfigPlatform>(sdk::LocalRemoteConfigSettings{}, nullptr);
    auto config = Make(platform);
    Start(*config);
    EXPECT_LT(frames.Time(), 10.0);
    EXPECT_TRUE(log.Contains("Fetch Completed. Timeout: False."));
    // Working offline is normal: an info line, not an error that would reach the crash log.
    EXPECT_TRUE(log.Contains("No remote configuration source is set: working offline."));
    EXPECT_FALSE(log.Contains("working offline", engine::LogLevel::Warning));
    // Looks for a doubled full stop, which would appear if a message that already ends in one were
    // put into a sentence that adds another.
    EXPECT_FALSE(log.Contains("offline.."));
    EXPECT_TRUE(config->Initialized().Result());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(config->GetValue("Greeting"), "hello");
    EXPECT_EQ(config->GetValue("Count"), "3"); // the first resource wins
    // Logged once, although several values are read from the defaults in this test.
    EXPECT_EQ(log.Count("[RemoteConfig] Remote config: key [Count] is duplicated in default values!"), 1u);
    auto lab = config->GetValue<Lab>("Lab");
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->Slots, 2);
    EXPECT_FALSE(config->LockedInDefault());
}

TEST_F(RemoteConfigTest, AKeyRepeatedInOneDefaultsFileKeepsItsFirstValueInDocumentOrder)
{
    // The members are out of alphabetical order. A plain nlohmann::json object would sort them and
    // give "a" before "b", so the expected text below shows that document order is kept. "Zeta"
    // comes twice, and its first value, 1, has to win.
    assets.Write("RemoteConfig/C.json", R"({"Zeta": 1, "Order": {"b": 1, "a": [2, {"d": 3, "c": 4}]}, "Zeta": 2})");
    const auto& defaults = QuillGames::ConfigDefaults::GetDefaultValues();
    EXPECT_EQ(defaults.at("Zeta"), "1");
    EXPECT_EQ(defaults.at("Order"), R"({"b":1,"a":[2,{"d":3,"c":4}]})") << "values keep their members' order";
    EXPECT_EQ(log.Count("[RemoteConfig] Remote config: key [Zeta] is duplicated in default values!"), 1u);
    EXPECT_EQ(defaults.at("Count"), "3") << "across files the first file loaded wins as before";
}

// The same tree with the same number kinds, which == alone does not tell (1 == 1.0, unsigned 0 == signed 0).
bool SameTree(const nlohmann::json& a, const nlohmann::json& b)
{
    // type() tells signed, unsigned and floating numbers apart. Equal sizes are settled here as
    // well, which the walks below rely on.
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.is_object())
    {
        // Objects iterate in key order, so stepping both sides together pairs equal keys. Testing
        // the end of one side is enough, since the sizes are known to match.
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x.key() != y.key() || !SameTree(*x, *y))
                return false;
        return true;
    }
    if (a.is_array())
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameTree(a[i], b[i]))
                return false;
        return true;
    }
    return a == b;
}

// Every value but a string keeps the tree its text parses to; returns how many do.
size_t ExpectKeptTreesMatchTheirTexts()
{
    // `documents` holds the kept trees and `texts` the strings; at() throws if a tree has no text
    // to go with it.
    auto defaults = QuillGames::ConfigDefaults::Load();
    for (const auto& [key, document] : defaults->documents)
        EXPECT_TRUE(SameTree(document, nlohmann::json::parse(defaults->texts.at(key)))) << key;
    // Handed back so that the caller can tell a real pass from a loop over nothing.
    return defaults->documents.size();
}

TEST_F(RemoteConfigTest, TheKeptTreeOfEachDefaultIsWhatItsTextParsesTo)
{
    // Picks numbers whose kind is easily lost: negative zero as integer and as fraction, the
    // largest unsigned 64-bit integer, and forms with an exponent. "Texts" adds escapes, nested
    // empty containers and a member "a" that is repeated.
    assets.Write("RemoteConfig/C.json", R"({"Numbers": [-0, 0, -5, 1.50, 1e2, -0.0, 18446744073709551615, 2.5e-3],
        "Texts": {"b": "\u00e9\/\n", "a": [true, null, {"d": {}, "c": []}], "a": "last"}})");
    // The five are Lab, Count, Amber, Numbers and Texts.
    EXPECT_EQ(ExpectKeptTreesMatchTheirTexts(), 5u) << "all but the string Greeting";
}

TEST_F(RemoteConfigTest, TheKeptTreeOfEachShippedDefaultIsWhatItsTextParsesTo)
{
    QuillGames::TextResources::SetRoot(CRETAVALE_ASSETS_DIR);
    // A floor rather than an exact number, so adding a shipped default does not break the test,
    // while an empty or mostly unread folder does.
    EXPECT_GT(ExpectKeptTreesMatchTheirTexts(), 20u);
}

TEST_F(RemoteConfigTest, FetchThatNeverEndsTimesOutAfterTenSecondsOfManualClock)
{
    auto platform = std::make_shared<sdk::FakeRemoteConfigPlatform>();
    platform->ScriptFetch(Outcome::NeverComplete);
    auto config = Make(platform);
    auto init = config->Initialize();
    ASSERT_TRUE(frames.RunUntil([&] { return init.IsCompleted(); }));
    // Together with the frames spent above, 9.8 stays just short of the ten-second limit; the next
    // 0.4 goes past it.
    frames.Advance(9.8);
    EXPECT_FALSE(config->Initialized().IsCompleted());
    frames.Advance(0.4);
    ASSERT_TRUE(config->Initialized().IsCompleted());
    EXPECT_TRUE(log.Contains("Fetch Completed. Timeout: True."));
    EXPECT_TRUE(log.Contains(RemoteConfig::TIMEOUT_WARNING, engine::LogLevel::Warning));
    EXPECT_EQ(config->GetValue("Greeting"), "hello");

    // The late fetch still activates its values in the platform, but does not complete the service again.
    platform->SetRemoteValues({{"Greeting", "late"}});
    // Completes the fetch that had been left open, after the service already settled on its
    // defaults.
    platform->Complete();
    frames.Step();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(log.Count("Fetch Completed. Timeout:"), 1u);
    EXPECT_EQ(platform->ActivateCount(), 1);
    EXPECT_EQ(config->GetRemoteValue("Greeting"), "late");
}

TEST_F(RemoteConfigTest, AFetchEndingAfterTheTimeOutIsValidatedBeforeItIsActivated)
{
    // Both rounds end their fetch after the time out: -1.5 is not an integer and fails the schema,
    // 5 passes.
    for (bool valid : {false, true})
    {
        auto platform = std::make_shared<sdk::FakeRemoteConfigPlatform>();
        platform->SetRemoteValues({{"Lab", valid ? R"({"Slots": 5})" : R"({"Slots": -1.5})"}});
        platform->ScriptFetch(Outcome::Manual);
        auto config = Make(platform);
        // The fetch is still open here, so it is the time out that lets Start return.
        Start(*config);
        ASSERT_TRUE(log.Contains(RemoteConfig::TIMEOUT_WARNING));
        platform->Complete();
        frames.Step();
        EXPECT_EQ(platform->ActivateCount(), valid ? 1 : 0) << valid;
        // A valid late set is used from then on, giving 5; a rejected one leaves the default of 2.
        EXPECT_EQ(config->GetValue<Lab>("Lab")->Slots, valid ? 5 : 2) << valid;
        // Without this the warning from the first round would satisfy the check in the second.
        log.Sink().Clear();
    }
}

TEST_F(RemoteConfigTest, FetchAtThreeSecondsWinsOverTheTimeOut)
{
    auto platform = std::make_shared<sdk::FakeRemoteConfigPlatform>();
    platform->ScriptFetch(Outcome::Manual);
    auto config = Make(platform);
    auto init = config->Initialize();
    frames.Advance(3.0);
    platform->Complete();
    frames.Step();
    ASSERT_TRUE(config->Initialized().IsCompleted());
    // Moves on to about 13 seconds, past the moment the time out would have fired, to show that it
    // no longer does.
    frames.Advance(10.0);
    EXPECT_EQ(log.Count("Fetch Completed. Timeout: False."), 1u);
    // The shorter text matches both the True and the False line, so a count of one rules out a
    // second completion of either kind.
    EXPECT_EQ(log.Count("Fetch Completed. Timeout:"), 1u);
    EXPECT_EQ(finished, 1);
}

TEST_F(RemoteConfigTest, FetchOutcomesAllCompleteTheService)
{
    struct Case
    {
        Outcome outcome;
        const char* line;
    };
    for (auto c : {Case{Outcome::Fail, "Fetch encountered an error: "}, Case{Outcome::Cancel, "Fetch canceled."},
                   Case{Outcome::Succeed, "Fetch completed successfully."}})
    {
        // Log and counter belong to the fixture and carry over between rounds, so both are reset
        // before the next outcome is scripted.
        log.Sink().Clear();
        finished = 0;
        auto platform = std::make_shared<sdk::FakeRemoteConfigPlatform>();
        platform->ScriptFetch(c.outcome);
        auto config = Make(platform);
        Start(*config);
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        // A failed or cancelled fetch still counts as ended, which is why the line says False for
        // all three outcomes.
        EXPECT_TRUE(log.Contains("Fetch Completed. Timeout: False.")) << c.line;
        EXPECT_EQ(finished, 1) << c.line;
        // The service asks for a cache age of zero, so an answer from an earlier fetch is not
        // taken as recent enough.
        EXPECT_EQ(platform->LastCacheAge(), std::chrono::seconds(0));
    }
}

TEST_F(RemoteConfigTest, CompletionFromAWorkerThreadReachesTheGameOnTheMainThread)
{
    auto platform = std::make_shared<sdk::FakeRemoteConfigPlatform>();
    platform->ScriptFetch(Outcome::Manual);
    auto config = Make(platform);
    // A default-constructed id stands for no thread, so the comparison at the end fails if the
    // callback never ran.
    std::thread::id finishedOn;
    config->AddFinishedInitialization([&] { finishedOn = std::this_thread::get_id(); });
    auto init = config->Initialize();
    frames.Step();
    // The argument makes the fake finish the fetch from another thread.
    platform->Complete(true);
    EXPECT_FALSE(config->Initialized().IsCompleted()); // waits for the main thread's next frame
    frames.Step();
    ASSERT_TRUE(config->Initialized().IsCompleted());
    EXPECT_EQ(finishedOn, std::this_thread::get_id());
}

TEST_F(RemoteConfigTest, ValidRemoteSetIsUsedAndMissingKeysComeFromDefaults)
{
    auto platform = std::make_shared<sdk::FakeRemoteConfigPlatform>();
    // Three cases in one set: a value that passes its schema, an empty text, and a key that has no
    // default.
    platform->SetRemoteValues({{"Lab", R"({"Slots": 5, "Speed": 2})"}, {"Greeting", ""}, {"experiment_2", "B"}});
    auto config = Make(platform);
    Start(*config);
    EXPECT_TRUE(config->RemoteIsValid());
    EXPECT_EQ(config->GetValue<Lab>("Lab")->Slots, 5);
    // Amber is only a default: the backend holds it, so no fallback line.
    EXPECT_EQ(config->GetValue<Lab>("Amber")->Slots, 9);
    EXPECT_FALSE(log.Contains("Amber key not found in remote"));
    // An empty remote text counts as missing.
    EXPECT_EQ(config->GetValue("Greeting"), "hello");
    EXPECT_EQ(log.Count("[RemoteConfig] Greeting key not found in remote falling back to default"), 1u);
    // Experiments go to the cloud analytics user properties.
    auto properties = analytics->UserProperties();
    // Of the three remote keys only experiment_2 is passed on; Lab and Greeting do not become user
    // properties.
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0], (std::pair<std::string, std::string>{"experiment_2", "B"}));
    EXPECT_TRUE(log.Contains("Set property experiment_2 to B"));
}

TEST_F(RemoteConfigTest, OneFailingKeyRejectsTheWholeRemoteSetWithOneReport)
{
    // Active from an earlier run (the schemas changed since): checked when the service completes.
    auto platform = std::make_shared<sdk::FakeRemoteConfigPlatform>();
    // Two keys break their schemas, Amber with a text for Slots and Lab by leaving Slots out.
    // Greeting has no schema and is fine by itself.
    platform->SetActiveValues({{"Amber", R"({"Slots": "many"})"}, {"Greeting", "remote"}, {"Lab", R"({"Speed": 3})"}});
    // The fetch fails, so nothing replaces the active set and the service has to judge the old
    // one.
    platform->ScriptFetch(Outcome::Fail, sdk::LastFetchStatus::Failure);
    auto config = Make(platform);
    Start(*config);
    EXPECT_FALSE(config->RemoteIsValid());
    EXPECT_TRUE(log.Contains("RemoteConfig have been rejected, using default only"));
    auto entries = log.Entries();
    size_t reports = 0;
    for (const auto& entry : entries)
    {
        // rfind with position 0 can match only at the very start, which makes it a starts-with
        // test.
        if (entry.message.rfind("RemoteConfig Rejected with message:", 0) != 0)
            continue;
        ++reports;
        EXPECT_EQ(entry.level, engine::LogLevel::Error);
        EXPECT_EQ(entry.message.rfind("RemoteConfig Rejected with message:Remote value [Amber] rejected:", 0), 0u);
        // Checking goes on after the first failure: Amber opens the report and Lab follows in the
        // same entry.
        EXPECT_NE(entry.message.find("Remote value [Lab] rejected:"), std::string::npos);
    }
    EXPECT_EQ(reports, 1u);
    // Greeting did nothing wrong, but the set is refused as a whole, so it too falls back to its
    // default.
    EXPECT_EQ(config->GetValue("Greeting"), "hello");
    EXPECT_EQ(config->GetValue<Lab>("Lab")->Slots, 2);
    // GetRemoteValue goes past the verdict and still shows what the platform holds.
    EXPECT_EQ(config->GetRemoteValue("Greeting"), "remote");
}

TEST_F(RemoteConfigTest, AFetchedSetFailingItsSchemasIsReportedOnceAndNeverActivated)
{
    auto platform = std::make_shared<sdk::FakeRemoteConfigPlatform>();
    // A valid set from an earlier run; its 4 differs from the default of 2, so the last checks can
    // tell which of them is in use.
    platform->SetActiveValues({{"Lab", R"({"Slots": 4})"}});
    platform->SetRemoteValues({{"Amber", R"({"Slots": "many"})"}, {"Greeting", "remote"}, {"Lab", R"({"Speed": 3})"}});
    auto config = Make(platform);
    Start(*config);
    EXPECT_EQ(log.Count("RemoteConfig Rejected with message:Remote value [Amber] rejected:", engine::LogLevel::Error),
              1u);
    EXPECT_EQ(platform->ActivateCount(), 0);
    EXPECT_TRUE(config->RemoteIsValid()) << "the set that stayed active is the earlier, valid one";
    EXPECT_EQ(config->GetValue<Lab>("Lab")->Slots, 4);
    // Since the fetched set was not activated, the backend has no remote Greeting and answers with
    // the default it was given at the start.
    EXPECT_EQ(config->GetRemoteValue("Greeting"), "hello") << "the rejected values never reached the backend";
}

TEST_F(RemoteConfigTest, EarlyReadLocksTheRunToDefaults)
{
    auto platform = std::make_shared<sdk::FakeRemoteConfigPlatform>();
    platform->ScriptFetch(Outcome::Manual);
    platform->SetRemoteValues({{"Greeting", "remote"}});
    auto config = Make(platform);
    auto init = config->Initialize();
    // One frame starts things off while the fetch stays open, so the read that follows comes too
    // early.
    frames.Step();
    (void)config->GetValue("Greeting");
    EXPECT_TRUE(log.Contains(RemoteConfig::EARLY_READ_ERROR, engine::LogLevel::Error));
    platform->Complete();
    frames.Step();
    ASSERT_TRUE(config->Initialized().IsCompleted());
    EXPECT_TRUE(config->RemoteIsValid());
    // The lock outlasts completion: the remote set arrived and is valid, yet GetValue stays with
    // the default it handed out before. GetRemoteValue is not affected.
    EXPECT_EQ(config->GetValue("Greeting"), "hello");
    EXPECT_EQ(config->GetRemoteValue("Greeting"), "remote");
}

TEST_F(RemoteConfigTest, RemoteValueThatDoesNotReadFallsBackToItsDefaultWithOneError)
{
    auto platform = std::make_shared<sdk::FakeRemoteConfigPlatform>();
    // "Count" has no schema, so the set is valid, but the value is not JSON.
    platform->SetRemoteValues({{"Count", "{broken"}});
    auto config = Make(platform);
    Start(*config);
    ASSERT_TRUE(config->RemoteIsValid());
    EXPECT_EQ(config->GetValue<int>("Count"), 3);
    // Reads the key again to show that the error is logged once and not on each read.
    EXPECT_EQ(config->GetValue<int>("Count"), 3);
    EXPECT_EQ(log.Count("Count remote value does not read as its record", engine::LogLevel::Error), 1u);
}

TEST_F(RemoteConfigTest, UnknownKeyYieldsNothingWithOneError)
{
    auto config = Make(std::make_shared<sdk::FakeRemoteConfigPlatform>());
    Start(*config);
    // A typed read of an unknown key gives an empty result. Each read here uses its own key, so
    // the errors can be counted separately.
    EXPECT_FALSE(config->GetValue<Lab>("Nope"));
    EXPECT_EQ(log.Count("[RemoteConfig] Nope key not found in default values!", engine::LogLevel::Error), 1u);
    EXPECT_EQ(config->GetDefaultValue("Nope2"), "");
    EXPECT_EQ(log.Count("[RemoteConfig] Nope2 key not found in default values!", engine::LogLevel::Error), 1u);
    EXPECT_EQ(config->GetRemoteValue("Nope3"), "");
}

TEST_F(RemoteConfigTest, BackendStartFailureFailsInitialize)
{
    auto platform = std::make_shared<sdk::FakeRemoteConfigPlatform>();
    platform->FailSetDefaults("defaults refused");
    auto config = Make(platform);
    // Start is not used, because its Result() call would throw before the task could be examined.
    auto init = config->Initialize();
    ASSERT_TRUE(frames.RunUntil([&] { return init.IsCompleted(); }));
    EXPECT_TRUE(init.IsFaulted());
    EXPECT_THROW(init.Result(), std::runtime_error);
}

TEST_F(RemoteConfigTest, WithoutABackendTheServiceCompletesAtOnce)
{
    // Built without a backend or analytics. No frame is stepped before the checks, so both tasks
    // must be complete when Initialize returns.
    RemoteConfig config;
    auto init = config.Initialize();
    ASSERT_TRUE(init.IsCompleted());
    ASSERT_TRUE(config.Initialized().IsCompleted());
    EXPECT_EQ(config.GetValue("Greeting"), "hello");
    EXPECT_EQ(config.GetRemoteValue("Greeting"), "");
    // Goes beyond the ten-second limit to show that no time out is left running after the
    // immediate completion.
    frames.Advance(11);
    EXPECT_EQ(log.Count("Fetch Completed. Timeout:"), 1u);
}

// Adds nothing to the base fixture; it gives the tests aimed at the backend a suite name of their
// own.
class FirebaseBackendTest : public RemoteConfigTest
{
};

TEST_F(FirebaseBackendTest, SuccessfulFetchLogsItsStepsInOrder)
{
    auto platform = std::make_shared<sdk::FakeRemoteConfigPlatform>();
    auto config = Make(platform);
    Start(*config);
    std::vector<std::string> wanted = {"Fetch completed successfully.", "Applying fetched data ...",
                                       "Remote data is available now.", "Executing OnCompleteFetch"};
    size_t next = 0;
    for (const auto& entry : log.Entries())
    {
        // Looks for the wanted lines as a subsequence: `next` moves on only when the line due next
        // appears, so other entries may lie in between but a swapped pair leaves it short of the
        // end.
        if (next < wanted.size() && entry.message == wanted[next])
            ++next;
    }
    EXPECT_EQ(next, wanted.size());
}

TEST_F(FirebaseBackendTest, FaultWithTwoInnerErrorsLogsEach)
{
    auto platform = std::make_shared<sdk::FakeRemoteConfigPlatform>();
    // Each inner error carries a message, a stack trace and a help link, in the order in which the
    // expected log line prints them.
    platform->ScriptFetch(Outcome::Fail, sdk::LastFetchStatus::Failure, "Error",
                          {{"first", "at a", "link a"}, {"second", "at b", "link b"}});
    auto config = Make(platform);
    Start(*config);
    EXPECT_EQ(log.Count("Fetch encountered an error: The fetch failed.", engine::LogLevel::Error), 1u);
    EXPECT_FALSE(log.Contains("failed.."));
    EXPECT_EQ(log.Count("Inner exception Message: ", engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("Inner exception Message: second. Stack trace: at b. Help link link b"));
    EXPECT_TRUE(log.Contains("Executing OnCompleteFetch"));
}

TEST_F(FirebaseBackendTest, HasKeyValueKnowsDefaultsAndRemoteButNotStrangers)
{
    auto platform = std::make_shared<sdk::FakeRemoteConfigPlatform>();
    platform->SetActiveValues({{"OnlyRemote", "1"}});
    // The fetch fails, so the active set with "OnlyRemote" stays in place next to the defaults.
    platform->ScriptFetch(Outcome::Fail, sdk::LastFetchStatus::Failure);
    auto config = Make(platform);
    Start(*config);
    EXPECT_TRUE(backend->HasKeyValue("Greeting"));
    EXPECT_TRUE(backend->HasKeyValue("OnlyRemote"));
    EXPECT_FALSE(backend->HasKeyValue("Nobody"));
    // The text "1" reads as true, and below it the default "3" reads as 3.0.
    EXPECT_TRUE(backend->GetBooleanValue("OnlyRemote"));
    EXPECT_DOUBLE_EQ(backend->GetDoubleValue("Count"), 3.0);
}

TEST_F(FirebaseBackendTest, DependencyCheckIsCachedOnlyOnSuccess)
{
    using S = sdk::DependencyStatus;
    auto failing = std::make_shared<sdk::FakeCloudPlatform>(std::deque<S>{S::UnavailableMissing});
    QuillGames::FirebaseInitializer::Configure(failing, std::make_shared<sdk::LocalMessagingPlatform>());
    auto first = QuillGames::FirebaseInitializer::CheckFirebaseDependencies();
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_FALSE(first.Result());
    EXPECT_TRUE(log.Contains("[Firebase] Could not resolve all Firebase dependencies: UnavailableMissing",
                             engine::LogLevel::Error));
    EXPECT_FALSE(QuillGames::FirebaseInitializer::CheckFirebaseDependencies().Result());
    // Two calls make four checks: an unsuccessful call checks twice, and because the failure is
    // not cached the second call starts over.
    EXPECT_EQ(failing->CheckCount(), 4);

    auto messaging = std::make_shared<sdk::LocalMessagingPlatform>();
    // The statuses are handed out in turn, so the first check finds an update under way and the
    // repeated one succeeds.
    auto fixed = std::make_shared<sdk::FakeCloudPlatform>(std::deque<S>{S::UnavailableUpdating, S::Available});
    QuillGames::FirebaseInitializer::Configure(fixed, messaging);
    EXPECT_TRUE(QuillGames::FirebaseInitializer::CheckFirebaseDependencies().Result());
    EXPECT_TRUE(log.Contains("[QLFirebase] All Firebase dependencies resolved."));
    EXPECT_TRUE(messaging->TokenRegistrationOnInitEnabled());
    log.Sink().Clear();
    EXPECT_TRUE(QuillGames::FirebaseInitializer::CheckFirebaseDependencies().Result());
    // Still the two checks of the first successful call: this answer came from the cache, and the
    // empty log below agrees.
    EXPECT_EQ(fixed->CheckCount(), 2);
    EXPECT_TRUE(log.Entries().empty());

    messaging->RaiseTokenReceived("secret-token");
    messaging->RaiseMessageReceived("sender-1");
    // The token itself must stay out of the log, while the sender of a message may be named.
    EXPECT_FALSE(log.Contains("secret-token"));
    EXPECT_TRUE(log.Contains("[Firebase] Received a new message from: sender-1"));
    EXPECT_EQ(messaging->TokenReceived().Count(), 1u);
}

} // namespace

// A defaults resource that is not JSON fails every read: the keys of the files read before it are not kept as if they
// were the whole set.
TEST_F(RemoteConfigTest, AMalformedDefaultsResourceFailsEveryReadAndLeavesNoHalfSet)
{
    // C comes after A and B, so their good keys have already been read when this text fails to
    // parse.
    assets.Write("RemoteConfig/C.json", R"({"Broken": )");
    EXPECT_ANY_THROW(QuillGames::ConfigDefaults::GetDefaultValues());
    // The second call is the point: had the first left a partial set in the cache, this one would
    // return it instead of throwing.
    EXPECT_ANY_THROW(QuillGames::ConfigDefaults::GetDefaultValues());
}
