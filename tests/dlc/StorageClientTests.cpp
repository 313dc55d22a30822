/*
 * Runs the storage download, upload and delete calls against a content server and checks the
 * results, the failures and how many requests the server counted. The fixture makes that server
 * the target of the default CloudStorage, so the static calls reach it without being handed a
 * client. A test starts a task, steps frames until it completes and only then reads its result.
 * The last tests need no server: they check record parsing, the checksum and size arithmetic
 * directly.
 */
#include "ContentServer.h"

#include "services/storage/CloudStorage.h"
#include "services/storage/StorageDownloader.h"
#include "services/storage/StorageErrors.h"
#include "services/storage/StorageServiceUtils.h"
#include "services/storage/StorageUploader.h"

#include "engine/core/Time.h"
#include "support/FramePump.h"
#include "support/TestServices.h"

#include <gtest/gtest.h>
#include <map>

namespace
{
using namespace QuillGames::StorageService;
using testing_support::StepUntil;

constexpr const char* Bucket = "cretavale-content";

// The default CloudStorage is shared state outside the fixture. SetUp installs a new one for each
// test, which is why a test may replace it midway without changing what the next test sees.
class StorageClientTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        ASSERT_TRUE(server.Start());
        http = std::make_shared<engine::HttpClient>();
        // The endpoint is read into the options here, so the server has to be started first. The
        // HTTP client is shared with the fixture, which uses it for plain requests and shuts it
        // down.
        CloudStorage::SetDefaultInstance(std::make_shared<CloudStorage>(CloudStorage::Options{server.Endpoint(), Bucket, http, 5000}));
    }
    // Teardown runs in the reverse order of SetUp: the client stops before the base class takes
    // its own part down.
    void TearDown() override
    {
        http->Shutdown();
        ServicesTest::TearDown();
    }

    // Frames of 1/60 s until the task ends (bounded by wall-clock time).
    template <class T> bool Run(const engine::Task<T>& task)
    {
        // A faulted task counts as completed too, so tests assert Run first and then ask whether
        // the task succeeded. False means the time bound passed.
        return StepUntil([&] { return task.IsCompleted(); }, [this] { Step(); });
    }

    dlctest::ContentServer server;
    std::shared_ptr<engine::HttpClient> http;
};

// The scheme must match in case and start at the first character, and neither bucket nor object
// may be empty. The object keeps its inner slashes: a/b.bundle is one name.
TEST_F(StorageClientTest, StorageAddressesAreParsedStrictly)
{
    struct Case
    {
        const char* text;
        bool valid;
        const char* bucket;
        const char* object;
    } cases[] = {
        {"gs://bucket/a/b.bundle", true, "bucket", "a/b.bundle"},
        {"gs://bucket/x", true, "bucket", "x"},
        {"gs://bucket/", false, "", ""},
        {"gs:///object", false, "", ""},
        {"GS://bucket/x", false, "", ""},
        {" gs://bucket/x", false, "", ""},
        {"https://host/x", false, "", ""},
    };
    for (const auto& c : cases)
    {
        auto parsed = StorageAddress::Parse(c.text);
        EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
        // Only accepted rows have parts to compare; the empty strings in the refused rows are
        // never looked at.
        if (parsed)
        {
            EXPECT_EQ(parsed->bucket, c.bucket);
            EXPECT_EQ(parsed->object, c.object);
        }
    }
}

TEST_F(StorageClientTest, DownloadUrlResolvesAndItsBytesAreServed)
{
    // The slash, the spaces and the ampersand are there to force escaping; a plain name would pass
    // even if it were put into the address unescaped.
    server.Put(Bucket, "dlc/Digsite 10 & co.bundle", "pack bytes");
    auto agent = StorageDownloader::GetDownloadAgent(ProviderType::FirebaseSdk, std::nullopt, nullptr);
    std::string seen;
    auto task = agent->GetDownloadUrl("gs://cretavale-content/dlc/Digsite 10 & co.bundle",
                                      [&](const std::string& url) { seen = url; }, nullptr);
    ASSERT_TRUE(Run(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // The address is delivered twice, to the callback and as the task's result, and both must
    // agree.
    EXPECT_EQ(seen, task.Result());
    // The name travels as one escaped path segment.
    EXPECT_NE(seen.find("/o/dlc%2FDigsite%2010%20%26%20co.bundle?alt=media&generation="), std::string::npos) << seen;

    // A plain GET without the storage agent shows that the address is enough by itself to fetch
    // the bytes.
    auto bytes = http->Get(seen, 5000);
    ASSERT_TRUE(Run(bytes));
    EXPECT_EQ(bytes.Result().status, 200);
    EXPECT_EQ(bytes.Result().body, "pack bytes");

    // A rewritten object makes the old address stale.
    server.Put(Bucket, "dlc/Digsite 10 & co.bundle", "new bytes");
    // The address still carries the generation of the first Put, and the second Put replaced that
    // object, so the answer is 404 and not the new bytes.
    auto stale = http->Get(seen, 5000);
    ASSERT_TRUE(Run(stale));
    EXPECT_EQ(stale.Result().status, 404);
}

TEST_F(StorageClientTest, DownloadUrlOfMissingObjectFailsBothWays)
{
    auto agent = StorageDownloader::GetDownloadAgent(ProviderType::FirebaseSdk, std::nullopt, nullptr);
    std::exception_ptr failure;
    // A separate flag tells a callback that never ran from one that ran with an empty exception
    // pointer.
    bool called = false;
    auto task = agent->GetDownloadUrl("gs://cretavale-content/missing.bundle", nullptr,
                                      [&](std::exception_ptr error)
                                      {
                                          called = true;
                                          failure = error;
                                      });
    ASSERT_TRUE(Run(task));
    EXPECT_TRUE(task.IsFaulted());
    ASSERT_TRUE(called);
    // FindStorageError looks for the storage error inside the exception pointer and may come back
    // empty, hence the assertion before its fields are read.
    auto info = FindStorageError(failure);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->errorCode, StorageErrorCode::ObjectNotFound);
    EXPECT_EQ(info->httpResultCode, 404);
}

// A server error must not be reported as NotExists, or a caller would take an outage for a missing
// file. Only the missing object gives NotExists; the 500 gives Unknown.
TEST_F(StorageClientTest, FileExistAnswersExistsNotExistsOrUnknown)
{
    server.Put(Bucket, "here.txt", "x");
    auto ask = [&](const std::string& path)
    {
        auto task = StorageDownloader::FileExistInRemoteServer(path, ProviderType::FirebaseSdk, nullptr);
        EXPECT_TRUE(Run(task));
        return task.Result();
    };
    EXPECT_EQ(ask("here.txt"), FileExistsResult::Exists);
    EXPECT_EQ(ask("gone.txt"), FileExistsResult::NotExists);
    server.FailNext("here.txt", 500);
    EXPECT_EQ(ask("here.txt"), FileExistsResult::Unknown);
    // No storage at all (no endpoint).
    CloudStorage::SetDefaultInstance(std::make_shared<CloudStorage>(CloudStorage::Options{}));
    EXPECT_EQ(ask("here.txt"), FileExistsResult::Unknown);
}

TEST_F(StorageClientTest, MissingObjectIsOneAttemptWithoutPause)
{
    // The second value is the number of attempts and the third the size limit in bytes. Five
    // attempts are allowed here, yet the missing object ends the download after a single metadata
    // request.
    DownloadProperties properties{10, 5, 1000000, nullptr};
    auto task = StorageDownloader::Download("nothing.bin", ProviderType::FirebaseSdk, properties, nullptr);
    ASSERT_TRUE(Run(task));
    EXPECT_FALSE(task.Result().has_value());
    EXPECT_EQ(server.Count("metadata", "nothing.bin"), 1);
}

TEST_F(StorageClientTest, RefusedRequestIsNotRetried)
{
    server.Put(Bucket, "secret.bin", "x");
    // Five refusals are queued, enough for all five attempts, so a client that did retry would
    // show up as a count above 1.
    server.FailNext("secret.bin", 403, 5);
    DownloadProperties properties{10, 5, 1000000, nullptr};
    auto task = StorageDownloader::Download("secret.bin", ProviderType::FirebaseSdk, properties, nullptr);
    ASSERT_TRUE(Run(task));
    EXPECT_FALSE(task.Result().has_value());
    EXPECT_EQ(server.Count("metadata", "secret.bin"), 1);
}

TEST_F(StorageClientTest, FailedTransfersBackOffOnGameTime)
{
    server.Put(Bucket, "pack.bin", "the bytes");
    // Two failures against three attempts: the third request is the one that succeeds.
    server.FailNext("pack.bin", 503, 2);
    DownloadProperties properties{30, 3, 1000000, nullptr};
    auto task = StorageDownloader::Download("pack.bin", ProviderType::FirebaseSdk, properties, nullptr);

    // The first failure waits 4 s of game time, the second 8 s: nothing is asked meanwhile.
    ASSERT_TRUE(StepUntil([&] { return server.Count("metadata", "pack.bin") == 1; }, [this] { Step(); }));
    double firstFailure = engine::Time::time();
    ASSERT_TRUE(StepUntil([&] { return server.Count("metadata", "pack.bin") == 2; }, [this] { Step(); }));
    double secondAsk = engine::Time::time();
    // Both times are taken on the frame where the server's count was seen to rise, not where the
    // client began to wait. The bounds leave room for that: 3.5 s up to 6 s for a wait of 4 s.
    EXPECT_GE(secondAsk - firstFailure, 4.0 - 0.5);
    EXPECT_LT(secondAsk - firstFailure, 4.0 + 2.0);
    ASSERT_TRUE(StepUntil([&] { return server.Count("metadata", "pack.bin") == 3; }, [this] { Step(); }));
    // At least 7.5 s must pass, which a constant wait of 4 s would not reach, so this shows that
    // the pause grows.
    EXPECT_GE(engine::Time::time() - secondAsk, 8.0 - 0.5);

    ASSERT_TRUE(Run(task));
    ASSERT_TRUE(task.Result().has_value());
    EXPECT_EQ(*task.Result(), "the bytes");
}

TEST_F(StorageClientTest, NoAttemptsMeansNoRequest)
{
    server.Put(Bucket, "pack.bin", "x");
    auto bytes = StorageDownloader::Download("pack.bin", ProviderType::FirebaseSdk, DownloadProperties{10, 0, 100, nullptr}, nullptr);
    auto record = StorageDownloader::GetFileMetadata("pack.bin", ProviderType::FirebaseSdk, DownloadProperties{10, 0, 100, nullptr}, nullptr);
    ASSERT_TRUE(Run(bytes));
    ASSERT_TRUE(Run(record));
    EXPECT_FALSE(bytes.Result().has_value());
    // Without attempts neither call faults: the download ends with an empty optional and the
    // metadata call with a null pointer.
    EXPECT_EQ(record.Result(), nullptr);
    EXPECT_EQ(server.TotalRequests(), 0);
}

TEST_F(StorageClientTest, ObjectsLargerThanTheLimitAreRefusedBeforeTheirBytes)
{
    // 5000 bytes against a limit of 4096. The size is judged before the content is asked for, so
    // the server counts no media request.
    server.Put(Bucket, "big.bin", std::string(5000, 'b'));
    auto task = StorageDownloader::Download("big.bin", ProviderType::FirebaseSdk, DownloadProperties{10, 3, 4096, nullptr}, nullptr);
    ASSERT_TRUE(Run(task));
    EXPECT_FALSE(task.Result().has_value());
    EXPECT_EQ(server.Count("media", "big.bin"), 0);
}

TEST_F(StorageClientTest, UploadWithMetadataThenReadAndDelete)
{
    auto upload = StorageUploader::UploadData("notes/a.txt", "hello", ProviderType::FirebaseSdk,
                                              UploadProperties{10, 2, nullptr}, nullptr, nullptr);
    ASSERT_TRUE(Run(upload));
    ASSERT_TRUE(upload.IsCompletedSuccessfully());
    // The upload returns a general metadata pointer; the cast gives the provider's own type and
    // would be null for a record of another provider.
    auto stored = std::dynamic_pointer_cast<FirebaseSdkFileMetadata>(upload.Result());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->FileSizeInBytes(), 5);
    // This changes only the record in memory. The value reaches the server with UploadMetadata,
    // and the fresh read below proves that it was stored.
    stored->SetCustomMetadata("owner", "lab");

    auto patched = StorageUploader::UploadMetadata("notes/a.txt", stored, ProviderType::FirebaseSdk,
                                                   UploadProperties{10, 2, nullptr}, nullptr);
    ASSERT_TRUE(Run(patched));
    ASSERT_TRUE(patched.IsCompletedSuccessfully());
    auto read = StorageDownloader::GetFileMetadata("notes/a.txt", ProviderType::FirebaseSdk, DownloadProperties{10, 2, 100, nullptr}, nullptr);
    ASSERT_TRUE(Run(read));
    ASSERT_NE(read.Result(), nullptr);
    std::string owner;
    EXPECT_TRUE(read.Result()->TryGetCustomMetadata("owner", owner));
    EXPECT_EQ(owner, "lab");

    auto removed = StorageDeleter::Delete("notes/a.txt", ProviderType::FirebaseSdk, nullptr);
    ASSERT_TRUE(Run(removed));
    EXPECT_TRUE(removed.Result());
    EXPECT_FALSE(server.Has(Bucket, "notes/a.txt"));
    // Deleting an object that is already gone completes with false instead of faulting.
    auto again = StorageDeleter::Delete("notes/a.txt", ProviderType::FirebaseSdk, nullptr);
    ASSERT_TRUE(Run(again));
    EXPECT_FALSE(again.Result());
}

TEST_F(StorageClientTest, UploadFailingOnceWaitsEightSecondsAndUsesTwoAttempts)
{
    server.FailNext("up.bin", 500);
    auto task = StorageUploader::UploadData("up.bin", "data", ProviderType::FirebaseSdk, UploadProperties{30, 2, nullptr},
                                            nullptr, nullptr);
    ASSERT_TRUE(Run(task));
    // Two attempts counted on the failure: the second attempt is refused before it starts.
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(server.Count("upload", "up.bin"), 1);

    // With three attempts the failure uses up two, which leaves one for the request that succeeds:
    // two uploads in all, at least 7.5 s apart on the unscaled clock.
    server.FailNext("up2.bin", 500);
    double start = engine::Time::unscaledTime();
    auto retried = StorageUploader::UploadData("up2.bin", "data", ProviderType::FirebaseSdk,
                                               UploadProperties{30, 3, nullptr}, nullptr, nullptr);
    ASSERT_TRUE(Run(retried));
    ASSERT_TRUE(retried.IsCompletedSuccessfully());
    EXPECT_GE(engine::Time::unscaledTime() - start, 8.0 - 0.5);
    EXPECT_EQ(server.Count("upload", "up2.bin"), 2);
}

TEST_F(StorageClientTest, UploadWithoutAttemptsFailsWithMaxRetriesReached)
{
    // Default properties allow no attempt. Unlike a download without attempts, which ends empty,
    // the upload faults.
    auto task = StorageUploader::UploadData("x.bin", "data", ProviderType::FirebaseSdk, UploadProperties{}, nullptr, nullptr);
    ASSERT_TRUE(Run(task));
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(MessageOf(task.Exception()), "MaxRetriesReached");
}

// Size and generation may come as digits in a string or as an integer, and custom metadata that is
// not text is dropped, as "n" is. A missing name, a wrong kind, an exponent, a minus sign or a
// fraction refuses the whole record.
TEST(StorageObjectRecordTest, AMalformedAnswerIsRefusedAsAStorageError)
{
    const auto record = ParseObjectRecord(
        R"({"name": "dlc/catalog.json", "bucket": "b", "size": "12", "generation": 7, "metadata": {"k": "v", "n": 1}})");
    EXPECT_EQ(record.bucket, "b");
    EXPECT_EQ(record.size, 12);
    EXPECT_EQ(record.generation, 7);
    EXPECT_EQ(record.customMetadata, (std::map<std::string, std::string>{{"k", "v"}}));
    // A member of another kind used to escape as a JSON error that the download agents do not expect.
    for (const char* answer : {"", "[]", R"({"size": 1})", R"({"name": "x", "bucket": 1})",
                               R"({"name": "x", "contentType": {}})", R"({"name": "x", "md5Hash": null})",
                               R"({"name": "x", "size": "1e3"})", R"({"name": "x", "size": -1})",
                               R"({"name": "x", "generation": 1.5})"})
        EXPECT_THROW(ParseObjectRecord(answer), StorageException) << answer;
}

TEST(StorageServiceUtilsTest, CheckSumVectors)
{
    // The expected texts fit a sum of each byte times its position counted from 1: for "abc", 97 +
    // 2*98 + 3*99 = 590 = 0x24E. Its nibbles are written lowest first, each added to '0', so 14
    // becomes '>' and not a hex letter.
    struct Case
    {
        // The high-bit input is written as two literals because b and c are hex digits and would
        // otherwise be read as part of the \xE1 escape.
        std::string input;
        const char* expected;
    } cases[] = {
        {"", "00000000"},
        {"abc", ">4200000"},
        // High bits are dropped: 0xE1 counts as 0x61.
        {"\xE1" "bc", ">4200000"},
        // "a" = 97 = 0x61: nibbles 1, 6, then zeros.
        {"a", "16000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StorageServiceUtils::CheckSum(c.input), c.expected) << c.input;
}

TEST(StorageServiceUtilsTest, FreeSpaceIsDecimalMegabytesRoundedDown)
{
    // The arguments are a block count and a block size: 999 * 1000 bytes stay just below one
    // megabyte of 1,000,000 and round down to 0.
    EXPECT_EQ(StorageServiceUtils::MegabytesOf(999, 1000), 0);
    EXPECT_EQ(StorageServiceUtils::MegabytesOf(1000, 1000), 1);
    EXPECT_EQ(StorageServiceUtils::MegabytesOf(55'000, 1000), 55);
    // The product does not fit in 64 bits; the result is capped at the largest 32-bit int instead
    // of wrapping round.
    EXPECT_EQ(StorageServiceUtils::MegabytesOf(~0ull, 4096), 2147483647);
    // This reads the real disk, so only the lower bound can be checked. A path that does not exist
    // gives 0 and does not throw.
    EXPECT_GE(StorageServiceUtils::GetFreeSpaceInDisk(std::filesystem::temp_directory_path()), 0);
    EXPECT_EQ(StorageServiceUtils::GetFreeSpaceInDisk("/no/such/folder/anywhere"), 0);
}

TEST(StorageServiceUtilsTest, SizesInKibibytes)
{
    // The temporary string lives until the end of the full expression, so the view stays valid
    // during the call.
    EXPECT_DOUBLE_EQ(StorageServiceUtils::GetSize(std::string_view(std::string(1024, 'x'))), 1.0);
    EXPECT_DOUBLE_EQ(StorageServiceUtils::GetSize(std::string_view(std::string(1536, 'x'))), 1.5);
    EXPECT_DOUBLE_EQ(StorageServiceUtils::GetSize(std::string_view("")), 0.0);
}

} // namespace
