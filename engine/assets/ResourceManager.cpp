/*
 * Turns resource locations into loaded packs, texts and catalogs, and builds catalogue lookup and
 * downloads on top. ProvideResource makes one shared operation, hands it to the newest provider
 * that accepts the location, and returns a handle that may already be finished; Release ends it
 * for every copy of that handle. Packs are checked against the hash and size in their catalog
 * entry, both when read from the disk cache and after a download. RemoteAddressables needs a
 * catalog loaded first: that registers the locator through which keys lead to packs.
 */
#include "engine/assets/ResourceManager.h"

#include "engine/assets/Sha256.h"
#include "engine/core/Application.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <map>
#include <optional>

namespace engine
{
namespace detail
{
// The state behind every copy of a ResourceHandle. The provider fills it through ProvideHandle,
// and the manager marks it released and drops its result.
struct ResourceOperation
{
    ResourceLocationPtr location;
    // Not owned: a provider holds its running requests, and one taken out of the manager frees them.
    std::weak_ptr<IResourceProvider> provider;
    bool done = false;
    bool succeeded = false;
    bool released = false;
    std::string error;
    std::shared_ptr<void> result;
    std::function<float()> progress;
    std::function<DownloadStatus()> downloadStatus;
    std::vector<std::function<void()>> completed;
    CompletionSource<void> completion;

    // Only the first call counts; a later one returns without touching the outcome.
    // ProvideResource relies on this when a provider completes its request and then throws.
    void Complete(std::shared_ptr<void> value, bool ok, std::string message)
    {
        if (done)
            return;
        // The outcome is stored before any handler runs, because handlers read it through their
        // handle, and a handler that subscribes again must find the operation done and be run at
        // once.
        done = true;
        succeeded = ok;
        error = std::move(message);
        result = std::move(value);
        // The list is moved out first because a handler may release its own handle, and Release
        // clears `completed`, which would otherwise happen in the middle of this loop.
        auto handlers = std::move(completed);
        completed.clear();
        for (auto& handler : handlers)
        {
            // One handler's exception is logged here so that the remaining handlers and the tasks
            // waiting on `completion` still get their turn.
            try
            {
                handler();
            }
            catch (const std::exception& e)
            {
                Log::Exception(std::string("Resource completion handler failed: ") + e.what(), "assets");
            }
        }
        completion.TrySetResult();
    }
};
} // namespace detail

namespace
{
constexpr const char* Channel = "assets";
constexpr size_t MaxCatalogBytes = 8u * 1024u * 1024u;
constexpr size_t MaxPackBytes = 256u * 1024u * 1024u;

bool IsHttp(std::string_view id)
{
    return id.starts_with("http://") || id.starts_with("https://");
}

// The size is checked before anything is read, so an oversized file is never brought into memory.
// To the callers a missing file and one over the limit look the same: none.
std::optional<std::string> ReadFile(const std::filesystem::path& path, size_t limit)
{
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error || size > limit)
        return std::nullopt;
    return FileSystem::ReadFile(path);
}

// Written next to its place and renamed over it, so a reader never sees half a file.
bool WriteWhole(const std::filesystem::path& path, std::string_view bytes, std::string& why)
{
    std::error_code error;
    // A failure here is not examined; it shows up just below, when the partial file cannot be
    // opened and the stream goes bad.
    std::filesystem::create_directories(path.parent_path(), error);
    auto partial = path;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may reach the disk only now, so the stream is tested after the flush. The
        // enclosing block then closes the file before the rename, which Windows can refuse for a
        // file still open.
        out.flush();
        if (!out)
        {
            why = "could not write " + partial.string() + " (is the disk full?)";
            out.close();
            std::filesystem::remove(partial, error);
            return false;
        }
    }
    std::filesystem::rename(partial, path, error);
    if (error)
    {
        // The message is built before the partial file is removed, since that call overwrites
        // `error`.
        why = "could not move " + partial.string() + " into place: " + error.message();
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

std::string ExpectedHash(const ResourceLocation& pack)
{
    return pack.data.is_object() ? pack.data.value("hash", std::string()) : std::string();
}

// Gives -1 for a size that is not known. Users of this value treat every negative number that way:
// no length check, nothing added to a download size.
int64_t ExpectedSize(const ResourceLocation& pack)
{
    if (!pack.data.is_object() || !pack.data.contains("size") || !pack.data["size"].is_number_integer())
        return -1;
    return pack.data["size"].get<int64_t>();
}

// The pack's bytes match its catalog entry.
bool Matches(const ResourceLocation& pack, std::string_view bytes)
{
    // The length goes first because it is cheap; hashing walks all the bytes. An entry without a
    // hash never matches, so such a pack is neither taken from the cache nor accepted from the
    // network. The hashes are compared as text, letter case included.
    auto size = ExpectedSize(pack);
    if (size >= 0 && static_cast<int64_t>(bytes.size()) != size)
        return false;
    auto hash = ExpectedHash(pack);
    return !hash.empty() && Sha256Hex(bytes) == hash;
}

std::shared_ptr<AssetBundle> ParsePack(const ResourceLocation& pack, const std::string& bytes)
{
    // With exceptions turned off, broken text gives a discarded value, which is not an object and
    // so ends in the null return along with a wrong shape.
    auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (!json.is_object() || !json.contains("assets") || !json["assets"].is_object())
        return nullptr;
    auto bundle = std::make_shared<AssetBundle>();
    bundle->name = pack.primaryKey;
    bundle->assets = std::move(json["assets"]);
    return bundle;
}

// The arguments are taken by value because they live in the coroutine's frame, beyond the caller's
// expression. The timeout is two minutes for the request.
Task<HttpResponse> Fetch(std::shared_ptr<IHttpClient> http, std::string url, size_t limit)
{
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutMs = 120000;
    request.maxBodyBytes = limit;
    co_return co_await http->Send(std::move(request));
}

// Loads a pack from the disk cache when the stored bytes still match the catalog entry, and
// otherwise downloads, checks and stores it. The cache file is named after the primary key alone,
// so a catalog that gives a known name a new hash makes the old file fail its check and be
// replaced.
class AssetBundleProvider final : public IResourceProvider
{
public:
    std::string ProviderId() const override { return ProviderIds::AssetBundle; }

    void Provide(ProvideHandle handle) override
    {
        const auto& pack = handle.Location();
        auto& manager = handle.Manager();
        auto path = manager.CachedPackPath(pack);
        if (!path)
            return handle.Complete(nullptr, false,
                                   "Pack name \"" + pack.primaryKey + "\" is not a plain file name; it is not loaded");
        // A cached file over MaxPackBytes reads as absent: it is not removed here, but a
        // successful download is renamed over it.
        if (auto cached = ReadFile(*path, MaxPackBytes))
        {
            if (Matches(pack, *cached))
            {
                if (auto bundle = ParsePack(pack, *cached))
                    return handle.Complete(bundle, true, {});
            }
            // Reached by bytes that fail the check and also by matching bytes that ParsePack
            // cannot use. Either way the file goes and the download below takes its place.
            Log::Error("Cached pack " + path->string() + " does not match its catalog entry; it is removed", Channel);
            std::error_code error;
            std::filesystem::remove(*path, error);
        }
        // The transform runs only once the cache has failed to serve, so a cached pack needs
        // neither a web address nor a network client.
        std::string id = manager.TransformInternalId(pack);
        if (!IsHttp(id))
            return handle.Complete(nullptr, false, "Unable to load asset bundle from " + id + ": not a web address");
        if (!manager.Http())
            return handle.Complete(nullptr, false, "Unable to load asset bundle from " + id + ": no network client");
        int64_t size = ExpectedSize(pack);
        // Shared between the two callbacks and the running download, so each may outlive the
        // others. The byte count is not updated during the transfer: progress reads 0 until the
        // pack is stored, then 1.
        auto status = std::make_shared<DownloadStatus>(DownloadStatus{std::max<int64_t>(size, 0), 0, false});
        handle.SetDownloadStatusCallback([status] { return *status; });
        handle.SetProgressCallback([status] { return status->isDone ? 1.0f : 0.0f; });
        // Room for the server's error text; a pack longer than its catalog entry fails its check.
        size_t limit = size >= 0 ? std::max<size_t>(static_cast<size_t>(size) + 1, 64 * 1024) : MaxPackBytes;
        // The limit for a catalog size of 1000 is 65536 bytes, for 5000000 it is 5000001, and with
        // no known size it is MaxPackBytes. The call returns while the transfer goes on; its
        // outcome arrives through `handle`.
        Download(handle, id, *path, limit, status).Forget();
    }

private:
    // Static, with everything passed by value, so the coroutine uses nothing of the provider
    // object or of the finished Provide call.
    static Task<void> Download(ProvideHandle handle, std::string url, std::filesystem::path path, size_t limit,
                               std::shared_ptr<DownloadStatus> status)
    {
        auto response = co_await Fetch(handle.Manager().Http(), url, limit);
        const auto& pack = handle.Location();
        if (response.status != 200)
        {
            std::string why = response.HasAnswer() ? "HTTP " + std::to_string(response.status) : response.error;
            co_return handle.Complete(nullptr, false, "Unable to load asset bundle from " + url + ": " + why);
        }
        // Checked before the body is parsed or written, so bytes that differ from the catalog
        // entry never get into the cache folder.
        if (!Matches(pack, response.body))
        {
            std::string message = "Unable to load asset bundle from " + url + ": pack \"" + pack.primaryKey + "\" has " +
                                  std::to_string(response.body.size()) + " bytes with hash " +
                                  Sha256Hex(response.body) + ", its catalog names " +
                                  std::to_string(ExpectedSize(pack)) + " bytes with hash " + ExpectedHash(pack) +
                                  "; it is dropped";
            Log::Error(message, Channel);
            co_return handle.Complete(nullptr, false, message);
        }
        auto bundle = ParsePack(pack, response.body);
        if (!bundle)
            co_return handle.Complete(nullptr, false, "Pack \"" + pack.primaryKey + "\" is not a content pack");
        std::string why;
        // Storing is part of the load: a pack that arrived intact but could not be written is
        // reported as failed. Success therefore means that the file was put in the cache.
        if (!WriteWhole(path, response.body, why))
        {
            Log::Error("Pack \"" + pack.primaryKey + "\" was not stored: " + why, Channel);
            co_return handle.Complete(nullptr, false, "Pack \"" + pack.primaryKey + "\" was not stored: " + why);
        }
        // Set before Complete, because completion handlers may ask for the status at once. With no
        // known size both counts stay 0 and only `isDone` changes.
        status->downloadedBytes = status->totalBytes;
        status->isDone = true;
        handle.Complete(bundle, true, {});
    }
};

} // namespace

// Serves both text and catalog requests, from the web or from a file. The result is a
// ContentCatalogData when `asCatalog` is set and a std::string otherwise; it travels as a
// shared_ptr<void>, so the reader must ask ResultAs for the matching type.
Task<void> ProvideTextResource(ProvideHandle handle, std::string id, bool asCatalog)
{
    std::optional<std::string> text;
    std::string why;
    if (IsHttp(id))
    {
        if (!handle.Manager().Http())
            why = "no network client";
        else
        {
            auto response = co_await Fetch(handle.Manager().Http(), id, MaxCatalogBytes);
            if (response.status == 200)
                text = std::move(response.body);
            else
                why = response.HasAnswer() ? "HTTP " + std::to_string(response.status) : response.error;
        }
    }
    else
    {
        // An empty file is a success with empty text. A file over MaxCatalogBytes takes the
        // failure path below, like a missing one.
        text = ReadFile(id, MaxCatalogBytes);
        if (!text)
            why = "no such file";
    }
    if (!text)
        co_return handle.Complete(nullptr, false, "Unable to load " + id + ": " + why);
    if (!asCatalog)
        co_return handle.Complete(std::make_shared<std::string>(std::move(*text)), true, {});
    auto json = nlohmann::json::parse(*text, nullptr, false);
    // Only the JSON syntax is judged here; the shape of the catalog is left to
    // ContentCatalog::Parse.
    if (json.is_discarded())
        co_return handle.Complete(nullptr, false, "Content catalog at " + id + " is not valid JSON");
    handle.Complete(std::make_shared<ContentCatalogData>(ContentCatalogData{std::move(json)}), true, {});
}

namespace
{

class JsonCatalogProvider final : public IResourceProvider
{
public:
    std::string ProviderId() const override { return ProviderIds::JsonCatalog; }
    void Provide(ProvideHandle handle) override
    {
        ProvideTextResource(handle, handle.Manager().TransformInternalId(handle.Location()), true).Forget();
    }
};

class TextDataProvider final : public IResourceProvider
{
public:
    std::string ProviderId() const override { return ProviderIds::Text; }
    void Provide(ProvideHandle handle) override
    {
        ProvideTextResource(handle, handle.Manager().TransformInternalId(handle.Location()), false).Forget();
    }
};

// Makes a file stem by replacing everything but letters, digits, '-' and '_': "shop/main.v2"
// becomes "shop_main_v2". Dots go too, so the extension the caller appends is the only one. The
// cast is needed because std::isalnum is undefined for negative char values.
std::string SafeFileStem(std::string_view id)
{
    std::string stem;
    for (char c : id)
        stem += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return stem.empty() ? "catalog" : stem;
}
} // namespace

// The default for providers with nothing of their own to undo; the manager drops the operation's
// reference to the result itself.
void IResourceProvider::Release(const ResourceLocation&, const std::shared_ptr<void>&) {}

// Turns false for all copies once one of them is released, while IsDone, Succeeded and Error go on
// reporting the outcome.
bool ResourceHandle::IsValid() const
{
    return op_ && !op_->released;
}
bool ResourceHandle::IsDone() const
{
    return op_ && op_->done;
}
bool ResourceHandle::Succeeded() const
{
    return op_ && op_->done && op_->succeeded;
}
const std::string& ResourceHandle::Error() const
{
    static const std::string none;
    return op_ ? op_->error : none;
}
std::shared_ptr<void> ResourceHandle::Result() const
{
    return op_ ? op_->result : nullptr;
}
float ResourceHandle::PercentComplete() const
{
    if (!op_)
        return 0;
    // A failed request has brought nothing that stays.
    if (op_->done)
        return op_->succeeded ? 1.0f : 0.0f;
    // A provider that sets no progress callback reads as 0 until it is done. Values outside 0 to 1
    // are clamped.
    return op_->progress ? std::clamp(op_->progress(), 0.0f, 1.0f) : 0.0f;
}
DownloadStatus ResourceHandle::GetDownloadStatus() const
{
    if (!op_ || !op_->downloadStatus)
        return DownloadStatus{0, 0, op_ && op_->done};
    return op_->downloadStatus();
}
const ResourceLocationPtr& ResourceHandle::Location() const
{
    static const ResourceLocationPtr none;
    return op_ ? op_->location : none;
}
// Runs the handler before returning if the operation is already done, otherwise from within
// Complete. A released operation drops its handlers without calling them, so code that must run in
// every case cannot depend on this.
void ResourceHandle::OnCompleted(std::function<void(const ResourceHandle&)> handler) const
{
    if (!op_ || op_->released)
        return;
    if (op_->done)
    {
        handler(*this);
        return;
    }
    // Held weakly because the handler is stored in the operation itself; a strong pointer would
    // make the operation keep itself alive.
    std::weak_ptr<detail::ResourceOperation> weak = op_;
    op_->completed.push_back(
        [weak, handler = std::move(handler)]
        {
            if (auto op = weak.lock(); op && !op->released)
                handler(ResourceHandle(op));
        });
}
// Finishes on failure as well, without throwing, and at once for an empty handle. Whoever awaits
// it must then look at Succeeded before using the result.
Task<void> ResourceHandle::Task() const
{
    if (!op_)
        return CompletedTask();
    return op_->completion.GetTask();
}

void ProvideHandle::Complete(std::shared_ptr<void> result, bool succeeded, std::string error) const
{
    handle_.Operation()->Complete(std::move(result), succeeded, std::move(error));
}
void ProvideHandle::SetProgressCallback(std::function<float()> progress) const
{
    handle_.Operation()->progress = std::move(progress);
}
void ProvideHandle::SetDownloadStatusCallback(std::function<DownloadStatus()> status) const
{
    handle_.Operation()->downloadStatus = std::move(status);
}

// Keeps a pack name from leaving the cache folder when it is appended to a path: "ui-1.pack"
// passes, while "../x" and "a/b" fail on the slash, and "." and ".." are refused by name. Both
// Parse and CachedPackPath depend on it, the latter for locations that did not come from a
// catalog.
bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > 200)
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c)
                       { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; });
}

namespace
{
// A catalog entry's member: its text, the fallback when it is absent, none when it holds something else.
std::optional<std::string> TextMember(const nlohmann::json& item, const char* name, std::string_view fallback)
{
    auto it = item.find(name);
    if (it == item.end())
        return std::string(fallback);
    if (!it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// A pack's size: a whole number of bytes, -1 (not known) when absent; none when it is anything else.
std::optional<int64_t> SizeMember(const nlohmann::json& item)
{
    auto it = item.find("size");
    if (it == item.end())
        return int64_t{-1};
    // Tested first because nlohmann's is_number_integer is also true for unsigned values, and
    // reading those as int64_t could wrap: 9223372036854775808 gives none here instead of a
    // negative size.
    if (it->is_number_unsigned())
    {
        if (it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return static_cast<int64_t>(it->get<uint64_t>());
    }
    if (it->is_number_integer())
        return it->get<int64_t>();
    return std::nullopt;
}

// An asset's labels: a list of texts, empty when absent; none when it is anything else.
std::optional<std::vector<std::string>> LabelsMember(const nlohmann::json& item)
{
    auto it = item.find("labels");
    if (it == item.end())
        return std::vector<std::string>{};
    if (!it->is_array())
        return std::nullopt;
    std::vector<std::string> labels;
    for (const auto& label : *it)
    {
        // One label of another kind rejects the whole list, and with it the asset.
        if (!label.is_string())
            return std::nullopt;
        labels.push_back(label.get<std::string>());
    }
    return labels;
}
} // namespace

// Never returns null: a document that is not an object gives an empty catalog, and an entry that
// cannot be used is left out while the rest are kept. Packs are read before assets because each
// asset's location points at its pack's location.
std::shared_ptr<ContentCatalog> ContentCatalog::Parse(const nlohmann::json& json, std::string locatorId)
{
    auto catalog = std::make_shared<ContentCatalog>();
    catalog->locatorId_ = std::move(locatorId);
    if (!json.is_object())
    {
        Log::Error("Content catalog " + catalog->locatorId_ + " is not an object", Channel);
        return catalog;
    }
    std::map<std::string, ResourceLocationPtr> packs;
    for (const auto& item : json.value("packs", nlohmann::json::array()))
    {
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string() || !item.contains("id") ||
            !item["id"].is_string())
        {
            Log::Error("Content catalog " + catalog->locatorId_ + ": a pack without name or id is skipped", Channel);
            continue;
        }
        auto name = item["name"].get<std::string>();
        if (!IsPlainFileName(name))
        {
            Log::Error("Content catalog " + catalog->locatorId_ + ": pack name \"" + name +
                           "\" is not a plain file name; it is skipped",
                       Channel);
            continue;
        }
        auto provider = TextMember(item, "provider", ProviderIds::AssetBundle);
        auto hash = TextMember(item, "hash", "");
        auto size = SizeMember(item);
        if (!provider || !hash || !size)
        {
            Log::Error("Content catalog " + catalog->locatorId_ + ": pack \"" + name +
                           "\" has a provider, hash or size of the wrong kind; it is skipped",
                       Channel);
            continue;
        }
        auto pack = std::make_shared<ResourceLocation>();
        pack->primaryKey = name;
        pack->internalId = item["id"].get<std::string>();
        pack->providerId = std::move(*provider);
        pack->resourceType = ResourceTypes::AssetBundle;
        // Built afresh from the checked members, so ExpectedHash and ExpectedSize find a text and
        // a whole number and need not handle other kinds.
        pack->data = nlohmann::json{{"hash", std::move(*hash)}, {"size", *size}};
        // When a name occurs twice, the later pack takes the place in the map. Assets are resolved
        // only after this loop, so all of them get the later one, while `packs_` keeps both.
        packs[name] = pack;
        catalog->packs_.push_back(pack);
    }
    for (const auto& item : json.value("assets", nlohmann::json::array()))
    {
        if (!item.is_object() || !item.contains("address") || !item["address"].is_string())
            continue;
        Entry entry;
        entry.address = item["address"].get<std::string>();
        auto type = TextMember(item, "type", "");
        auto packName = TextMember(item, "pack", "");
        auto labels = LabelsMember(item);
        if (!type || !packName || !labels)
        {
            Log::Error("Content catalog " + catalog->locatorId_ + ": asset " + entry.address +
                           " has a type, pack or labels of the wrong kind; it is skipped",
                       Channel);
            continue;
        }
        entry.type = std::move(*type);
        entry.labels = std::move(*labels);
        auto pack = packs.find(*packName);
        if (pack == packs.end())
        {
            Log::Error("Content catalog " + catalog->locatorId_ + ": asset " + entry.address +
                           " names no known pack; it is skipped",
                       Channel);
            continue;
        }
        auto location = std::make_shared<ResourceLocation>();
        location->primaryKey = entry.address;
        location->internalId = entry.address;
        location->resourceType = entry.type;
        // The pack is the asset's one dependency. LoadAssetDataAsync loads that first dependency
        // and picks the asset out of it by address.
        location->dependencies.push_back(pack->second);
        entry.location = location;
        catalog->entries_.push_back(std::move(entry));
    }
    return catalog;
}

// A key may be an address or a label, so one key can give many locations. They are appended to
// what `locations` already holds, and an entry matching in both ways is added once.
bool ContentCatalog::Locate(std::string_view key, std::vector<ResourceLocationPtr>& locations) const
{
    bool found = false;
    for (const auto& entry : entries_)
    {
        if (entry.address == key || std::find(entry.labels.begin(), entry.labels.end(), key) != entry.labels.end())
        {
            locations.push_back(entry.location);
            found = true;
        }
    }
    return found;
}

ResourceManager& ResourceManager::Instance()
{
    static ResourceManager manager;
    return manager;
}

ResourceManager::ResourceManager()
{
    Reset();
}

// Returns to the three standard providers and forgets locators, transform, network client and
// cache folder, so these must be set again afterwards. Operations refer to their provider weakly:
// one whose provider is destroyed here can still be released, just without the provider's Release
// call.
void ResourceManager::Reset()
{
    providers_ = {std::make_shared<AssetBundleProvider>(), std::make_shared<JsonCatalogProvider>(),
                  std::make_shared<TextDataProvider>()};
    locators_.clear();
    InternalIdTransformFunc = nullptr;
    http_.reset();
    packCache_.clear();
}

// The transform changes only where the bytes are fetched from. A pack's cache name and its check
// still use the location's primary key and data.
std::string ResourceManager::TransformInternalId(const ResourceLocation& location) const
{
    return InternalIdTransformFunc ? InternalIdTransformFunc(location) : location.internalId;
}

// Reports failure through the handle: a null location, an unknown provider and a std::exception
// thrown by Provide all give a finished, failed operation. Each call starts a request of its own,
// even for a location already being loaded.
ResourceHandle ResourceManager::ProvideResource(ResourceLocationPtr location)
{
    auto op = std::make_shared<detail::ResourceOperation>();
    op->location = location;
    ResourceHandle handle(op);
    if (!location)
    {
        op->Complete(nullptr, false, "No location to provide");
        return handle;
    }
    // The newest provider wins, so that one registered later takes the place of a standard one with its id.
    auto provider = std::find_if(providers_.rbegin(), providers_.rend(),
                                 [&](const auto& candidate) { return candidate->CanProvide(*location); });
    if (provider == providers_.rend())
    {
        std::string message = "No provider " + location->providerId + " for " + location->internalId;
        Log::Error(message, Channel);
        op->Complete(nullptr, false, message);
        return handle;
    }
    // Set before Provide is called, since the request may complete during that call and a handler
    // may release it right away.
    op->provider = *provider;
    try
    {
        (*provider)->Provide(ProvideHandle(handle, this));
    }
    catch (const std::exception& error)
    {
        op->Complete(nullptr, false, std::string("Provider failed: ") + error.what());
    }
    return handle;
}

// Works once per operation; a second call, through any copy, does nothing.
void ResourceManager::Release(const ResourceHandle& handle)
{
    auto op = handle.Operation();
    if (!op || op->released)
        return;
    // Marked first, so that a repeated Release from inside the provider returns at once. The
    // provider sees the result before it is dropped; for a request still running that result is
    // null.
    op->released = true;
    op->completed.clear();
    if (auto provider = op->provider.lock(); provider && op->location)
        provider->Release(*op->location, op->result);
    op->result.reset();
}

// A folder set explicitly wins, then the application's data folder, then the system's temporary
// folder. Catalog copies go in the parent of this folder, beside the packs.
std::filesystem::path ResourceManager::PackCacheFolder() const
{
    if (!packCache_.empty())
        return packCache_;
    auto data = Application::persistentDataPath();
    return (data.empty() ? std::filesystem::temp_directory_path() : data) / "content" / "packs";
}

std::optional<std::filesystem::path> ResourceManager::CachedPackPath(const ResourceLocation& pack) const
{
    if (!IsPlainFileName(pack.primaryKey))
        return std::nullopt;
    return PackCacheFolder() / pack.primaryKey;
}

bool ResourceManager::IsPackCached(const ResourceLocation& pack) const
{
    auto path = CachedPackPath(pack);
    if (!path)
        return false;
    // Reads and hashes the stored file on every call, so the cost grows with the pack's size.
    auto bytes = ReadFile(*path, MaxPackBytes);
    return bytes && Matches(pack, *bytes);
}

// Collects the packs behind a key across all locators, each name once. If two catalogs list a pack
// of the same name, the locator registered first decides; both would use the same cache file.
std::vector<ResourceLocationPtr> ResourceManager::PacksOf(std::string_view key) const
{
    std::vector<ResourceLocationPtr> packs;
    for (const auto& locator : locators_)
    {
        std::vector<ResourceLocationPtr> found;
        if (!locator->Locate(key, found))
            continue;
        for (const auto& location : found)
        {
            for (const auto& dependency : location->dependencies)
            {
                bool seen = std::any_of(packs.begin(), packs.end(), [&](const ResourceLocationPtr& known)
                                        { return known->primaryKey == dependency->primaryKey; });
                if (!seen)
                    packs.push_back(dependency);
            }
        }
    }
    return packs;
}

// Sums the packs that are not in the cache. With packs of 500 bytes (cached), 300 bytes and
// unknown size, the answer is 300.
int64_t ResourceManager::GetDownloadSize(std::string_view key) const
{
    int64_t total = 0;
    for (const auto& pack : PacksOf(key))
    {
        if (!IsPackCached(*pack))
            total += std::max<int64_t>(ExpectedSize(*pack), 0);
    }
    return total;
}

// The packs' requests are held weakly: each request's completion handler holds the state, so a request that can
// no longer finish frees the state with it instead of the two holding each other.
struct DownloadHandle::State
{
    std::vector<WeakResourceHandle> packs;
    // `packs`, `sizes` and `finished` share one index, in the order PacksOf gave.
    std::vector<int64_t> sizes;
    // Per pack: -1 while it runs, then 1 (arrived) or 0 (failed).
    std::vector<float> finished;
    size_t remaining = 0;
    bool done = false;
    std::string error;
    std::vector<std::function<void(const DownloadHandle&)>> completed;
};

bool DownloadHandle::IsDone() const
{
    return state_ && state_->done;
}

const std::string& DownloadHandle::Error() const
{
    static const std::string none;
    return state_ ? state_->error : none;
}

// Weighs each pack by its size, an unknown or zero size counting as 1. With 300 bytes arrived and
// a 100-byte pack half way, it gives (300 + 50) / 400 = 0.875. A download that had no packs to
// fetch is done without error and reads 1.
float DownloadHandle::PercentComplete() const
{
    if (!state_)
        return 0;
    if (state_->done && state_->error.empty())
        return 1;
    double total = 0, done = 0;
    for (size_t i = 0; i < state_->packs.size(); ++i)
    {
        double weight = static_cast<double>(std::max<int64_t>(state_->sizes[i], 1));
        total += weight;
        float fraction = state_->finished[i];
        if (fraction < 0)
            fraction = state_->packs[i].Lock().PercentComplete();
        done += weight * fraction;
    }
    // Whole only when every pack has arrived: a request still under way, or one that failed, never reads as
    // finished (a failed pack counts nothing).
    return total > 0 ? std::min(static_cast<float>(done / total), 0.999f) : 0.0f;
}

void DownloadHandle::OnCompleted(std::function<void(const DownloadHandle&)> handler) const
{
    if (!state_)
        return;
    if (state_->done)
        handler(*this);
    else
        state_->completed.push_back(std::move(handler));
}

// Asks for the remote hash first, if a location for it is given, and uses the stored catalog when
// the hash equals the stored one. Otherwise it fetches the catalog and stores it, and if that
// fails falls back on the stored copy, whatever its hash. It throws only when none of these gives
// valid JSON. `catalog` must not be null, `hash` may be.
Task<std::shared_ptr<IResourceLocator>> RemoteAddressables::LoadContentCatalogAsync(ResourceLocationPtr catalog,
                                                                                    ResourceLocationPtr hash)
{
    auto& manager = ResourceManager::Instance();
    auto folder = manager.PackCacheFolder().parent_path();
    auto stem = SafeFileStem(catalog->primaryKey.empty() ? catalog->internalId : catalog->primaryKey);
    auto cachedCatalog = folder / (stem + ".json");
    auto cachedHash = folder / (stem + ".hash");

    std::optional<std::string> remoteHash;
    if (hash)
    {
        auto handle = manager.ProvideResource(hash);
        co_await handle.Task();
        // Copied out before Release, which drops the result. A failed hash request is no error:
        // the catalog is then simply fetched.
        if (handle.Succeeded())
            remoteHash = *handle.ResultAs<std::string>();
        manager.Release(handle);
    }
    std::optional<nlohmann::json> json;
    auto localHash = ReadFile(cachedHash, 1024);
    // The hash file is kept exactly as received, so the texts are compared as they are, line ends
    // included. If the stored catalog is missing or broken, `json` stays empty and the fetch below
    // runs.
    if (remoteHash && localHash && *remoteHash == *localHash)
    {
        if (auto text = ReadFile(cachedCatalog, MaxCatalogBytes))
        {
            auto parsed = nlohmann::json::parse(*text, nullptr, false);
            if (!parsed.is_discarded())
                json = std::move(parsed);
        }
    }
    if (!json)
    {
        auto handle = manager.ProvideResource(catalog);
        co_await handle.Task();
        if (handle.Succeeded())
        {
            json = handle.ResultAs<ContentCatalogData>()->json;
            std::string why;
            // The order matters: the hash is written only after its catalog was stored. The other
            // way round, a failed catalog write would leave a new hash beside an old catalog, and
            // the next run would take that for current. A failed write costs only the cached copy,
            // not this load.
            if (!WriteWhole(cachedCatalog, json->dump(), why) ||
                (remoteHash && !WriteWhole(cachedHash, *remoteHash, why)))
                Log::Warning("The content catalog was not cached: " + why, Channel);
        }
        else if (auto text = ReadFile(cachedCatalog, MaxCatalogBytes))
        {
            Log::Warning("The content catalog could not be fetched (" + handle.Error() +
                             "); the copy of an earlier run is used",
                         Channel);
            auto parsed = nlohmann::json::parse(*text, nullptr, false);
            if (!parsed.is_discarded())
                json = std::move(parsed);
        }
        std::string error = handle.Error();
        manager.Release(handle);
        if (!json)
            throw std::runtime_error("The content catalog could not be loaded: " + error);
    }
    auto locator = ContentCatalog::Parse(*json, catalog->primaryKey);
    auto& locators = manager.ResourceLocators();
    // A catalog loaded again replaces its predecessor. Left in place, the old one would come first
    // in every search and go on supplying outdated packs.
    std::erase_if(locators, [&](const auto& known) { return known->LocatorId() == locator->LocatorId(); });
    locators.push_back(locator);
    co_return locator;
}

// Nothing is awaited here: the cached packs are read and hashed within the coroutine's own run.
Task<int64_t> RemoteAddressables::GetDownloadSizeAsync(std::string key)
{
    co_return ResourceManager::Instance().GetDownloadSize(key);
}

// Starts a request for every pack of the key without waiting for one before the next, and gathers
// them in one handle. With `autoReleaseHandle` each parsed bundle is let go as soon as its request
// ends; the stored file is what remains.
DownloadHandle RemoteAddressables::DownloadDependenciesAsync(std::string key, bool autoReleaseHandle)
{
    auto& manager = ResourceManager::Instance();
    auto state = std::make_shared<DownloadHandle::State>();
    auto packs = manager.PacksOf(key);
    state->remaining = packs.size();
    auto finishOne = [state, autoReleaseHandle](size_t index, const ResourceHandle& handle)
    {
        // The outcome is copied into the state because the request is held weakly and may be gone
        // when PercentComplete asks. The first error is the one kept; the other packs carry on
        // regardless.
        state->finished[index] = handle.Succeeded() ? 1.0f : 0.0f;
        if (!handle.Succeeded() && state->error.empty())
            state->error = handle.Error();
        if (autoReleaseHandle)
            ResourceManager::Instance().Release(handle);
        if (--state->remaining > 0)
            return;
        // Only the last request to end gets here. `done` is set before the handlers run, so they
        // see the finished state.
        state->done = true;
        auto handlers = std::move(state->completed);
        state->completed.clear();
        for (auto& handler : handlers)
            handler(DownloadHandle(state));
    };
    // A key no locator knows also ends here, as a finished download without error;
    // LoadAssetDataAsync throws for such a key.
    if (packs.empty())
    {
        state->done = true;
        return DownloadHandle(state);
    }
    // Strong handles for the time until the handlers are attached, since the state keeps only weak
    // ones and a request that finished within its call could otherwise vanish.
    std::vector<ResourceHandle> started;
    for (const auto& pack : packs)
    {
        state->sizes.push_back(ExpectedSize(*pack));
        state->finished.push_back(-1.0f);
        started.push_back(manager.ProvideResource(pack));
        state->packs.emplace_back(started.back());
    }
    // Subscribed after every request started, so that one finishing within its call counts once.
    for (size_t i = 0; i < started.size(); ++i)
        started[i].OnCompleted([finishOne, i](const ResourceHandle& handle) { finishOne(i, handle); });
    return DownloadHandle(state);
}

// Takes an exact address: Locate also finds labels, but the comparison with the primary key leaves
// those out. The first matching location decides, and if its pack fails this throws without trying
// another catalog.
Task<nlohmann::json> RemoteAddressables::LoadAssetDataAsync(std::string address)
{
    auto& manager = ResourceManager::Instance();
    for (const auto& locator : manager.ResourceLocators())
    {
        std::vector<ResourceLocationPtr> found;
        if (!locator->Locate(address, found))
            continue;
        for (const auto& location : found)
        {
            if (location->primaryKey != address || location->dependencies.empty())
                continue;
            auto handle = manager.ProvideResource(location->dependencies.front());
            // The locator list may change while this waits. The loop over it is not resumed
            // afterwards, because every path from here on returns or throws; a `continue` after
            // this point would break that.
            co_await handle.Task();
            if (!handle.Succeeded())
            {
                std::string error = handle.Error();
                manager.Release(handle);
                throw std::runtime_error("Asset " + address + " could not be loaded: " + error);
            }
            auto bundle = handle.ResultAs<AssetBundle>();
            // Copied before Release, which may free the bundle. An asset stored as JSON null
            // counts as absent and leads to the exception below.
            nlohmann::json data = bundle && bundle->assets.contains(address) ? bundle->assets[address] : nlohmann::json();
            manager.Release(handle);
            if (data.is_null())
                throw std::runtime_error("Pack " + location->dependencies.front()->primaryKey + " holds no asset " + address);
            co_return data;
        }
    }
    throw std::runtime_error("InvalidKeyException: No Location found for Key=" + address);
}

} // namespace engine
