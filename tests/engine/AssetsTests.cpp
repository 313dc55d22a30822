/*
 * Exercises asset loading by key, guid, label, reference and path against a small catalogue in a
 * temporary folder. Addressables keeps static state that counts how often each asset is held;
 * loads finish only when a test runs a frame, and each successful load has to be matched by a
 * release. Most tests therefore request, step, compare and release, and many end by checking that
 * nothing is left loaded. Resources, covered last, reads files directly and needs no frame.
 */
#include "engine/assets/Addressables.h"
#include "engine/assets/Resources.h"
#include "engine/async/Executor.h"
#include "engine/async/Scheduler.h"
#include "engine/log/Log.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using engine::Addressables;
using engine::AsyncOperationStatus;

namespace
{
struct Monster
{
    // Matched against the "type" of a catalogue entry, or the "$type" in a resource file. The full
    // name below shows up in the message about data that cannot be read.
    static constexpr std::string_view AssetTypeName = "Monster";
    static constexpr std::string_view AssetTypeFullName = "Tests.Monster";
    std::string name;
    int teeth = 0;
};

void from_json(const nlohmann::json& json, Monster& value)
{
    // The name is required: at() throws when it is missing, which is what makes the "broken" entry
    // fail. Missing teeth just become 0.
    value.name = json.at("name").get<std::string>();
    value.teeth = json.value("teeth", 0);
}

// A second type, used to check that an asset is not loaded as something it is not.
struct Plant
{
    static constexpr std::string_view AssetTypeName = "Plant";
    std::string name;
};

void from_json(const nlohmann::json& json, Plant& value) { value.name = json.at("name").get<std::string>(); }

// A temporary assets folder with its own catalogue and a bare frame driver.
class AssetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(root_ / "Resources" / "Monsters");
        // The fern is a Plant under the Monster label, the raptor's data sits in a file of its
        // own, and "broken" lacks the required name. "bad" thus covers one entry that fails and
        // one that loads.
        Write("catalog.json", R"({"assets": [
            {"address": "rex", "guid": "0a1b", "type": "Monster", "labels": ["Monster", "big"],
             "data": {"name": "Rex", "teeth": 60}},
            {"address": "raptor", "type": "Monster", "labels": ["Monster"], "file": "Data/raptor.json"},
            {"address": "fern", "type": "Plant", "labels": ["Monster", "big"], "data": {"name": "Fern"}},
            {"address": "broken", "type": "Monster", "labels": ["bad"], "data": {"teeth": 3}},
            {"address": "trike", "type": "Monster", "labels": ["bad", "Monster"], "data": {"name": "Trike"}}
        ]})");
        std::filesystem::create_directories(root_ / "Data");
        Write("Data/raptor.json", R"({"name": "Raptor", "teeth": 28})");
        engine::AssetPaths::SetRoot(root_.string());
    }

    void TearDown() override
    {
        // Loaded assets, injected faults and the asset root are static and would otherwise reach
        // the next test.
        Addressables::Reset();
        engine::AssetPaths::SetRoot({});
        // As the engine's teardown does: no wait outlives the frame driver.
        executor_.BeginShutdown();
        // Giving up one wait can bring up another, so this repeats until a round finds nothing.
        // The sum makes sure both calls run in every round.
        while (scheduler_.AbandonAll() + executor_.AbandonQueued() > 0)
        {
        }
    }

    void Write(const std::string& relative, const std::string& text) { folder_.Write(relative, text); }

    // Runs one frame of 0.1 seconds, in the order begin, resumptions, end of frame. Loads complete
    // only inside such a step.
    void Step()
    {
        ++frame_;
        scheduler_.BeginFrame(frame_, frame_ * 0.1, frame_ * 0.1);
        scheduler_.RunResumptions();
        scheduler_.RunEndOfFrame();
    }

    // The order of these members matters: root_ refers into folder_, and scheduler_ is built on
    // executor_, so each must be declared after what it uses.
    testing_support::TempFolder folder_;
    const std::filesystem::path& root_ = folder_.path();
    engine::Executor executor_;
    engine::Scheduler scheduler_{executor_};
    int64_t frame_ = 0;
};
} // namespace

TEST_F(AssetsTest, LoadCompletesOnALaterFrameAndSharesTheAsset)
{
    auto first = Addressables::LoadAssetAsync<Monster>("rex");
    int completions = 0;
    first.OnCompleted([&](auto handle) {
        ++completions;
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    });
    // Nothing may complete within the call itself, so a caller has time to bind its handler.
    EXPECT_FALSE(first.IsDone());
    EXPECT_EQ(completions, 0);
    Step();
    ASSERT_TRUE(first.IsDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(first.Result()->teeth, 60);

    // By guid, the same object with a second count; a handler bound after completion runs at once.
    auto second = Addressables::LoadAssetAsync<Monster>("0a1b");
    Step();
    EXPECT_EQ(second.Result().get(), first.Result().get());
    EXPECT_EQ(Addressables::ReferenceCount("rex"), 2);
    second.OnCompleted([&](auto) { ++completions; });
    EXPECT_EQ(completions, 2);

    // Releasing by handle invalidates that handle and drops one count; releasing by the asset
    // itself, as below, drops one as well.
    Addressables::Release(first);
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(Addressables::ReferenceCount("rex"), 1);
    Addressables::Release(second.Result());
    EXPECT_EQ(Addressables::ReferenceCount("rex"), 0);

    // The fern carries the Monster label but loads only as what it is.
    auto plant = Addressables::LoadAssetAsync<Plant>("fern");
    Step();
    EXPECT_EQ(plant.Result()->name, "Fern");
    Addressables::Release(plant);
    EXPECT_EQ(Addressables::LoadedAssetCount(), 0u);
}

TEST_F(AssetsTest, FailuresAreLoggedAndEndAsFailed)
{
    engine::ScopedLogCapture log;
    struct Case
    {
        const char* key;
        const char* logged;
    };
    // Three ways to fail: no such key, an entry of another type, and data that cannot be read. All
    // end as Failed with a null result instead of throwing.
    for (auto c : {Case{"nowhere", "No Location found"}, Case{"fern", "is a Plant"},
                   Case{"broken", "could not be loaded as Tests.Monster"}})
    {
        auto handle = Addressables::LoadAssetAsync<Monster>(c.key);
        Step();
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed) << c.key;
        EXPECT_EQ(handle.Result(), nullptr);
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << c.key;
    }
    EXPECT_EQ(Addressables::LoadedAssetCount(), 0u);

    // Releasing twice is an error, not a crash.
    auto handle = Addressables::LoadAssetAsync<Monster>("rex");
    Step();
    Addressables::Release(handle);
    Addressables::Release(handle);
    EXPECT_TRUE(log.Contains("invalid operation handle", engine::LogLevel::Error));
    // This object was never loaded through Addressables, so releasing it gives only a warning.
    Addressables::Release(std::make_shared<Monster>());
    EXPECT_TRUE(log.Contains("not previously aware", engine::LogLevel::Warning));
}

TEST_F(AssetsTest, LabelLoadsWithMergeModes)
{
    struct Case
    {
        std::vector<std::string> keys;
        engine::MergeMode mode;
        std::vector<std::string> names;
    };
    // None uses just the first key: "big" before "Monster" yields only Rex. Union and Intersection
    // combine the keys' matches. The fern matches both labels but is left out without failing the
    // load, since it is not a Monster.
    const Case cases[] = {
        {{"Monster"}, engine::MergeMode::None, {"Rex", "Raptor", "Trike"}},
        {{"big", "Monster"}, engine::MergeMode::None, {"Rex"}},
        {{"big", "raptor"}, engine::MergeMode::Union, {"Rex", "Raptor"}},
        {{"Monster", "big"}, engine::MergeMode::Intersection, {"Rex"}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> delivered;
        auto handle = Addressables::LoadAssetsAsync<Monster>(
            c.keys, [&](std::shared_ptr<Monster> m) { delivered.push_back(m->name); }, c.mode);
        Step();
        ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
        EXPECT_EQ(delivered, c.names);
        EXPECT_EQ(handle.Result().size(), c.names.size());
        Addressables::Release(handle);
        // One release of the group handle frees every member.
        EXPECT_EQ(Addressables::LoadedAssetCount(), 0u);
    }
}

TEST_F(AssetsTest, AFailingMemberReleasesWhatTheLabelLoadHad)
{
    engine::ScopedLogCapture log;
    std::vector<std::string> delivered;
    // The last argument asks for everything to be released when a member fails, so Trike is
    // dropped along with the broken entry.
    auto handle = Addressables::LoadAssetsAsync<Monster>(
        "bad", [&](std::shared_ptr<Monster> m) { delivered.push_back(m->name); }, true);
    Step();
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(handle.Result().empty());
    EXPECT_EQ(Addressables::LoadedAssetCount(), 0u);

    // Without the release rule the good assets stay, and the operation still reports the failure.
    auto partial = Addressables::LoadAssetsAsync<Monster>(
        std::vector<std::string>{"bad"}, nullptr, engine::MergeMode::None, false);
    Step();
    EXPECT_EQ(partial.Status(), AsyncOperationStatus::Failed);
    ASSERT_EQ(partial.Result().size(), 1u);
    EXPECT_EQ(partial.Result()[0]->name, "Trike");
    Addressables::Release(partial);
    EXPECT_EQ(Addressables::LoadedAssetCount(), 0u);
}

TEST_F(AssetsTest, InjectedFaultsAndDelays)
{
    engine::ScopedLogCapture log;
    // A plain load takes one step; a delay of 2 adds two more, so it is still pending after the
    // second step and done after the third.
    Addressables::DelayKey("raptor", 2);
    auto late = Addressables::LoadAssetAsync<Monster>("raptor");
    Step();
    Step();
    EXPECT_FALSE(late.IsDone());
    Step();
    EXPECT_EQ(late.Status(), AsyncOperationStatus::Succeeded);

    // A failing member is reached after the ones before it were delivered.
    Addressables::FailKey("raptor");
    std::vector<std::string> delivered;
    auto labels = Addressables::LoadAssetsAsync<Monster>(
        "Monster", [&](std::shared_ptr<Monster> m) { delivered.push_back(m->name); }, true);
    Step();
    Step();
    Step();
    EXPECT_EQ(labels.Status(), AsyncOperationStatus::Failed);
    // Members are delivered in catalogue order: Rex comes before the failing raptor, and Trike
    // after it is not reached.
    EXPECT_EQ(delivered, std::vector<std::string>{"Rex"});
    // Failing the label itself stops the load before any member is delivered.
    Addressables::FailKey("Monster");
    delivered.clear();
    auto whole = Addressables::LoadAssetsAsync<Monster>(
        "Monster", [&](std::shared_ptr<Monster> m) { delivered.push_back(m->name); }, true);
    Step();
    Step();
    Step();
    EXPECT_EQ(whole.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(delivered.empty());
    Addressables::Release(late);
    // Only late still held something, so a count of 0 shows that the two failed loads kept
    // nothing.
    EXPECT_EQ(Addressables::LoadedAssetCount(), 0u);
}

TEST_F(AssetsTest, ReleasedBeforeArrivalKeepsNothingAndEndsTheAwait)
{
    auto handle = Addressables::LoadAssetAsync<Monster>("rex");
    // The task has to be taken before the release, which invalidates the handle. Releasing then
    // cancels the task, so an awaiting caller is not left hanging.
    auto task = handle.Task();
    Addressables::Release(handle);
    EXPECT_TRUE(task.IsCanceled());
    Step();
    EXPECT_EQ(Addressables::LoadedAssetCount(), 0u);
}

TEST_F(AssetsTest, ReferencesAllowOneOutstandingLoad)
{
    engine::ScopedLogCapture log;
    engine::AssetReference reference("0a1b");
    auto handle = Addressables::LoadAssetAsync<Monster>(reference);
    // A reference tracks its own load, so a second one is refused with an invalid handle until the
    // first is released.
    auto refused = Addressables::LoadAssetAsync<Monster>(reference);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_TRUE(log.Contains("already been loaded", engine::LogLevel::Error));
    engine::AssetReference shared = reference;
    EXPECT_TRUE(shared.IsValid()) << "a copy is the same reference";
    // Unlike a copy, a clone has its own load state and can load the same asset again, giving a
    // count of 2.
    engine::AssetReference clone = reference.Clone();
    auto second = Addressables::LoadAssetAsync<Monster>(clone);
    Step();
    EXPECT_EQ(Addressables::ReferenceCount("rex"), 2);
    Addressables::ReleaseAsset(reference);
    Addressables::ReleaseAsset(clone);
    EXPECT_EQ(Addressables::ReferenceCount("rex"), 0);
    // Releasing through the reference also invalidates the handle that its load returned.
    EXPECT_FALSE(handle.IsValid());
    auto parsed = nlohmann::json::parse(R"({"m_AssetGUID": "abc", "m_SubObjectName": "s"})").get<engine::AssetReference>();
    EXPECT_EQ(parsed.AssetGUID(), "abc");
    EXPECT_EQ(parsed.SubObjectName(), "s");
}

TEST_F(AssetsTest, AwaitedTaskYieldsTheResultOrEmpty)
{
    auto ok = Addressables::LoadAssetAsync<Monster>("raptor").Task();
    auto missing = Addressables::LoadAssetAsync<Monster>("nowhere").Task();
    engine::ScopedLogCapture log;
    Step();
    ASSERT_TRUE(ok.IsCompletedSuccessfully());
    EXPECT_EQ(ok.Result()->name, "Raptor");
    ASSERT_TRUE(missing.IsCompletedSuccessfully());
    // A failed load completes the task with null rather than an exception, so a caller has to
    // check the result.
    EXPECT_EQ(missing.Result(), nullptr);
    // The task gives the asset and not the handle, so the release goes through the asset.
    Addressables::Release(ok.Result());
}

TEST_F(AssetsTest, ResourcesLoadByPathAndFolder)
{
    engine::ScopedLogCapture log;
    // A file and a folder of the same name: LoadAll reads both, Load only the file.
    Write("Resources/Monsters.json", R"({"name": "Single"})");
    Write("Resources/Monsters/b.json", R"({"name": "B", "$type": "Monster"})");
    Write("Resources/Monsters/a.json", R"({"name": "A"})");
    Write("Resources/Monsters/c.json", R"({"name": "C", "$type": "Plant"})");
    Write("Resources/Monsters/d.json", R"({"nam)");
    auto all = engine::Resources::LoadAll<Monster>("Monsters");
    // The file comes first, then the folder's files by name, although b was written before a. A
    // missing "$type" is accepted, c is skipped as a Plant, and d is cut off and only logs an
    // error.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->name, "Single");
    EXPECT_EQ(all[1]->name, "A");
    EXPECT_EQ(all[2]->name, "B");
    EXPECT_TRUE(log.Contains("not valid JSON", engine::LogLevel::Error));
    EXPECT_EQ(engine::Resources::Load<Monster>("Monsters")->name, "Single");
    EXPECT_EQ(engine::Resources::Load<Monster>("Nothing"), nullptr);
    // A path that climbs out of the Resources folder is refused and logged.
    EXPECT_EQ(engine::Resources::Load<Monster>("../secret"), nullptr);
    EXPECT_TRUE(log.Contains("not allowed", engine::LogLevel::Error));
}
