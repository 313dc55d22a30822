/*
 * Gives the content tests a complete run of the download side of the game. StartRun builds the
 * clients in the order they need each other, EndRun takes them down the other way round, and
 * Restart does both while the server's objects and the data folder stay. The publishing helpers
 * compute hashes and sizes from the very bytes they store, so the client's checks agree unless a
 * test changes an object afterwards. Waiting is done by stepping frames until a condition holds.
 */
#pragma once

#include "ContentServer.h"

#include "addressables-storage/DlcAddressablesFirebaseService.h"
#include "database/DatabaseProvider.h"
#include "database/SQLDatabase.h"
#include "engine/assets/ResourceManager.h"
#include "engine/assets/Sha256.h"
#include "engine/net/NetworkReachability.h"
#include "framework/ThreadingUtility.h"
#include "services/connectivity/InternetConnection.h"
#include "services/storage/CloudStorage.h"
#include "support/FramePump.h"
#include "support/TestServices.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace dlctest
{

inline constexpr const char* Bucket = "cretavale-content";
inline constexpr const char* CatalogAddress = "gs://cretavale-content/dlc/catalog.json";
inline constexpr const char* HashAddress = "gs://cretavale-content/dlc/catalog.hash";

// A run with a content server on a loopback port: the storage client pointed at it, the resource manager with
// its packs in the data folder, a connectivity monitor whose probe the server answers, and the game database.
class ContentTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        QuillGames::ThreadingUtility::MainThreadInitialize();
        // The server has to listen before StartRun, which takes the endpoint and the probe address
        // from it.
        ASSERT_TRUE(server.Start());
        StartRun();
    }
    void TearDown() override
    {
        EndRun();
        ServicesTest::TearDown();
    }

    // A failed ASSERT leaves only this method and the caller goes on, so EndRun has to cope with
    // members that were not set yet.
    void StartRun()
    {
        http = std::make_shared<engine::HttpClient>();
        QuillGames::StorageService::CloudStorage::SetDefaultInstance(
            std::make_shared<QuillGames::StorageService::CloudStorage>(
                QuillGames::StorageService::CloudStorage::Options{server.Endpoint(), Bucket, http, 5000}));
        // The manager is one shared instance, so it is reset before it gets this run's client and
        // pack folder.
        auto& manager = engine::ResourceManager::Instance();
        manager.Reset();
        manager.SetHttpClient(http);
        manager.SetPackCacheFolder(DataDir() / "content" / "packs");
        QuillGames::InternetConnection::Options options;
        options.connectionTestUrl = server.ProbeUrl();
        internet = std::make_shared<QuillGames::InternetConnection>(http, reachability, options);
        // Without a network the probe cannot succeed and the wait would only run out. A Restart
        // after GoOffline comes through here and skips it.
        if (reachability->Reachability() != engine::NetworkReachability::NotReachable)
        {
            ASSERT_TRUE(RunUntil([this] { return internet->IsInternetAvailable(); }));
        }
        provider = std::make_shared<QuillGames::Database::DatabaseProvider>(
            "GamePersistence", (DataDir() / "GamePersistence.db").string(),
            QuillGames::Database::DataMigrationOptions::Ignore, false, QuillGames::Database::DataMigrationSettings{});
        ASSERT_TRUE(Await(provider->Initialized()));
    }
    void EndRun()
    {
        // The service was created from the provider and the monitor, so it is let go before them.
        service.reset();
        if (provider)
        {
            // The answer is not used. Awaiting a statement gives database work started earlier in
            // the run its turn before Shutdown.
            if (auto database = provider->CachedDatabase())
                Await(database->Execute("SELECT 1"));
            provider->Shutdown();
        }
        provider.reset();
        internet.reset();
        engine::ResourceManager::Instance().Reset();
        if (http)
            http->Shutdown();
        http.reset();
    }
    // A new run on the same data folder and server, as the game started again.
    void Restart()
    {
        // The reachability object is not rebuilt, so a test that went offline also begins its next
        // run offline.
        EndRun();
        RestartEngine();
        QuillGames::ThreadingUtility::MainThreadInitialize();
        StartRun();
    }
    // Only sets the state; unlike GoOnline it does not wait for the monitor to notice.
    void GoOffline() { reachability->Set(engine::NetworkReachability::NotReachable); }
    void GoOnline()
    {
        reachability->Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ASSERT_TRUE(RunUntil([this] { return internet->IsInternetAvailable(); }));
    }

    bool RunUntil(const std::function<bool()>& done)
    {
        return testing_support::StepUntil(done, [this] { Step(); });
    }
    // Steps frames while waiting, so work that needs the main thread can go on; a blocking wait
    // here would hold it up. If the wait gives up, the test is marked as failed and the result is
    // still asked for.
    template <class T> T Await(const engine::Task<T>& task)
    {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }

    // A pack with these assets on the server; its catalog entry.
    nlohmann::json PublishPack(const std::string& name, const nlohmann::json& assets)
    {
        // Hash and size are taken from this same string, so the catalog entry fits the stored
        // object byte for byte. The id below repeats the storage path, and the two must change
        // together.
        std::string bytes = nlohmann::json{{"assets", assets}}.dump();
        server.Put(Bucket, "dlc/packs/" + name, bytes);
        return {{"name", name},
                {"id", "gs://cretavale-content/dlc/packs/" + name},
                {"provider", "QuillGames.AddressablesStorage.DlcStorageAssetBundleProvider"},
                {"hash", engine::Sha256Hex(bytes)},
                {"size", bytes.size()}};
    }
    // The catalog and its hash on the server.
    void PublishCatalog(const nlohmann::json& packList, const nlohmann::json& assets)
    {
        // The hash covers exactly this text. A catalog stored without going through here would no
        // longer fit catalog.hash.
        std::string text = nlohmann::json{{"packs", packList}, {"assets", assets}}.dump();
        server.Put(Bucket, "dlc/catalog.json", text);
        server.Put(Bucket, "dlc/catalog.hash", engine::Sha256Hex(text));
    }
    // Two digsites' packs: "Digsite10_DLC" (one pack) and "Digsite11_DLC" (two packs, one shared with 10).
    void PublishTwoDigsites()
    {
        auto blocks = PublishPack("Digsite10_blocks.pack", {{"Blocks/Marl", {{"hardness", 3}}}});
        auto shared = PublishPack("shared_props.pack", {{"Props/Bone", {{"mesh", "bone"}}}});
        auto bones = PublishPack("Digsite11_bones.pack", {{"Bones/Femur", {{"length", 1.2}}}});
        // PackSize counts in this order: 0 is the blocks pack, 1 the shared props, 2 the bones.
        packs = {blocks, shared, bones};
        PublishCatalog(packs, nlohmann::json::array({
                                  {{"address", "Blocks/Marl"}, {"pack", "Digsite10_blocks.pack"}, {"labels", {"Digsite10_DLC"}}},
                                  {{"address", "Props/Bone"}, {"pack", "shared_props.pack"}, {"labels", {"Digsite10_DLC", "Digsite11_DLC"}}},
                                  {{"address", "Bones/Femur"}, {"pack", "Digsite11_bones.pack"}, {"labels", {"Digsite11_DLC"}}},
                              }));
    }
    int64_t PackSize(size_t index) const { return packs[index]["size"].get<int64_t>(); }

    // The service is kept in the member as well as returned, so that EndRun can release it. A copy
    // held by a test would keep it alive past the run.
    std::shared_ptr<QuillGames::AddressablesStorage::DlcAddressablesFirebaseService> CreateService()
    {
        service = Await(QuillGames::AddressablesStorage::DlcAddressablesFirebaseService::Create(
            nullptr, provider, internet, {CatalogAddress, HashAddress}));
        return service;
    }

    // Declared first and therefore destroyed last, after the clients that talk to it.
    ContentServer server;
    nlohmann::json packs = nlohmann::json::array();
    std::shared_ptr<engine::HttpClient> http;
    std::shared_ptr<engine::ManualNetworkReachability> reachability = std::make_shared<engine::ManualNetworkReachability>();
    std::shared_ptr<QuillGames::InternetConnection> internet;
    std::shared_ptr<QuillGames::Database::DatabaseProvider> provider;
    std::shared_ptr<QuillGames::AddressablesStorage::DlcAddressablesFirebaseService> service;
};

} // namespace dlctest
