/*
 * Keeps typed settings in memory and stores them as JSON, where each key maps to an object with a
 * type and a value. Load replaces the map through Parse and ReadEntry; the setters and deletes
 * change it and mark it dirty, and Save writes it through Text only when dirty. A damaged document
 * empties the prefs, while a single bad entry costs only that entry. The static PlayerPrefs
 * functions forward to the store owned by the current engine.
 */
#include "engine/core/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine
{
namespace
{
// Shortest text that reads back as the same float, so 0.1f is stored as 0.1.
double FloatForJson(float value)
{
    // Widening 0.1f directly would store 0.10000000149011612. Printing the shortest float text and
    // reading that back as a double gives 0.1 instead. to_chars writes no terminator, so one is
    // added before strtod reads the buffer.
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}
} // namespace

PlayerPrefsStore::PlayerPrefsStore(std::filesystem::path file) : file_(std::move(file)) {}

namespace
{
// Turns one JSON entry into a typed value and throws on anything that does not fit, including a
// missing "type" or "value" or a type that is not text. Parse catches the exception, so its
// message becomes the reported problem.
PlayerPrefsStore::Value ReadEntry(const nlohmann::json& entry)
{
    if (!entry.is_object())
        throw std::runtime_error("not an entry");
    const std::string& type = entry.at("type").get_ref<const std::string&>();
    const auto& value = entry.at("value");
    if (type == "int")
    {
        // Whole numbers in range only: a fraction or a wider number would be narrowed without a word.
        if (value.is_number_unsigned() &&
            value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return static_cast<int>(value.get<uint64_t>());
        // The JSON library keeps non-negative whole numbers as unsigned and negative ones as
        // signed, and is_number_integer is true for both, so the unsigned ones must be excluded
        // here. 2147483648 fails the test above and must not slip in through this one; 3.0 is a
        // floating-point number and matches neither.
        if (value.is_number_integer() && !value.is_number_unsigned())
        {
            int64_t whole = value.get<int64_t>();
            if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
                return static_cast<int>(whole);
        }
        throw std::runtime_error("not a whole number in the range of an int");
    }
    if (type == "float")
    {
        if (value.is_number())
        {
            double number = value.get<double>();
            // Checked while still a double, since converting a value beyond float's range is
            // undefined: 1e39 is refused. Whole numbers such as 1 are accepted for a float.
            if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max())
                return static_cast<float>(number);
        }
        throw std::runtime_error("not a finite number in the range of a float");
    }
    if (type == "string")
    {
        if (!value.is_string())
            throw std::runtime_error("not a text");
        return value.get<std::string>();
    }
    throw std::runtime_error("unknown type \"" + type + "\"");
}
} // namespace

// Fails at two levels: text that is not JSON, or has no "entries" object, throws to the caller,
// while a bad entry is skipped and described in problems, which may be null.
std::map<std::string, PlayerPrefsStore::Value> PlayerPrefsStore::Parse(std::string_view text,
                                                                       std::vector<std::string>* problems)
{
    auto document = nlohmann::json::parse(text);
    const auto& entries = document.at("entries");
    if (!entries.is_object())
        throw std::runtime_error("\"entries\" is not an object");
    std::map<std::string, Value> values;
    for (auto& [key, entry] : entries.items())
    {
        try
        {
            // The right side is evaluated first, so an entry that throws leaves no empty value
            // behind under its key.
            values[key] = ReadEntry(entry);
        }
        catch (const std::exception& error)
        {
            if (problems)
                problems->push_back("\"" + key + "\": " + error.what());
        }
    }
    return values;
}

void PlayerPrefsStore::Load()
{
    // Reset before any early return, so a second Load never mixes old values with new ones and
    // unsaved changes are dropped.
    values_.clear();
    dirty_ = false;
    if (std::filesystem::is_directory(file_))
    {
        Log::Error("Player prefs file " + file_.string() + " is a directory, not a file; the prefs start empty");
        return;
    }
    // No text is the normal state before the first save: the prefs stay empty and nothing is
    // logged.
    auto text = FileSystem::ReadFile(file_);
    if (!text)
        return;
    std::vector<std::string> problems;
    try
    {
        values_ = Parse(*text, &problems);
    }
    catch (const std::exception& error)
    {
        values_.clear();
        std::filesystem::path aside;
        try
        {
            // Moving the damaged file away keeps a later save from overwriting it. A failure here
            // is swallowed so that loading still ends with empty prefs.
            aside = FileSystem::MoveAside(file_, ".bak");
        }
        catch (const std::exception&)
        {
        }
        Log::Error("Player prefs file " + file_.string() + " is damaged (" + error.what() + "); kept as " +
                   aside.string() + " and replaced by empty prefs");
        return;
    }
    if (problems.empty())
        return;
    // The next save leaves the bad entries out: the file as it was is kept beside it.
    std::filesystem::path aside;
    try
    {
        // Copied and not moved, because the original still holds the good entries and stays in
        // use. Loading does not set dirty_, so the file is rewritten only after a later change. If
        // the copy fails, aside stays empty and the message leaves out the backup.
        aside = FileSystem::CopyAside(file_, ".bak");
    }
    catch (const std::exception&)
    {
    }
    for (const auto& problem : problems)
        Log::Error("Player prefs file " + file_.string() + ": the entry " + problem + " is left out" +
                   (aside.empty() ? "" : " (the file is kept as " + aside.string() + ")"));
}

std::string PlayerPrefsStore::Text(const std::map<std::string, Value>& values)
{
    // Made an object explicitly: a default JSON value is null, so an empty map would be written as
    // null, and Parse would reject that file on the next load.
    nlohmann::json entries = nlohmann::json::object();
    for (auto& [key, value] : values)
    {
        if (auto* i = std::get_if<int>(&value))
            entries[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value))
            entries[key] = {{"type", "float"}, {"value", FloatForJson(*f)}};
        else
            entries[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    nlohmann::json document = {{"version", 1}, {"entries", entries}};
    // Text that is not UTF-8 is written with replacement characters rather than failing every later save.
    return document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool PlayerPrefsStore::Save()
{
    // Nothing to write counts as success, and so does a store without a file path, which lives in
    // memory only.
    if (!dirty_ || file_.empty())
        return true;
    try
    {
        FileSystem::WriteFileAtomic(file_, Text(values_));
    }
    catch (const std::exception& error)
    {
        // Kept in memory and marked unsaved: the next save tries again.
        Log::Error("Player prefs not saved to " + file_.string() + ": " + error.what());
        return false;
    }
    // Cleared only after the write has returned without throwing.
    dirty_ = false;
    return true;
}

int PlayerPrefsStore::GetInt(const std::string& key, int fallback) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    // The stored type must match the one asked for; nothing is converted. After SetInt("volume",
    // 1), GetFloat("volume", 0.5f) returns 0.5. The other getters behave the same way.
    auto* value = std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

float PlayerPrefsStore::GetFloat(const std::string& key, float fallback) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    auto* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string PlayerPrefsStore::GetString(const std::string& key, const std::string& fallback) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : fallback;
}

void PlayerPrefsStore::SetInt(const std::string& key, int value)
{
    // Replaces the earlier value together with its type, and marks the store dirty even when the
    // value is unchanged.
    values_[key] = value;
    dirty_ = true;
}

void PlayerPrefsStore::SetFloat(const std::string& key, float value)
{
    // JSON has no notation for infinity or NaN; the library would write null, and ReadEntry would
    // drop the entry at the next load. The earlier value under the key stays.
    if (!std::isfinite(value))
    {
        Log::Error("Player pref \"" + key + "\" refused: " + std::to_string(value) + " is not a finite number");
        return;
    }
    values_[key] = value;
    dirty_ = true;
}

void PlayerPrefsStore::SetString(const std::string& key, const std::string& value)
{
    values_[key] = value;
    dirty_ = true;
}

bool PlayerPrefsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void PlayerPrefsStore::DeleteKey(const std::string& key)
{
    // Deleting an absent key changes nothing, so it causes no write.
    if (values_.erase(key) > 0)
        dirty_ = true;
}

void PlayerPrefsStore::DeleteAll()
{
    values_.clear();
    // Set even if the map was already empty, so the next Save writes out an empty set of entries.
    dirty_ = true;
}

// Looked up on each call and not cached, so the calls below follow whichever engine is current.
PlayerPrefsStore& PlayerPrefs::Store() { return Engine::Current().Prefs(); }
int PlayerPrefs::GetInt(const std::string& key, int fallback) { return Store().GetInt(key, fallback); }
float PlayerPrefs::GetFloat(const std::string& key, float fallback) { return Store().GetFloat(key, fallback); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback)
{
    return Store().GetString(key, fallback);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
// The success flag is not passed on; a failed write shows up in the log, and the store stays dirty
// for another try.
void PlayerPrefs::Save() { Store().Save(); }

} // namespace engine
