/*
 * Keeps the key and text store in memory with the database behind it. Create reads the whole table
 * before the object exists, so lookups are answered from the map without waiting, while SetText
 * and DeleteValue change the map and start the matching database operation without awaiting it.
 * Register then publishes the finished store.
 */
#include "persistent-data/PersistentData.h"

#include "engine/log/Log.h"
#include "framework/GameServices.h"

#include <cxxabi.h>
#include <fmt/format.h>

namespace QuillGames::Persistence
{

namespace
{
// Stored values may be long (or personal); the log gets their start only.
constexpr size_t MaxLoggedText = 256;
} // namespace

std::string DemangledTypeName(const char* mangled)
{
    int status = 0;
    // With a null buffer the function allocates the result with malloc, so it must be released
    // with free, and only after the copy into text. On failure the mangled name is returned
    // unchanged.
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : mangled;
    std::free(name);
    return text;
}

void IPersistentData::LogUnreadable(const std::string& error, const std::string& typeName, const std::string& text)
{
    // A text of 300 characters is logged as its first 256 plus "...", while one of exactly 256 is
    // logged whole.
    std::string shown = text.size() > MaxLoggedText ? text.substr(0, MaxLoggedText) + "..." : text;
    engine::Log::Error(fmt::format("{0} Your serialized data cannot be read as {1}, your data is: \n{2}", error,
                                   typeName, shown),
                       "persistent-data");
}

PersistentData::PersistentData(std::shared_ptr<Database::IDatabase> database,
                               std::unordered_map<std::string, std::string> databaseCache)
    : database_(std::move(database)), databaseCache_(std::move(databaseCache))
{
}

engine::Task<std::shared_ptr<PersistentData>> PersistentData::Create(
    std::shared_ptr<Database::IDatabaseProvider> provider)
{
    auto database = provider->GetDatabase(false);
    auto rows = co_await database->GetTable<PersistentDataDAO>();
    std::unordered_map<std::string, std::string> cache;
    // If two rows shared an Id, the later one read would win.
    for (auto& row : rows)
        cache[std::move(row.Id)] = std::move(row.Serialization);
    co_return std::make_shared<PersistentData>(std::move(database), std::move(cache));
}

void PersistentData::Register(std::shared_ptr<PersistentData> store)
{
    // One object is registered under both types. The move has to come second, or the interface
    // would be registered with an empty pointer.
    ServiceLocator::GameServices::RegisterService<IPersistentData>(store);
    ServiceLocator::GameServices::RegisterService<PersistentData>(std::move(store));
}

bool PersistentData::HasValue(const std::string& valueKey) const { return databaseCache_.count(valueKey) > 0; }

void PersistentData::DeleteValue(const std::string& valueKey)
{
    database_->DeleteDataAsync(PersistentDataDAO{valueKey, {}});
    databaseCache_.erase(valueKey);
}

// The pointer refers to the map's own string: adding other keys leaves it valid, deleting this key
// does not, and SetText on this key changes the text behind it.
const std::string* PersistentData::FindText(const std::string& valueKey) const
{
    auto found = databaseCache_.find(valueKey);
    return found == databaseCache_.end() ? nullptr : &found->second;
}

void PersistentData::SetText(const std::string& valueKey, std::string text)
{
    // The row takes its copy of the text before the next line moves it into the map; swapped, the
    // database would get a moved-from string.
    database_->InsertDataAsync(PersistentDataDAO{valueKey, text});
    databaseCache_[valueKey] = std::move(text);
}

} // namespace QuillGames::Persistence
