// Fuzz target for downloadable content as it arrives:
// - the storage service's answers: an object record reads or is refused with a StorageException (through the
//   client's download-address call too, whatever the status), never with another error;
// - the content catalog, as the file its location names: it loads or fails with a runtime_error when it is not
//   JSON, and every key it lists is located, sized and loaded (failing cleanly: there is no network);
// - a pack: the input as the cached pack its catalog entry names, with the entry's hash and size matching, is
//   used or refused and removed; an asset is read from it or fails with a runtime_error.

#include "FuzzTempFolder.h"
#include "engine/assets/ResourceManager.h"
#include "engine/assets/Sha256.h"
#include "engine/log/Log.h"
#include "services/storage/CloudStorage.h"
#include "services/storage/StorageErrors.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace
{
using engine::ResourceLocation;
using engine::ResourceManager;
using QuillGames::StorageService::CloudStorage;
using QuillGames::StorageService::StorageException;

const fuzz_support::TempFolder& Folder()
{
    static const fuzz_support::TempFolder folder("fuzz-dlc-content");
    static const bool quiet = [] { engine::Log::SetConsoleEnabled(false); return true; }();
    (void)quiet;
    return folder;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A completed task's outcome: its value, or its error when that is one the caller expects.
template <class T, class Expected> void Settled(const engine::Task<T>& task)
{
    if (!task.IsCompleted())
        std::abort(); // nothing here waits for a frame
    try
    {
        (void)task.Result();
    }
    catch (const Expected&)
    {
    }
}

// Answers every request with the one status and body.
class OneAnswerHttp final : public engine::IHttpClient
{
public:
    OneAnswerHttp(long status, std::string body) : status_(status), body_(std::move(body)) {}
    engine::Task<engine::HttpResponse> Send(engine::HttpRequest, engine::CancellationToken) override
    {
        engine::HttpResponse response;
        response.status = status_;
        response.body = body_;
        co_return response;
    }

private:
    long status_;
    std::string body_;
};

void StorageAnswers(const std::string& bytes)
{
    try
    {
        auto record = QuillGames::StorageService::ParseObjectRecord(bytes);
        if (record.size < 0)
            std::abort();
    }
    catch (const StorageException&)
    {
    }
    for (long status : {200L, 404L, 500L})
    {
        CloudStorage storage(CloudStorage::Options{"http://127.0.0.1:9", "bucket",
                                                   std::make_shared<OneAnswerHttp>(status, bytes), 1000});
        Settled<std::string, StorageException>(storage.GetDownloadUrl(storage.Reference("gs://bucket/catalog.json")));
    }
}

// The strings of a document that may be keys: addresses, labels, pack names.
void KeysOf(const nlohmann::json& json, std::set<std::string>& keys, int depth = 0)
{
    if (depth > 8 || keys.size() > 64)
        return;
    if (json.is_string())
        keys.insert(json.get<std::string>());
    else if (json.is_object())
        for (const auto& [key, item] : json.items())
        {
            keys.insert(key);
            KeysOf(item, keys, depth + 1);
        }
    else if (json.is_array())
        for (const auto& item : json)
            KeysOf(item, keys, depth + 1);
}

void UseKeys(const std::set<std::string>& keys)
{
    auto& manager = ResourceManager::Instance();
    for (const auto& key : keys)
    {
        for (const auto& pack : manager.PacksOf(key))
            (void)manager.IsPackCached(*pack);
        if (manager.GetDownloadSize(key) < 0)
            std::abort();
        auto download = engine::RemoteAddressables::DownloadDependenciesAsync(key, true);
        if (!download.IsDone())
            std::abort();
        Settled<nlohmann::json, std::runtime_error>(engine::RemoteAddressables::LoadAssetDataAsync(key));
    }
}

void Catalog(const std::string& bytes)
{
    const auto& folder = Folder();
    auto& manager = ResourceManager::Instance();
    manager.Reset();
    manager.SetPackCacheFolder(folder.Path() / "content" / "packs");
    const auto file = folder.Path() / "catalog-under-test.json";
    WriteFile(file, bytes);
    auto location = std::make_shared<ResourceLocation>();
    location->primaryKey = "catalog";
    location->internalId = file.string();
    location->providerId = engine::ProviderIds::JsonCatalog;
    location->resourceType = engine::ResourceTypes::ContentCatalogData;
    // No copy of an earlier run: the input alone is the catalog.
    std::filesystem::remove(folder.Path() / "content" / "catalog.json");
    Settled<std::shared_ptr<engine::IResourceLocator>, std::runtime_error>(
        engine::RemoteAddressables::LoadContentCatalogAsync(location, nullptr));
    std::set<std::string> keys;
    auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (!json.is_discarded())
        KeysOf(json, keys);
    UseKeys(keys);
    manager.Reset();
}

void Pack(const std::string& bytes)
{
    const auto& folder = Folder();
    auto& manager = ResourceManager::Instance();
    manager.Reset();
    manager.SetPackCacheFolder(folder.Path() / "content" / "packs");
    nlohmann::json catalog = {
        {"packs", {{{"name", "digsite.pack"}, {"id", "https://content.invalid/digsite.pack"},
                    {"hash", engine::Sha256Hex(bytes)}, {"size", bytes.size()}}}},
        {"assets", {{{"address", "Digsite"}, {"type", "DigsiteData"}, {"pack", "digsite.pack"}}}}};
    manager.ResourceLocators().push_back(engine::ContentCatalog::Parse(catalog, "packs"));
    WriteFile(folder.Path() / "content" / "packs" / "digsite.pack", bytes);
    std::set<std::string> keys = {"Digsite"};
    auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_object() && json.contains("assets"))
        KeysOf(json["assets"], keys);
    UseKeys(keys);
    manager.Reset();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    StorageAnswers(bytes);
    Catalog(bytes);
    Pack(bytes);
    return 0;
}
