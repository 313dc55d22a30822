/*
 * Tests the config cache, which loads all assets under a type's label and indexes them by key,
 * together with the await and callback loading helpers. Small config types cover a direct key, an
 * inherited key and no key at all. The fixture serves them from a temporary catalog, and Await
 * runs the engine until a load task is done. Nearly every test ends by looking at reference
 * counts, because each asset that was loaded must be released exactly once, whether it was kept,
 * replaced, refused or caught in a failed load.
 */
#include "FrameworkTestSupport.h"
#include "engine/log/Log.h"
#include "framework/addressable-load-helper/AddressableHelperBase.h"
#include "framework/configs-cache/ConfigsCache.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Cretavale::Utility::ConfigsCache;
using Cretavale::Utility::AddressableLoadHelper::AddressableHelperBase;
using engine::Addressables;

namespace
{
struct DinoConfig
{
    static constexpr std::string_view AssetTypeName = "DinoConfig";
    // Error texts of the cache and the await helper use this full name, while the callback helper
    // reports the short AssetTypeName.
    static constexpr std::string_view AssetTypeFullName = "Tests.DinoConfig";
    int32_t Id = 0;
    std::string Name;
    int32_t ConfigKey() const { return Id; }
};
void from_json(const nlohmann::json& json, DinoConfig& value)
{
    // Id is required and at throws when it is absent. Name may be missing and is then empty.
    value.Id = json.at("Id").get<int32_t>();
    value.Name = json.value("Name", std::string());
}

// Holds the key in a base class so that the cache has to find ConfigKey through inheritance.
struct ObjectConfig
{
    std::string Id;
    std::string ConfigKey() const { return Id; }
};
struct DecorationConfig : ObjectConfig
{
    static constexpr std::string_view AssetTypeName = "DecorationConfig";
    int32_t Points = 0;
};
void from_json(const nlohmann::json& json, DecorationConfig& value)
{
    value.Id = json.at("Id").get<std::string>();
    value.Points = json.value("Points", 0);
}

// Never loaded: without a key the cache does not ask for its label.
struct KeylessConfig
{
    static constexpr std::string_view AssetTypeFullName = "Tests.KeylessConfig";
};

class DinoCache : public ConfigsCache<int32_t, DinoConfig>
{
public:
    // Hands back the concrete cache type through a task, since the configs arrive only after some
    // frames.
    static engine::Task<std::shared_ptr<DinoCache>> Create() { return CreateCache<DinoCache>(); }
};
class DecorationCache : public ConfigsCache<std::string, DecorationConfig>
{
public:
    static engine::Task<std::shared_ptr<DecorationCache>> Create() { return CreateCache<DecorationCache>(); }
};
class KeylessCache : public ConfigsCache<int32_t, KeylessConfig>
{
public:
    static engine::Task<std::shared_ptr<KeylessCache>> Create() { return CreateCache<KeylessCache>(); }
};

class ConfigsCacheTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Rex and RexRemake share Id 1, and RexRemake is listed later. The duplicate and failure
        // tests both depend on this order.
        folder.Write("catalog.json", R"({"assets": [
            {"address": "Dino/Rex", "type": "DinoConfig", "labels": ["DinoConfig"], "data": {"Id": 1, "Name": "Rex"}},
            {"address": "Dino/Raptor", "type": "DinoConfig", "labels": ["DinoConfig"], "data": {"Id": 2, "Name": "Raptor"}},
            {"address": "Dino/RexRemake", "type": "DinoConfig", "labels": ["DinoConfig"], "data": {"Id": 1, "Name": "Rex II"}},
            {"address": "Deco/Fern", "type": "DecorationConfig", "labels": ["DecorationConfig"], "data": {"Id": "fern", "Points": 4}},
            {"address": "Keyless/A", "type": "KeylessConfig", "labels": ["KeylessConfig"], "data": {}}
        ]})");
        root = std::make_unique<ScopedAssetRoot>(folder.path());
    }
    void TearDown() override
    {
        // The asset root is restored before the engine base is torn down, the reverse of SetUp.
        root.reset();
        EngineTest::TearDown();
    }
    // Runs engine frames until the task completes or the limit of 10 is reached, then returns its
    // result. Loads make progress only while frames run, so reading the result straight away would
    // be too early.
    template <class T> T Await(engine::Task<T> task)
    {
        Engine().RunUntil([&] { return task.IsCompleted(); }, 10);
        return task.Result();
    }

    TempFolder folder;
    std::unique_ptr<ScopedAssetRoot> root;
};
} // namespace

TEST_F(ConfigsCacheTest, FillsByKeyTheLaterDuplicateWinsAndCountsReturnToZero)
{
    auto cache = Await(DinoCache::Create());
    // Three assets but two keys: the second config with Id 1 takes the place of the first.
    EXPECT_EQ(cache->GetIdsEnumerable(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(cache->GetConfig(1)->Name, "Rex II");
    EXPECT_EQ(cache->GetConfigsEnumerable()[1]->Name, "Raptor");
    EXPECT_EQ(Addressables::ReferenceCount("Dino/Rex"), 0) << "the replaced asset was given back";
    EXPECT_EQ(Addressables::ReferenceCount("Dino/RexRemake"), 1);
    EXPECT_EQ(Addressables::ReferenceCount("Dino/Raptor"), 1);

    // Capture starts after loading, so the final log check covers the lookups and ReleaseAll only.
    engine::ScopedLogCapture log;
    try
    {
        cache->GetConfig(99);
        ADD_FAILURE() << "an absent id is a key-not-found error";
    }
    catch (const Cretavale::Utility::KeyNotFoundException& error)
    {
        EXPECT_NE(std::string(error.what()).find("no configuration with the id 99"), std::string::npos) << error.what();
    }
    std::shared_ptr<DinoConfig> found;
    // Unlike GetConfig, TryGetConfig reports an absent id by returning false and does not throw.
    EXPECT_FALSE(cache->TryGetConfig(99, found));
    EXPECT_TRUE(cache->TryGetConfig(2, found));
    EXPECT_EQ(found->Name, "Raptor");

    // Rex was already given back when it was replaced, so only RexRemake and Raptor remain to be
    // released here.
    cache->ReleaseAll();
    EXPECT_FALSE(cache->HasConfig(1));
    EXPECT_FALSE(cache->HasConfig(2));
    EXPECT_EQ(Addressables::LoadedAssetCount(), 0u);
    EXPECT_FALSE(log.Contains("not previously aware"));
}

TEST_F(ConfigsCacheTest, InheritedKeyAndDestructionReleases)
{
    {
        auto cache = Await(DecorationCache::Create());
        ASSERT_TRUE(cache->HasConfig("fern"));
        EXPECT_EQ(cache->GetConfig("fern")->Points, 4);
        EXPECT_EQ(Addressables::LoadedAssetCount(), 1u);
    }
    EXPECT_EQ(Addressables::LoadedAssetCount(), 0u);
}

// The catalog does hold an asset with this label. The loaded count of zero therefore shows that
// nothing stayed loaded for a type without a key.
TEST_F(ConfigsCacheTest, WithoutAKeyTheCacheIsEmptyWithOneError)
{
    engine::ScopedLogCapture log;
    auto cache = Await(KeylessCache::Create());
    EXPECT_TRUE(cache->GetIdsEnumerable().empty());
    EXPECT_EQ(log.Count("Could not find Tests.KeylessConfig scriptable object key. ConfigKeyAttribute must be "
                        "assigned to a property with public getter.",
                        engine::LogLevel::Error),
              1u);
    EXPECT_EQ(Addressables::LoadedAssetCount(), 0u);
}

TEST_F(ConfigsCacheTest, AFailedLabelIsLoggedAndLookupsYieldNothing)
{
    engine::ScopedLogCapture log;
    // The failing asset is the last of the three, so Rex and Raptor have already arrived. That is
    // why the log mentions 2 configurations and key 1 still gives the first Rex.
    Addressables::FailKey("Dino/RexRemake");
    auto cache = Await(DinoCache::Create());
    EXPECT_TRUE(cache->LoadFailed());
    EXPECT_TRUE(log.Contains("Failed to load asset of type IList<Tests.DinoConfig>.", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("could not load the label \"DinoConfig\"; 2 configurations", engine::LogLevel::Error));
    // What arrived before the failure stays; the rest is a logged miss, not a crash.
    EXPECT_EQ(cache->GetConfig(1)->Name, "Rex");
    // The counts are already back at zero although the configs can still be read, because the
    // cache keeps its own shared pointers to them.
    EXPECT_EQ(Addressables::LoadedAssetCount(), 0u);
    // After a failure there is nothing left to give back, and this call must not try to release
    // the same assets again.
    cache->ReleaseAll();
    EXPECT_FALSE(log.Contains("not previously aware"));
}

TEST_F(ConfigsCacheTest, AwaitRuleWithAReleasePredicate)
{
    engine::ScopedLogCapture log;
    // A predicate that returns true releases the asset and turns the awaited result into null, so
    // the caller has nothing to release.
    auto released = Await(AddressableHelperBase::LoadAssetTask<DinoConfig>(
        "Dino/Rex", [](const std::shared_ptr<DinoConfig>&) { return true; }));
    EXPECT_EQ(released, nullptr);
    EXPECT_EQ(Addressables::ReferenceCount("Dino/Rex"), 0);

    auto kept = Await(AddressableHelperBase::LoadAssetTask<DinoConfig>("Dino/Rex"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(Addressables::ReferenceCount("Dino/Rex"), 1) << "a second load starts from zero";
    Addressables::Release(kept);

    // An unknown address ends in null and a logged error. The await does not throw.
    EXPECT_EQ(Await(AddressableHelperBase::LoadAssetTask<DinoConfig>("Dino/None")), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load asset of type Tests.DinoConfig.", engine::LogLevel::Error));
}

TEST_F(ConfigsCacheTest, CallbackRuleOnAFinishedHandleRunsAtOnce)
{
    engine::ScopedLogCapture log;
    auto handle = Addressables::LoadAssetAsync<DinoConfig>("Dino/Nowhere");
    // Finishes the handle before anything is bound to it. No frame runs between the bind and the
    // log check, so the handler has to run inside the bind call.
    Step();
    ASSERT_TRUE(handle.IsDone());
    int delivered = 0;
    AddressableHelperBase::BindAsyncOperationHandle<DinoConfig>(handle, [&](auto) { ++delivered; });
    EXPECT_TRUE(log.Contains("Failed to load assets of type DinoConfig.", engine::LogLevel::Error));

    auto good = Addressables::LoadAssetAsync<DinoConfig>("Dino/Raptor");
    Step();
    // The asset loads well, but the predicate asks for its release. The callback is skipped and
    // the shared counter stays at zero for both handles.
    AddressableHelperBase::BindAsyncOperationHandle<DinoConfig>(
        good, [&](auto) { ++delivered; }, [](const auto&) { return true; });
    EXPECT_EQ(delivered, 0);
    EXPECT_FALSE(good.IsValid()) << "the predicate gave it back";
    EXPECT_EQ(Addressables::LoadedAssetCount(), 0u);

    // Two parallel loads of one configured reference, each through its own clone.
    engine::AssetReference configured("Dino/Raptor");
    std::vector<std::string> names;
    // The final true loads through a clone. Each clone holds its own count, giving 2 below, and
    // each must be released separately, while the configured reference stays free.
    auto first = AddressableHelperBase::LoadAssetCallback<DinoConfig>(
        configured, [&](auto config) { names.push_back(config->Name); }, nullptr, true);
    auto second = AddressableHelperBase::LoadAssetCallback<DinoConfig>(
        configured, [&](auto config) { names.push_back(config->Name); }, nullptr, true);
    Step();
    EXPECT_EQ(names.size(), 2u);
    EXPECT_FALSE(configured.IsValid());
    EXPECT_EQ(Addressables::ReferenceCount("Dino/Raptor"), 2);
    Addressables::ReleaseAsset(first);
    Addressables::ReleaseAsset(second);
    EXPECT_EQ(Addressables::ReferenceCount("Dino/Raptor"), 0);
}
