// Fuzz target for the asset catalogue: any input as "catalog.json" reads (a manifest that does not read is
// empty), each entry is found by its address, and loading each entry and each of its keys (guid, labels)
// either succeeds or fails its operation; nothing throws out of a load, and every load given back leaves no
// asset counted. The folder holds two asset files an entry may name: one that reads and one that does not.
// The input also goes to the fast JSON reader and to nlohmann's parser: the two trees are the same, down to the
// kind of every number.

#include "FuzzTempFolder.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/JsonText.h"
#include "engine/log/Log.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
// Any entry's data as it is.
struct AnyAsset
{
    nlohmann::json json;
};

const fuzz_support::TempFolder& Folder()
{
    static const fuzz_support::TempFolder folder("fuzz-asset-catalog");
    static const bool written = []
    {
        engine::Log::SetConsoleEnabled(false); // every refused entry is an error line
        std::filesystem::create_directories(folder.Path() / "Configs");
        std::ofstream(folder.Path() / "Configs" / "Good.json") << R"({"value": 1})";
        std::ofstream(folder.Path() / "Configs" / "Broken.json") << R"({"value": )";
        return true;
    }();
    (void)written;
    return folder;
}
} // namespace

template <> struct engine::AssetType<AnyAsset>
{
    static std::string_view Name() { return "AnyAsset"; }
    static std::string_view FullName() { return "fuzz.AnyAsset"; }
    static bool Accepts(std::string_view) { return true; }
    static std::shared_ptr<AnyAsset> FromJson(const nlohmann::json& json) { return std::make_shared<AnyAsset>(AnyAsset{json}); }
};

namespace
{
bool SameKinds(const nlohmann::json& a, const nlohmann::json& b)
{
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.is_object())
    {
        for (auto it = a.begin(), other = b.begin(); it != a.end(); ++it, ++other)
            if (it.key() != other.key() || !SameKinds(it.value(), other.value()))
                return false;
    }
    else if (a.is_array())
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameKinds(a[i], b[i]))
                return false;
    }
    return true;
}

void Load(const std::string& key)
{
    auto handle = engine::Addressables::LoadAssetAsync<AnyAsset>(key);
    if (!handle.IsDone())
        std::abort(); // without an engine a load completes at once
    if (handle.Status() == engine::AsyncOperationStatus::Succeeded && !handle.Result())
        std::abort();
    engine::Addressables::Release(handle);
    auto all = engine::Addressables::LoadAssetsAsync<AnyAsset>(key, nullptr);
    if (!all.IsDone())
        std::abort();
    engine::Addressables::Release(all);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto fast = engine::ParseJson(text);
    const auto reference = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (fast.is_discarded() != reference.is_discarded() ||
        (!fast.is_discarded() && (fast.dump() != reference.dump() || !SameKinds(fast, reference))))
        std::abort();

    const auto& folder = Folder();
    {
        std::ofstream out(folder.Path() / "catalog.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::AssetPaths::SetRoot(folder.Path().string());
    const auto& catalog = engine::AssetCatalog::Current();
    for (const auto& entry : catalog.Entries())
    {
        if (!catalog.Find(entry.address))
            std::abort();
        Load(entry.address);
        if (!entry.guid.empty())
            Load(entry.guid);
        for (const auto& label : entry.labels)
            Load(label);
    }
    if (engine::Addressables::LoadedAssetCount() != 0)
        std::abort();
    engine::Addressables::Reset();
    return 0;
}
