#include "engine/log/Log.h"
#include "sdk/analytics/IAuthPlatform.h"
#include "sdk/analytics/ICloudAnalyticsPlatform.h"
#include "sdk/attribution/IAttributionSdk.h"
#include "sdk/common/JsonLinesFile.h"
#include "sdk/crash/ICrashReporter.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
class LocalStandInsTest : public ::testing::Test
{
protected:
    std::vector<nlohmann::json> Lines(const char* name) { return sdk::JsonLinesFile::ReadAll(folder / name); }

    testing_support::TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    engine::ScopedLogCapture log;
};

TEST_F(LocalStandInsTest, JsonLinesSkipATornLastLine)
{
    sdk::JsonLinesFile file(folder / "x.jsonl");
    ASSERT_TRUE(file.Append({{"n", 1}}));
    ASSERT_TRUE(file.Append({{"n", 2}}));
    std::ofstream(folder / "x.jsonl", std::ios::app) << "{\"n\": 3";
    auto lines = sdk::JsonLinesFile::ReadAll(folder / "x.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["n"], 2);

    // The next run starts a line of its own instead of gluing its first record onto the torn one.
    {
        sdk::JsonLinesFile next(folder / "x.jsonl");
        ASSERT_TRUE(next.Append({{"n", 4}}));
        ASSERT_TRUE(next.Append({{"n", 5}}));
    }
    lines = sdk::JsonLinesFile::ReadAll(folder / "x.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2]["n"], 4);
    EXPECT_EQ(lines[3]["n"], 5);
    {
        sdk::JsonLinesFile whole(folder / "x.jsonl");
        ASSERT_TRUE(whole.Append({{"n", 6}}));
    }
    EXPECT_EQ(sdk::ReadWholeFile(folder / "x.jsonl")->find("\n\n"), std::string::npos)
        << "a whole last line gets no empty line after it";
}

TEST_F(LocalStandInsTest, AtomicWriteReplacesWholeFiles)
{
    ASSERT_TRUE(sdk::WriteFileAtomically(folder / "a" / "f.json", "one"));
    ASSERT_TRUE(sdk::WriteFileAtomically(folder / "a" / "f.json", "two"));
    EXPECT_EQ(sdk::ReadWholeFile(folder / "a" / "f.json").value_or(""), "two");
    EXPECT_FALSE(std::filesystem::exists(folder / "a" / "f.json.tmp"));
    EXPECT_FALSE(sdk::ReadWholeFile(folder / "a" / "f.json", 2).has_value()); // over the size cap
}

TEST_F(LocalStandInsTest, AnonymousUserIsStableAndADamagedFileIsReplaced)
{
    std::string id;
    {
        sdk::LocalAuthPlatform auth(folder);
        EXPECT_FALSE(auth.CurrentUser());
        auto user = auth.SignInAnonymouslyAsync();
        ASSERT_TRUE(user.IsCompleted());
        id = user.Result().userId;
        EXPECT_EQ(id.size(), 28u);
        EXPECT_EQ(auth.SignInAnonymouslyAsync().Result().userId, id);
    }
    EXPECT_EQ(sdk::LocalAuthPlatform(folder).CurrentUser()->userId, id);

    std::ofstream(folder / sdk::LocalAuthPlatform::FileName) << "{broken";
    sdk::LocalAuthPlatform damaged(folder);
    EXPECT_TRUE(log.Contains("The stored sign-in is unreadable", engine::LogLevel::Error));
    EXPECT_FALSE(damaged.CurrentUser());
    EXPECT_NE(damaged.SignInAnonymouslyAsync().Result().userId, id);
    // The damaged file is kept aside before the new id replaces it.
    auto aside = folder / (std::string(sdk::LocalAuthPlatform::FileName) + ".bak");
    EXPECT_EQ(sdk::ReadWholeFile(aside).value_or(""), "{broken");
    EXPECT_TRUE(log.Contains(aside.filename().string()));
}

TEST_F(LocalStandInsTest, AFolderWhereAFileShouldBeIsNamedAndSaidSo)
{
    auto file = folder / sdk::LocalAuthPlatform::FileName;
    std::filesystem::create_directories(file);
    sdk::LocalAuthPlatform auth(folder);
    EXPECT_TRUE(log.Contains(file.string() + " is a directory, not a file", engine::LogLevel::Error));
    EXPECT_FALSE(log.Contains("parse error"));
    std::string why;
    EXPECT_FALSE(sdk::ReadWholeFile(folder, 100, &why));
    EXPECT_EQ(why, folder.string() + " is a directory, not a file");
}

TEST_F(LocalStandInsTest, CloudAnalyticsRecordsOnlyWhileCollectionIsOn)
{
    sdk::LocalCloudAnalyticsPlatform analytics(folder);
    analytics.LogEvent("ignored", {});
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("first", {{"s", std::string("x")}, {"d", 2.5}});
    analytics.SetUserId("u1");
    analytics.SetUserProperty("level", "3");
    analytics.LogEvent("second", {});
    auto lines = Lines(sdk::LocalCloudAnalyticsPlatform::FileName);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["name"], "first");
    EXPECT_EQ(lines[0]["parameters"]["d"], 2.5);
    EXPECT_FALSE(lines[0].contains("user_id"));
    EXPECT_EQ(lines[1]["kind"], "user_id");
    EXPECT_EQ(lines[2]["kind"], "user_property");
    EXPECT_EQ(lines[3]["user_id"], "u1");
}

TEST_F(LocalStandInsTest, AttributionFileNeverHoldsTheKeyOrSecret)
{
    sdk::LocalAttributionSdk attribution(folder);
    attribution.Configure({"key_abcdef12", "secret_0123456789", false, false});
    attribution.SetCustomUserId("u");
    attribution.Start();
    attribution.CustomEvent("e", {{"v", 1.0}});
    attribution.AdRevenue({"net", "USD", 0.5, "p", "u"});
    std::ifstream in(folder / sdk::LocalAttributionSdk::FileName);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("key_abcdef12"), std::string::npos);
    EXPECT_EQ(all.find("secret_0123456789"), std::string::npos);
    auto lines = Lines(sdk::LocalAttributionSdk::FileName);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["has_key"], true);
    EXPECT_EQ(lines[2]["custom_user_id"], "u");
    EXPECT_TRUE(attribution.IsStarted());
}

TEST_F(LocalStandInsTest, CrashLogKeepsLinesAndKeys)
{
    sdk::LocalCrashReporter crash(folder);
    crash.SetCustomKey("loading_percentage", "40");
    crash.Log("boom");
    crash.RecordException("boom");
    auto lines = Lines(sdk::LocalCrashReporter::FileName);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["key"], "loading_percentage");
    EXPECT_EQ(lines[2]["kind"], "exception");
}

TEST_F(LocalStandInsTest, UnwritableFileIsReportedOnce)
{
    std::filesystem::create_directories(folder / "dir.jsonl");
    sdk::JsonLinesFile file(folder / "dir.jsonl");
    EXPECT_FALSE(file.Append({{"n", 1}}));
    EXPECT_FALSE(file.Append({{"n", 2}}));
    EXPECT_EQ(log.Count("Cannot append to", engine::LogLevel::Error), 1u);
}

} // namespace
