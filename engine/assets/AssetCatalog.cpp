/*
 * Turns the JSON manifest in the assets root into an in-memory list of entries, looks entries up
 * by key, and reads the JSON content of a single entry. The root is worked out afresh on each
 * request, and the catalogue remembers which root it was read from, so a changed root leads to a
 * reload at the next use. Manifest problems are logged and leave an empty or shorter list, while a
 * failed read of one asset's content throws to the caller.
 */
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/JsonText.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace engine
{
namespace
{
// Set by SetRoot for the process (tools and tests point it at other assets); empty follows the running engine's
// assets folder.
std::string& RootStorage()
{
    static std::string root;
    return root;
}

// The engine's catalogue and the folder it was read from.
struct Loaded
{
    std::string from;
    std::unique_ptr<AssetCatalog> catalog;
};

std::string& LoadedFrom() { return Part<Loaded>().from; }

std::unique_ptr<AssetCatalog>& CurrentStorage() { return Part<Loaded>().catalog; }

// Asset files are small; anything beyond this is not one of ours.
constexpr std::uintmax_t MaxAssetFileBytes = 64u * 1024u * 1024u;
} // namespace

bool CatalogEntry::HasLabel(std::string_view label) const
{
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

nlohmann::json CatalogEntry::ReadJson(const std::string& root) const
{
    // A named file wins over inline data; an entry with neither yields a null JSON value.
    if (file.empty())
        return data;
    std::filesystem::path relative(file);
    // Any ".." in the text is refused, even inside a file name such as "a..b.json".
    if (relative.is_absolute() || file.find("..") != std::string::npos)
        throw std::runtime_error("Asset file path leaves the assets folder: " + file);
    std::filesystem::path path = std::filesystem::path(root) / relative;
    std::error_code ec;
    // The error_code overload does not throw, so a missing file ends in the runtime_error below,
    // like the other failures here.
    auto size = std::filesystem::file_size(path, ec);
    if (ec)
        throw std::runtime_error("Asset file not found: " + path.string());
    // The limit is 64 * 1024 * 1024 = 67108864 bytes; a file of exactly that size still passes.
    if (size > MaxAssetFileBytes)
        throw std::runtime_error("Asset file too large: " + path.string());
    // Read whole in one go, then parsed from memory; the size is checked again on what was read.
    auto text = FileSystem::ReadFile(path);
    if (!text)
        throw std::runtime_error("Asset file could not be read: " + path.string());
    if (text->size() > MaxAssetFileBytes) // it grew after its size was checked
        throw std::runtime_error("Asset file too large: " + path.string());
    auto json = ParseJson(*text);
    if (json.is_discarded())
        throw std::runtime_error("Asset file is not valid JSON: " + path.string());
    return json;
}

const std::string& AssetPaths::Root()
{
    // The returned reference points at this per-thread string, which the next call on the same
    // thread may overwrite; copy it to keep a value.
    static thread_local std::string current;
    if (!RootStorage().empty())
        current = RootStorage();
    else if (Engine::TryCurrent() && !Application::assetsPath().empty())
        current = Application::assetsPath().string();
    else
        current = CRETAVALE_ASSETS_DIR;
    return current;
}

void AssetPaths::SetRoot(std::string root)
{
    RootStorage() = std::move(root);
    // Dropping the catalogue forces a fresh read even when the new root equals the old one.
    CurrentStorage().reset();
}

const AssetCatalog& AssetCatalog::Current()
{
    auto& current = CurrentStorage();
    if (!current || LoadedFrom() != AssetPaths::Root())
        Reload();
    return *current;
}

void AssetCatalog::Reload()
{
    auto& current = CurrentStorage();
    // The old catalogue is destroyed before the manifest is read, so entry pointers obtained
    // earlier dangle. A failed read leaves this empty one in place, with its root recorded, so
    // Current() does not retry on every call.
    current = std::make_unique<AssetCatalog>();
    LoadedFrom() = AssetPaths::Root();
    std::filesystem::path path = std::filesystem::path(AssetPaths::Root()) / "catalog.json";
    auto text = FileSystem::ReadFile(path);
    if (!text)
    {
        Log::Error("Asset catalogue not found: " + path.string(), "assets");
        return;
    }
    auto manifest = ParseJson(*text);
    if (manifest.is_discarded())
    {
        Log::Error("Asset catalogue is not valid JSON: " + path.string(), "assets");
        return;
    }
    *current = Parse(manifest);
}

AssetCatalog AssetCatalog::Parse(const nlohmann::json& manifest)
{
    AssetCatalog catalog;
    if (!manifest.is_object() || !manifest.contains("assets") || !manifest["assets"].is_array())
    {
        Log::Error("Asset catalogue has no \"assets\" list", "assets");
        return catalog;
    }
    for (const auto& item : manifest["assets"])
    {
        // The try block sits inside the loop so that a missing address or type, or a field of the
        // wrong type, costs only that entry.
        try
        {
            CatalogEntry entry;
            entry.address = item.at("address").get<std::string>();
            entry.guid = item.value("guid", std::string());
            entry.type = item.at("type").get<std::string>();
            entry.file = item.value("file", std::string());
            entry.labels = item.value("labels", std::vector<std::string>{});
            if (item.contains("data"))
                entry.data = item["data"];
            if (catalog.Find(entry.address))
            {
                Log::Error("Asset catalogue lists the address twice, the first is kept: " + entry.address, "assets");
                continue;
            }
            catalog.entries_.push_back(std::move(entry));
        }
        catch (const nlohmann::json::exception& error)
        {
            Log::Error(std::string("Asset catalogue entry skipped: ") + error.what(), "assets");
        }
    }
    return catalog;
}

const CatalogEntry* AssetCatalog::Find(std::string_view key) const
{
    // Addresses are searched through the whole list before any guid is tried. The pointer returned
    // is into entries_ and lasts only as long as this catalogue's list.
    for (const auto& entry : entries_)
    {
        if (entry.address == key)
            return &entry;
    }
    for (const auto& entry : entries_)
    {
        if (!entry.guid.empty() && entry.guid == key)
            return &entry;
    }
    return nullptr;
}

std::vector<const CatalogEntry*> AssetCatalog::Resolve(std::string_view key) const
{
    std::vector<const CatalogEntry*> found;
    for (const auto& entry : entries_)
    {
        // One combined test adds an entry at most once, even if the key is both its address and
        // its label. With "a1" as one entry's address and a later entry's guid, both are returned,
        // whereas Find gives only the first. The empty-guid check keeps an empty key from matching
        // entries that have no guid.
        if (entry.address == key || (!entry.guid.empty() && entry.guid == key) || entry.HasLabel(key))
            found.push_back(&entry);
    }
    return found;
}

} // namespace engine
