#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine
{

// Small interface flags by key, kept in one JSON file in the data folder and saved atomically.
class PlayerPrefsStore
{
public:
    using Value = std::variant<int, float, std::string>;

    PlayerPrefsStore() = default;
    explicit PlayerPrefsStore(std::filesystem::path file);

    // A file that is not a prefs document is logged, kept aside as .bak and replaced by empty prefs; an entry that
    // does not read (wrong type, a number out of range or not finite) is logged and left out, the others load.
    void Load();
    // Logs a failure and keeps the changes for the next save (false) instead of throwing.
    bool Save();
    // The entries of a prefs document; throws when the text is not one. Entries that do not read are left out and
    // described in `problems`.
    static std::map<std::string, Value> Parse(std::string_view text, std::vector<std::string>* problems = nullptr);
    // The prefs document of `values`, as Save writes it.
    static std::string Text(const std::map<std::string, Value>& values);

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    // A value that is not finite is refused with an error line; the key keeps its value.
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    bool Dirty() const { return dirty_; }
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

// Static access to the running engine's prefs.
class PlayerPrefs
{
public:
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

private:
    static PlayerPrefsStore& Store();
};

} // namespace engine
