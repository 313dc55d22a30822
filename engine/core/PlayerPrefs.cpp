#include "engine/core/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace engine
{
namespace
{
// Shortest text that reads back as the same float, so 0.1f is stored as 0.1.
double FloatForJson(float value)
{
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}
} // namespace

PlayerPrefsStore::PlayerPrefsStore(std::filesystem::path file) : file_(std::move(file)) {}

void PlayerPrefsStore::Load()
{
    values_.clear();
    dirty_ = false;
    auto text = FileSystem::ReadFile(file_);
    if (!text)
        return;
    try
    {
        auto document = nlohmann::json::parse(*text);
        for (auto& [key, entry] : document.at("entries").items())
        {
            const std::string& type = entry.at("type").get_ref<const std::string&>();
            const auto& value = entry.at("value");
            if (type == "int")
                values_[key] = value.get<int>();
            else if (type == "float")
                values_[key] = value.get<float>();
            else if (type == "string")
                values_[key] = value.get<std::string>();
            else
                throw std::runtime_error("unknown type \"" + type + "\" of key \"" + key + "\"");
        }
    }
    catch (const std::exception& error)
    {
        values_.clear();
        std::filesystem::path aside;
        try
        {
            aside = FileSystem::MoveAside(file_, ".bak");
        }
        catch (const std::exception&)
        {
        }
        Log::Error("Player prefs file " + file_.string() + " is damaged (" + error.what() + "); kept as " +
                   aside.string() + " and replaced by empty prefs");
    }
}

void PlayerPrefsStore::Save()
{
    if (!dirty_ || file_.empty())
        return;
    nlohmann::json entries = nlohmann::json::object();
    for (auto& [key, value] : values_)
    {
        if (auto* i = std::get_if<int>(&value))
            entries[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value))
            entries[key] = {{"type", "float"}, {"value", FloatForJson(*f)}};
        else
            entries[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    nlohmann::json document = {{"version", 1}, {"entries", entries}};
    FileSystem::WriteFileAtomic(file_, document.dump(1));
    dirty_ = false;
}

int PlayerPrefsStore::GetInt(const std::string& key, int fallback) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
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
    values_[key] = value;
    dirty_ = true;
}

void PlayerPrefsStore::SetFloat(const std::string& key, float value)
{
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
    if (values_.erase(key) > 0)
        dirty_ = true;
}

void PlayerPrefsStore::DeleteAll()
{
    values_.clear();
    dirty_ = true;
}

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
void PlayerPrefs::Save() { Store().Save(); }

} // namespace engine
