#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// One addressable asset as the manifest describes it.
struct CatalogEntry
{
    std::string address;
    std::string guid;       // optional stable id that asset references may use instead of the address
    std::string type;       // the asset class's simple name
    std::string file;       // relative to the assets folder; empty when the data is inline
    std::vector<std::string> labels;
    nlohmann::json data;    // inline data, for small assets and test catalogues

    bool HasLabel(std::string_view label) const;
    // The asset's JSON content (inline data or the file); throws std::runtime_error with a clear message.
    nlohmann::json ReadJson(const std::string& root) const;
};

// Where the shipped data lives: the folder SetRoot names, else the running engine's assets folder, else
// assets/ beside the sources.
class AssetPaths
{
public:
    static const std::string& Root();
    // An empty root follows the engine again. The catalogue is read again from the new folder.
    static void SetRoot(std::string root);
};

// The manifest "catalog.json": {"assets": [{"address", "guid", "type", "file", "labels", "data"}]}.
class AssetCatalog
{
public:
    // Loaded on first use; a missing or malformed manifest logs an error and reads as empty.
    static const AssetCatalog& Current();
    static void Reload();

    static AssetCatalog Parse(const nlohmann::json& manifest);

    const std::vector<CatalogEntry>& Entries() const { return entries_; }
    // By address first, then by guid.
    const CatalogEntry* Find(std::string_view key) const;
    // Entries a key names: its address, its guid, or a label it carries; in manifest order.
    std::vector<const CatalogEntry*> Resolve(std::string_view key) const;

private:
    std::vector<CatalogEntry> entries_;
};

} // namespace engine
