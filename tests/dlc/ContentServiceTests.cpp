/*
 * Drives the content service against the loopback server and reads the outcome from the metadata
 * table, the pack folder and the server's request counts. The download tests publish two digsites,
 * create the service and step frames until a handle is done. Request counts tell a remembered
 * answer from a fresh one, and a restarted run tells what was stored from what lived only in
 * memory. The last tests give catalogs straight to the parser and known inputs to the hash.
 */
#include "ContentFixture.h"

#include "addressables-storage/DlcStorageProviders.h"
#include "database/IDatabase.h"

#include <filesystem>
#include <fstream>

namespace
{
using namespace dlctest;
using QuillGames::AddressablesStorage::DlcAddressablesFirebaseService;
using QuillGames::AddressablesStorage::DlcStorageAddressablesMetadataCache;
using QuillGames::AddressablesStorage::DlcStorageAddressablesMetadataDao;

// The metadata cache is asked by this address, so it has to equal the id that PublishPack writes,
// character for character.
const std::string Pack10 = "gs://cretavale-content/dlc/packs/Digsite10_blocks.pack";

class ContentServiceTest : public ContentTest
{
protected:
    // Reads the table directly and not through a cache, so it shows what was really written.
    std::vector<DlcStorageAddressablesMetadataDao> Rows()
    {
        auto database = provider->GetDatabase(false);
        return Await(database->GetTable<DlcStorageAddressablesMetadataDao>());
    }
    // Makes a new cache on the current provider. After a Restart its contents can only have come
    // from the database.
    std::shared_ptr<DlcStorageAddressablesMetadataCache> Cache()
    {
        return Await(DlcStorageAddressablesMetadataCache::Create(provider));
    }
    // The error text is looked at only once the handle is done; empty then counts as success.
    bool Download(const std::string& key)
    {
        auto handle = engine::RemoteAddressables::DownloadDependenciesAsync(key, true);
        EXPECT_TRUE(RunUntil([&] { return handle.IsDone(); }));
        return handle.Error().empty();
    }
};

TEST_F(ContentServiceTest, MetadataCacheWritesThroughAndSurvivesARestart)
{
    auto cache = Cache();
    std::string url;
    EXPECT_FALSE(cache->TryGetHttpUrl("gs://b/never", url));
    EXPECT_FALSE(cache->GetIsDownloaded("gs://b/never"));
    cache->SetIsDownloaded("gs://b/flagged", true);
    cache->SetHttpUrl("gs://b/resolved", "http://host/resolved");
    cache->SetIsDownloaded("gs://b/resolved", true);
    // Address and flag are independent: removing the address empties its column, while the row and
    // its downloaded flag must stay.
    cache->RemoveHttpUrl("gs://b/resolved");

    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u); // a lookup alone writes no row
    for (const auto& row : rows)
    {
        EXPECT_TRUE(row.IsDownloaded) << row.FirebaseUrl;
        EXPECT_EQ(row.HttpUrl, "") << row.FirebaseUrl;
    }

    cache->SetHttpUrl("gs://b/resolved", "http://host/again");
    // The first cache belongs to the run that ends here, so what follows is read through a new
    // one.
    Restart();
    auto reread = Cache();
    EXPECT_TRUE(reread->TryGetHttpUrl("gs://b/resolved", url));
    EXPECT_EQ(url, "http://host/again");
    EXPECT_TRUE(reread->GetIsDownloaded("gs://b/flagged"));
}

TEST_F(ContentServiceTest, StorageAddressesAreResolvedAndRememberedAcrossARestart)
{
    PublishTwoDigsites();
    CreateService();
    ASSERT_TRUE(service->HasCatalog());
    EXPECT_EQ(Await(service->GetDownloadSize("Digsite10_DLC")), PackSize(0) + PackSize(1));
    // Two keys sharing a pack: one address request for it per query.
    int before = server.Count("metadata", "dlc/packs/shared_props.pack");
    // Sizes are added up key by key, so the shared pack (index 1) counts twice in the sum although
    // its address is asked for once.
    EXPECT_EQ(Await(service->GetDownloadSize(std::vector<std::string>{"Digsite10_DLC", "Digsite11_DLC"})),
              PackSize(0) + PackSize(1) + PackSize(1) + PackSize(2));
    EXPECT_EQ(server.Count("metadata", "dlc/packs/shared_props.pack"), before + 1);

    std::string url;
    ASSERT_TRUE(service->MetadataCache->TryGetHttpUrl(Pack10, url));
    auto pack = engine::ResourceManager::Instance().PacksOf("Digsite10_DLC").front();
    EXPECT_EQ(engine::ResourceManager::Instance().TransformInternalId(*pack), url);

    ASSERT_TRUE(Download("Digsite10_DLC"));
    EXPECT_TRUE(Await(service->IsDownloaded("Digsite10_DLC")));
    // The shared pack is on the device by now, but the bones pack is not; a key counts as
    // downloaded only when none of its packs is missing.
    EXPECT_FALSE(Await(service->IsDownloaded("Digsite11_DLC")));

    // The next run starts offline: the catalog of the last run and the downloaded flags answer.
    GoOffline();
    Restart();
    CreateService();
    EXPECT_TRUE(service->HasCatalog());
    EXPECT_EQ(Await(service->GetDownloadSize("Digsite10_DLC")), DlcAddressablesFirebaseService::DOWNLOADED_SIZE);
    // One of this key's two packs is present, but the other cannot be sized offline. The answer is
    // then "unknown" for the whole key and not a partial sum.
    EXPECT_EQ(Await(service->GetDownloadSize("Digsite11_DLC")), DlcAddressablesFirebaseService::UNKNOWN_SIZE);
    // An empty list is a valid question: nothing to download, and nothing missing.
    EXPECT_EQ(Await(service->GetDownloadSize(std::vector<std::string>{})), 0);
    EXPECT_TRUE(Await(service->AreDownloaded(std::vector<std::string>{})));
    // The pack itself loads from the device.
    auto data = Await(engine::RemoteAddressables::LoadAssetDataAsync("Blocks/Marl"));
    EXPECT_EQ(data["hardness"], 3);
}

TEST_F(ContentServiceTest, WithoutAnyCatalogAKeyIsNotReportedAsPresent)
{
    GoOffline();
    CreateService();
    EXPECT_FALSE(service->HasCatalog());
    // With no catalog the key cannot be looked up. Reading that as downloaded would promise
    // content the device does not have.
    EXPECT_EQ(Await(service->GetDownloadSize("Digsite10_DLC")), DlcAddressablesFirebaseService::UNKNOWN_SIZE);
    EXPECT_FALSE(Await(service->IsDownloaded("Digsite10_DLC")));
    // Once online, the catalog is asked for again.
    PublishTwoDigsites();
    // The catalog is published before this, so it is already there when the service asks again.
    GoOnline();
    EXPECT_EQ(Await(service->GetDownloadSize("Digsite10_DLC")), PackSize(0) + PackSize(1));
}

TEST_F(ContentServiceTest, AStaleAddressIsResolvedAgainOnce)
{
    PublishTwoDigsites();
    CreateService();
    // Makes the service remember the pack's address with its present generation.
    Await(service->GetDownloadSize("Digsite10_DLC"));
    // The pack is written again: the remembered address (of the old generation) no longer answers.
    auto old = server.Get(Bucket, "dlc/packs/Digsite10_blocks.pack");
    // The bytes are the same, so the hash in the catalog still fits and only the generation in the
    // old address is wrong.
    server.Put(Bucket, "dlc/packs/Digsite10_blocks.pack", old.bytes);
    int resolved = server.Count("metadata", "dlc/packs/Digsite10_blocks.pack");

    ASSERT_TRUE(Download("Digsite10_DLC"));
    EXPECT_EQ(server.Count("metadata", "dlc/packs/Digsite10_blocks.pack"), resolved + 1);
    // The first download asks for the old generation and gets a 404; the second uses the newly
    // resolved address.
    EXPECT_EQ(server.Count("media", "dlc/packs/Digsite10_blocks.pack"), 2);
    EXPECT_TRUE(service->MetadataCache->GetIsDownloaded(Pack10));

    // A second failure (the object is gone) fails the request; it is not tried a third time.
    engine::ResourceManager::Instance().SetPackCacheFolder(DataDir() / "other-cache");
    // The new cache folder holds no pack and the flag is cleared, so the pack has to be fetched
    // again.
    service->MetadataCache->SetIsDownloaded(Pack10, false);
    // Faults go by name, so an address request for the pack uses one up as well. Three leave
    // enough for both kinds, yet downloads may rise by just one, from 2 to 3.
    server.FailNext("dlc/packs/Digsite10_blocks.pack", 404, 3);
    EXPECT_FALSE(Download("Digsite10_DLC"));
    EXPECT_EQ(server.Count("media", "dlc/packs/Digsite10_blocks.pack"), 3);
}

TEST_F(ContentServiceTest, ACorruptPackIsRejectedLoggedAndNeverStored)
{
    PublishTwoDigsites();
    CreateService();
    // The same length, one byte changed: only the hash tells.
    auto bytes = server.Get(Bucket, "dlc/packs/Digsite10_blocks.pack").bytes;
    // The first '3' is the hardness value, so the text stays valid JSON of equal length and
    // neither parsing nor a size check would notice.
    bytes[bytes.find('3')] = '9';
    server.Put(Bucket, "dlc/packs/Digsite10_blocks.pack", bytes);
    EXPECT_FALSE(Download("Digsite10_DLC"));
    auto stored = engine::ResourceManager::Instance().PackCacheFolder();
    EXPECT_FALSE(std::filesystem::exists(stored / "Digsite10_blocks.pack"));
    // The partial file has to go as well as the finished one.
    EXPECT_FALSE(std::filesystem::exists(stored / "Digsite10_blocks.pack.part"));
    EXPECT_FALSE(service->MetadataCache->GetIsDownloaded(Pack10));
    // The rejected pack still counts as something to download.
    EXPECT_GT(Await(service->GetDownloadSize("Digsite10_DLC")), 0);

    // A truncated file left in the cache is not used either: it is removed and fetched again.
    auto pack = engine::ResourceManager::Instance().PacksOf("Digsite10_DLC").front();
    std::filesystem::create_directories(stored);
    { std::ofstream(stored / "Digsite10_blocks.pack") << "{\"assets\""; }
    // The file has the right name but not the right content, so its presence alone must not count
    // as cached.
    EXPECT_FALSE(engine::ResourceManager::Instance().IsPackCached(*pack));
}

TEST_F(ContentServiceTest, APackReleasedWhileLoadingIsGivenBackAndNotFlagged)
{
    PublishTwoDigsites();
    CreateService();
    // Long enough that the request is still under way when the handle is released below.
    server.SetLatencyMs(300);
    auto& manager = engine::ResourceManager::Instance();
    auto pack = manager.PacksOf("Digsite10_DLC").front();
    auto handle = manager.ProvideResource(pack);
    manager.Release(handle);
    ASSERT_TRUE(RunUntil([&] { return handle.IsDone(); }));
    EXPECT_FALSE(handle.Succeeded());
    // Giving a request up is not a failure: it ends without success, but also without an error
    // text.
    EXPECT_TRUE(handle.Error().empty());
    EXPECT_FALSE(service->MetadataCache->GetIsDownloaded(Pack10));
}

// A failed download never reads as complete; a run that ends with packs still on their way lets go of them, its
// content service and its providers (nothing is kept alive by requests that can no longer finish).
TEST_F(ContentServiceTest, FailedAndUnfinishedDownloadsNeverReadAsCompleteAndEndWithTheRun)
{
    PublishTwoDigsites();
    CreateService();
    Await(service->GetDownloadSize("Digsite10_DLC"));
    // Only the blocks pack fails while the shared one may still arrive, and the progress must stay
    // below 1 all the same.
    server.FailNext("dlc/packs/Digsite10_blocks.pack", 503, 2);
    auto failed = engine::RemoteAddressables::DownloadDependenciesAsync("Digsite10_DLC", true);
    ASSERT_TRUE(RunUntil([&] { return failed.IsDone(); }));
    EXPECT_FALSE(failed.Error().empty());
    EXPECT_LT(failed.PercentComplete(), 1.0f);

    server.SetLatencyMs(1500);
    auto unfinished = engine::RemoteAddressables::DownloadDependenciesAsync("Digsite11_DLC", true);
    // Five frames let the requests get going; with 1500 ms of latency they cannot finish in that
    // time.
    for (int frame = 0; frame < 5; ++frame)
        Step();
    ASSERT_FALSE(unfinished.IsDone());
    std::weak_ptr<DlcAddressablesFirebaseService> weakService = service;
    std::weak_ptr<engine::IResourceProvider> weakProvider;
    // The provider is registered inside the service, so it is found by its type. Weak pointers
    // watch both objects without keeping them alive.
    for (const auto& candidate : engine::ResourceManager::Instance().ResourceProviders())
    {
        if (std::dynamic_pointer_cast<QuillGames::AddressablesStorage::DlcStorageAssetBundleProvider>(candidate))
            weakProvider = candidate;
    }
    ASSERT_FALSE(weakProvider.expired());
    // The test's own handles go first, so that they cannot be what keeps the provider alive.
    unfinished = {};
    failed = {};
    // Affects only requests that arrive from now on. Those already waiting in the server keep
    // their 1500 ms, so the run can end with them still open.
    server.SetLatencyMs(0);
    Restart();
    EXPECT_TRUE(weakService.expired());
    EXPECT_TRUE(weakProvider.expired());
}

TEST_F(ContentServiceTest, OnlyExactStorageAddressesAreTransformed)
{
    CreateService();
    service->MetadataCache->SetHttpUrl("gs://b/x", "http://127.0.0.1/x");
    // The upper-case address is remembered too. If the lookup alone decided, the second case would
    // be transformed, so this shows that the scheme is compared exactly.
    service->MetadataCache->SetHttpUrl("GS://b/x", "http://127.0.0.1/upper");
    struct Case
    {
        const char* id;
        const char* expected;
    } cases[] = {
        {"gs://b/x", "http://127.0.0.1/x"},
        {"GS://b/x", "GS://b/x"},
        {" gs://b/x", " gs://b/x"},
        {"gs://b/unknown", "gs://b/unknown"},
        {"https://cdn/x", "https://cdn/x"},
    };
    for (const auto& c : cases)
    {
        engine::ResourceLocation location;
        location.internalId = c.id;
        EXPECT_EQ(engine::ResourceManager::Instance().TransformInternalId(location), c.expected) << c.id;
    }

    // The address is still the one remembered above, but after Reset the id comes back unchanged
    // because the service's transform is gone.
    service->Reset();
    auto& providers = engine::ResourceManager::Instance().ResourceProviders();
    EXPECT_EQ(providers.size(), 3u);
    engine::ResourceLocation location;
    location.internalId = "gs://b/x";
    EXPECT_EQ(engine::ResourceManager::Instance().TransformInternalId(location), "gs://b/x");
}

TEST_F(ContentServiceTest, APackNameFromTheCatalogNeverLeavesTheContentFolder)
{
    auto catalog = engine::ContentCatalog::Parse(
        {{"packs",
          {{{"name", "../../escape.pack"}, {"id", "gs://b/a"}, {"hash", "x"}, {"size", 1}},
           {{"name", "/etc/passwd"}, {"id", "gs://b/b"}, {"hash", "x"}, {"size", 1}},
           {{"name", "good.pack"}, {"id", "gs://b/c"}, {"hash", "x"}, {"size", 1}}}},
         {"assets", {{{"address", "A"}, {"pack", "../../escape.pack"}}, {{"address", "C"}, {"pack", "good.pack"}}}}},
        "test");
    // A name that is a path drops its whole entry, be it relative or absolute; the plain name
    // beside them is kept.
    ASSERT_EQ(catalog->Packs().size(), 1u);
    EXPECT_EQ(catalog->Packs().front()->primaryKey, "good.pack");
    std::vector<engine::ResourceLocationPtr> found;
    // The asset goes with its pack: "A" names one that was dropped, so it has no location.
    EXPECT_FALSE(catalog->Locate("A", found));
    // Contains no separator and yet names the parent folder, so looking for slashes alone would
    // not be enough.
    EXPECT_FALSE(engine::IsPlainFileName(".."));
    EXPECT_FALSE(engine::IsPlainFileName("a/b"));
    EXPECT_TRUE(engine::IsPlainFileName("Digsite10_blocks.pack"));
}

TEST_F(ContentServiceTest, ACatalogEntryWithAMemberOfTheWrongKindIsSkippedAndTheRestIsRead)
{
    // Each pack or asset has one member of another kind than a catalog gives; before, one of them threw out of
    // the catalog's load and lost every entry (and the copy kept for the next run read the same).
    const nlohmann::json good = {{"name", "good.pack"}, {"id", "gs://b/g"}, {"hash", "x"}, {"size", 3}};
    // 1e300 and 18446744073709551615 (2^64 - 1) are numbers, but neither fits a signed 64-bit
    // size. A provider may be left out, as the good entry does, but not be null.
    const nlohmann::json packList = nlohmann::json::array({
        good,
        {{"name", "p1"}, {"id", "gs://b/1"}, {"hash", 7}},
        {{"name", "p2"}, {"id", "gs://b/2"}, {"size", "12"}},
        {{"name", "p3"}, {"id", "gs://b/3"}, {"size", 1e300}},
        {{"name", "p4"}, {"id", "gs://b/4"}, {"size", 18446744073709551615u}},
        {{"name", "p5"}, {"id", "gs://b/5"}, {"provider", nullptr}},
    });
    // One bad label spoils the entry: A3 is not kept under its valid "L". A4's bare string is not
    // read as a list of one.
    const nlohmann::json assetList = nlohmann::json::array({
        {{"address", "Good"}, {"pack", "good.pack"}, {"labels", {"L"}}},
        {{"address", "A1"}, {"pack", 1}},
        {{"address", "A2"}, {"pack", "good.pack"}, {"type", false}},
        {{"address", "A3"}, {"pack", "good.pack"}, {"labels", {"L", 2}}},
        {{"address", "A4"}, {"pack", "good.pack"}, {"labels", "L"}},
    });
    auto catalog = engine::ContentCatalog::Parse({{"packs", packList}, {"assets", assetList}}, "test");
    ASSERT_EQ(catalog->Packs().size(), 1u);
    // Only hash and size are kept as data here; the name is found in primaryKey.
    EXPECT_EQ(catalog->Packs().front()->data, nlohmann::json({{"hash", "x"}, {"size", 3}}));
    std::vector<engine::ResourceLocationPtr> found;
    EXPECT_TRUE(catalog->Locate("L", found));
    // Good, A3 and A4 all carry "L", so a single hit shows that the other two were skipped.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front()->primaryKey, "Good");
    for (const char* skipped : {"A1", "A2", "A3", "A4"})
        EXPECT_FALSE(catalog->Locate(skipped, found)) << skipped;
}

// The inputs cover different paddings. The empty one is padding alone, and "abc" fits in one
// block. The last has 56 bytes, and with the marker byte and the 8-byte length that makes 65, one
// more than a 64-byte block holds, so a second block is needed.
TEST(Sha256Test, KnownVectors)
{
    EXPECT_EQ(engine::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(engine::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(engine::Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

} // namespace
