// Fuzz target for the text tables: any input read as a JSON text asset either is refused with a runtime_error or
// gives tables that list each language and key once, in load order, and merge unchanged into an empty store;
// every text formats without throwing. The same bytes read as a comma-separated table and as the start settings'
// text provider (its languages map and text list) are read or refused with an error, never anything else.

#include "engine/log/Log.h"
#include "localization/CSVFileReader.h"
#include "localization/LocalizationUtils.h"
#include "localization/TextAssetProvider.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

namespace
{
using namespace QuillGames::TolmarLocalization;

void CheckTables(const LocalizationTables& tables)
{
    if (tables.order.size() != tables.languages.size() ||
        std::set<std::string>(tables.order.begin(), tables.order.end()).size() != tables.order.size())
        std::abort();
    for (const auto& language : tables.order)
    {
        const TextTable* table = tables.Find(language);
        if (!table || table->order.size() != table->texts.size())
            std::abort();
        for (const auto& key : table->order)
        {
            const std::string* text = table->Find(key);
            if (!text)
                std::abort();
            (void)LocalizationUtils::Format(*text, {"a", "b"});
            (void)LocalizationUtils::Format(*text, {});
        }
    }
}

void TextAssetOf(const std::string& bytes)
{
    TextAsset asset{"Fuzz", bytes};
    LocalizationTables tables;
    try
    {
        tables = LocalizationUtils::ParseJson(asset);
    }
    catch (const std::runtime_error&)
    {
        return;
    }
    CheckTables(tables);
    LocalizationTables merged;
    LocalizationUtils::MergeDictionaries(merged, tables);
    LocalizationUtils::MergeDictionaries(merged, tables);
    if (merged.order != tables.order)
        std::abort();
    for (const auto& language : tables.order)
        if (merged.Find(language)->texts != tables.Find(language)->texts)
            std::abort();
}

void TableOf(const std::string& bytes)
{
    CSVFileReader reader(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    try
    {
        (void)reader.ReadAllCSV();
    }
    catch (const std::runtime_error&)
    {
    }
    CSVFileReader lines(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    for (int records = 0; lines.canRead(); ++records)
    {
        if (records > static_cast<int>(bytes.size()) + 1)
            std::abort(); // every record takes a byte at least
        if (!lines.ReadLineCSV())
            break;
    }
}

void ProviderOf(const std::string& bytes)
{
    auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded())
        return;
    Cretavale::LocalizationTextAssetProvider provider;
    try
    {
        provider = json.get<Cretavale::LocalizationTextAssetProvider>();
    }
    catch (const std::exception&)
    {
        return;
    }
    (void)LanguagesInfo::GetSystemLanguage(provider.GetLanguagesMap());
    for (const auto& asset : provider.GetLocalizationStrings())
        if (!asset)
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] { engine::Log::SetConsoleEnabled(false); return true; }();
    (void)quiet;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    TextAssetOf(bytes);
    TableOf(bytes);
    ProviderOf(bytes);
    return 0;
}
