#pragma once

#include "localization/TextAsset.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace QuillGames::TolmarLocalization
{

// One language's texts, keys in the order they were loaded.
struct TextTable
{
    std::map<std::string, std::string, std::less<>> texts;
    std::vector<std::string> order;

    const std::string* Find(std::string_view key) const;
    // False when the key is there already: the first text of a key wins.
    bool Add(const std::string& key, std::string text);
};

// Language name -> texts, languages in the order they were first loaded.
struct LocalizationTables
{
    std::map<std::string, TextTable, std::less<>> languages;
    std::vector<std::string> order;

    const TextTable* Find(std::string_view language) const;
};

class LocalizationUtils
{
public:
    // {"en": {"Key": "Text", ...}, "es": {...}}: every value a string. Throws the parser's error otherwise.
    static LocalizationTables ParseJson(const TextAsset& asset);
    // The same texts added to `tables` as MergeDictionaries would add them; on a throw, `tables` may hold part
    // of the asset.
    static void ParseJsonInto(const TextAsset& asset, LocalizationTables& tables);
    // Languages the target lacks come whole; for a language in both, only keys the target lacks are added.
    static void MergeDictionaries(LocalizationTables& target, const LocalizationTables& source);

    // Composite formatting: {0}, {1} ... take the values in order ("{{" and "}}" are braces). A placeholder
    // without its value, and braces that are not a placeholder, stay as they are; it never throws.
    static std::string Format(std::string_view format, const std::vector<std::string>& values);
    // Every backslash followed by "n" becomes a line break.
    static std::string UnescapeLineBreaks(std::string_view text);
};

// Marks a text key written in code outside a lookup call, so the key check of the tests finds it.
constexpr const char* TextKey(const char* key) { return key; }

} // namespace QuillGames::TolmarLocalization
