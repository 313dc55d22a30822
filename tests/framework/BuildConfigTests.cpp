/*
 * Covers how build settings reach the game: which config asset is chosen, how outside settings
 * override it, package version lookup and deep links. Config tests write JSON files into a
 * temporary asset root and then call BuildConfig::Get, which caches its first success for the
 * whole process. That cache, the settings folder and the environment variable are shared state, so
 * the fixture clears them around each test. The remaining tests need no fixture.
 */
#include "FrameworkTestSupport.h"
#include "engine/log/Log.h"
#include "framework/build-setup/BuildConfig.h"
#include "framework/build-setup/BuildSettings.h"
#include "framework/build-setup/DeepLinkService.h"
#include "framework/build-setup/PackageVersionAccess.h"

#include <gtest/gtest.h>

using namespace QuillGames::BuildSetuper::Runtime;

namespace
{
class BuildConfigTest : public ::testing::Test
{
protected:
    // Drops any config that an earlier test left in the static cache, which would otherwise be
    // returned without looking at this test's files.
    void SetUp() override { BuildConfig::ResetCache(); }
    void TearDown() override
    {
        BuildConfig::ResetCache();
        BuildSettings::SetDataFolder({});
        unsetenv("CRETAVALE_SINGULAR_SDK_KEY");
    }
    // Must stay above root, whose initializer reads this folder's path. Members are destroyed in
    // reverse order, so the root is also restored before the folder goes.
    TempFolder assets;
    ScopedAssetRoot root{assets.path()};
};
} // namespace

TEST_F(BuildConfigTest, ChoosesTheSingleOrTheLastDevAsset)
{
    struct Case
    {
        std::vector<std::pair<const char*, int>> files; // name, environment
        bool legacyOfChosen;                            // the chosen file has UseLegacyGDPRFlow true
    };
    // Environment 0 is Dev and 1 is Prod. The last Dev file wins, so a=0, b=0, c=1 picks b; with
    // no Dev at all the last file wins, so a=1, b=1 also picks b.
    const Case cases[] = {
        {{{"a", 1}}, true},
        {{{"a", 1}, {"b", 0}}, true},
        {{{"a", 0}, {"b", 0}, {"c", 1}}, true},
        {{{"a", 1}, {"b", 1}}, true},
    };
    for (const auto& c : cases)
    {
        // Clears the files of the previous case, which would otherwise join the candidates of this
        // one.
        std::filesystem::remove_all(assets.path() / "Resources");
        // Mark only the file that should win.
        size_t winner = 0;
        bool anyDev = false;
        for (size_t i = 0; i < c.files.size(); ++i)
        {
            // No break here: a later Dev file overwrites an earlier one, which gives the last Dev.
            if (c.files[i].second == 0)
            {
                winner = i;
                anyDev = true;
            }
        }
        if (!anyDev)
            winner = c.files.size() - 1;
        for (size_t i = 0; i < c.files.size(); ++i)
            assets.Write(std::string("Resources/BuildConfig/") + c.files[i].first + ".json",
                         nlohmann::json{{"Environment", c.files[i].second}, {"UseLegacyGDPRFlow", i == winner}}.dump());
        // Without this the second case would get the object cached by the first.
        BuildConfig::ResetCache();
        engine::ScopedLogCapture log;
        auto config = BuildConfig::Get();
        ASSERT_TRUE(config);
        EXPECT_EQ(config->UseLegacyGDPRFlow, c.legacyOfChosen);
        EXPECT_EQ(BuildConfig::Get(), config) << "the second call returns the cached object";
        // The warning is expected only when there was a real choice without a Dev file. A single
        // Prod file is taken silently.
        EXPECT_EQ(log.Contains("none is Dev", engine::LogLevel::Warning), !anyDev && c.files.size() > 1);
    }
}

TEST_F(BuildConfigTest, MissingAssetFailsEveryTimeUntilOneExists)
{
    // The inner catch checks the message and rethrows, so the outer macro can still check the
    // exception type.
    EXPECT_THROW(
        {
            try
            {
                BuildConfig::Get();
            }
            catch (const std::runtime_error& error)
            {
                EXPECT_STREQ(error.what(),
                             "Could not find any BuildConfig. Create a config asset at the resources folder.");
                throw;
            }
        },
        std::runtime_error);
    // The cache is not reset in between, so success here shows that the failed attempt was not
    // remembered.
    assets.Write("Resources/BuildConfig.json", R"({"Environment": 1})");
    auto config = BuildConfig::Get();
    EXPECT_EQ(config->Environment, BuildEnvironment::Prod);
    // The asset has no network list, so these twelve entries are defaults.
    ASSERT_EQ(config->AdNetworkInfos.size(), 12u);
    EXPECT_EQ(config->AdNetworkInfos.front().Name, "AdColony");
    EXPECT_EQ(config->AdNetworkInfos.back().Name, "Vungle");
    EXPECT_TRUE(config->SingularSdkKey().empty());
    EXPECT_TRUE(config->SingularSdkSecret().empty());
}

TEST_F(BuildConfigTest, VendorKeysComeFromTheSettingsAndAreNeverLogged)
{
    // The unit id is given both here and in the settings file. The settings value f00d must win
    // over asset-id.
    assets.Write("Resources/BuildConfig.json", R"({"Environment": 1, "MaxInterstitialUnitIdAndroid": "asset-id"})");
    TempFolder data;
    data.Write("build-settings.json",
               R"({"SingularSdkSecret": "0123456789abcdef0123456789abcdef", "MaxInterstitialUnitIdAndroid": "f00d"})");
    BuildSettings::SetDataFolder(data.path().string());
    // One key comes from the environment and the other from the file, so both sources are covered
    // by a single Get.
    setenv("CRETAVALE_SINGULAR_SDK_KEY", "quill_games_1a2b3c4d", 1);
    engine::ScopedLogCapture log;
    auto config = BuildConfig::Get();
    EXPECT_EQ(config->SingularSdkKey(), "quill_games_1a2b3c4d");
    EXPECT_EQ(config->SingularSdkSecret(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(config->MaxInterstitialUnitIdAndroid, "f00d");
    EXPECT_FALSE(log.Contains("0123456789abcdef"));
    EXPECT_FALSE(log.Contains("quill_games_1a2b3c4d"));

    // The folder stays the same, so the new content has to be read again on the next Get. The
    // broken file yields an empty value and an error that names the file without quoting its text,
    // since that text may hold a secret.
    data.Write("build-settings.json", "not json 0123456789abcdef");
    EXPECT_EQ(BuildSettings::Get("SingularSdkSecret"), "");
    EXPECT_TRUE(log.Contains("build-settings.json", engine::LogLevel::Error));
    EXPECT_FALSE(log.Contains("0123456789abcdef"));
}

TEST(BuildSettings, EnvironmentNames)
{
    EXPECT_EQ(BuildSettings::EnvironmentName("SingularSdkKey"), "CRETAVALE_SINGULAR_SDK_KEY");
    // An underscore goes between a lower-case letter and the capital after it, while a run of
    // capitals stays together. IdIOS and IdIos therefore both end in ID_IOS.
    EXPECT_EQ(BuildSettings::EnvironmentName("MaxInterstitialUnitIdIOS"), "CRETAVALE_MAX_INTERSTITIAL_UNIT_ID_IOS");
    EXPECT_EQ(BuildSettings::EnvironmentName("AdMobAppIdIos"), "CRETAVALE_AD_MOB_APP_ID_IOS");
}

TEST(PackageVersionAccess, LooksUpTheFirstEntryByName)
{
    auto shipped = PackageVersionAccess::LoadFromResources();
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->GetVersionForPackage("com.quillgames.offer-bundles"), "1.0.0");

    // Package b is listed twice: lookup must return the first version, 2.1.0, while iteration
    // still visits both entries in file order.
    auto access = nlohmann::json::parse(R"({"infos": [
        {"PackageName": "a", "PackageVersion": "1.0.0"},
        {"PackageName": "b", "PackageVersion": "2.1.0"},
        {"PackageName": "b", "PackageVersion": "9.9.9"}]})")
                      .get<PackageVersionAccess>();
    EXPECT_EQ(access.GetVersionForPackage("b"), "2.1.0");
    // An unknown package gives an empty string and no exception.
    EXPECT_EQ(access.GetVersionForPackage("zzz"), "");
    std::vector<std::string> names;
    for (const auto& info : access)
        names.push_back(info.PackageName);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "b"}));
}

TEST(DeepLinkService, KeepsTheLaunchLinkAndRaisesOnActivation)
{
    // Declared before the services that are built on it, so it outlives them.
    engine::Event<std::string> platform;
    DeepLinkService service("", platform);
    EXPECT_EQ(service.Link(), "");
    std::vector<std::string> seen;
    auto id = service.SubscribeDeepLinkUpdated([&](const std::string& link) { seen.push_back(link); });
    platform.Invoke("cretavale://museum");
    EXPECT_EQ(service.Link(), "cretavale://museum");
    EXPECT_EQ(seen, std::vector<std::string>{"cretavale://museum"});
    service.UnsubscribeDeepLinkUpdated(id);
    // Unsubscribing stops the listener but not the service: the link still changes, and an empty
    // link replaces the old one.
    platform.Invoke("");
    EXPECT_EQ(service.Link(), "");
    EXPECT_EQ(seen.size(), 1u);

    // A link passed at construction is available without any activation.
    DeepLinkService launched("cretavale://lab", platform);
    EXPECT_EQ(launched.Link(), "cretavale://lab");
}
