/*
 * Parses language assets into ordered tables, merges them and fills placeholders in texts. Tables
 * pair a lookup map with a list of keys in load order, and Add keeps the two in step. Parsing and
 * merging both go through it, which is how the first text of a key wins.
 */
#include "localization/LocalizationUtils.h"

#include "engine/assets/JsonText.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace QuillGames::TolmarLocalization
{

const std::string* TextTable::Find(std::string_view key) const
{
    auto it = texts.find(key);
    return it == texts.end() ? nullptr : &it->second;
}

// A repeated key leaves the text and the order untouched and returns false.
bool TextTable::Add(const std::string& key, std::string text)
{
    if (!texts.try_emplace(key, std::move(text)).second)
        return false;
    order.push_back(key);
    return true;
}

const TextTable* LocalizationTables::Find(std::string_view language) const
{
    auto it = languages.find(language);
    return it == languages.end() ? nullptr : &it->second;
}

// Parses into a local table, so an asset that throws halfway leaves nothing behind in the caller's
// tables.
LocalizationTables LocalizationUtils::ParseJson(const TextAsset& asset)
{
    LocalizationTables tables;
    ParseJsonInto(asset, tables);
    return tables;
}

void LocalizationUtils::ParseJsonInto(const TextAsset& asset, LocalizationTables& tables)
{
    // Member order matters (first text wins, Keys lists the first table in load order).
    nlohmann::ordered_json json;
    try
    {
        if (!engine::TryParseJson(asset.text, json))
            json = nlohmann::ordered_json::parse(asset.text);
    }
    catch (const nlohmann::json::exception& error)
    {
        // A syntax error, or a number beyond what a double holds (out_of_range): the parser says where, not which
        // file: the start's error names it.
        throw std::runtime_error("text asset \"" + asset.name + "\" (the file " + asset.name +
                                 ".json) is not valid JSON: " + error.what());
    }
    if (!json.is_object())
        throw std::runtime_error("text asset \"" + asset.name + "\" is not a JSON object of languages");
    for (auto& [language, texts] : json.items())
    {
        if (!texts.is_object())
            throw std::runtime_error("text asset \"" + asset.name + "\": language \"" + language +
                                     "\" is not an object of texts");
        // Finds the existing table or makes an empty one, so a language already in the tables
        // gains keys instead of starting over.
        auto [it, added] = tables.languages.try_emplace(language);
        if (added)
            tables.order.push_back(language);
        for (auto& [key, text] : texts.items())
        {
            if (!text.is_string())
                throw std::runtime_error("text asset \"" + asset.name + "\": \"" + language + "." + key +
                                         "\" is not a string");
            // Moves the string out of the JSON, which is discarded afterwards.
            it->second.Add(key, std::move(text.get_ref<std::string&>()));
        }
    }
}

// A new language is copied whole; a known one gains just the keys it lacks. Merging en {a: 9, b:
// 2} into en {a: 1} gives en {a: 1, b: 2}.
void LocalizationUtils::MergeDictionaries(LocalizationTables& target, const LocalizationTables& source)
{
    for (const auto& language : source.order)
    {
        const TextTable& from = source.languages.at(language);
        auto [it, added] = target.languages.try_emplace(language);
        if (added)
        {
            target.order.push_back(language);
            it->second = from;
            continue;
        }
        for (const auto& key : from.order)
            it->second.Add(key, from.texts.at(key));
    }
}

// Works in one pass and does not scan inserted values again, so braces inside a value stay as they
// are. "{0:N2} of {1}" with 3 and 5 gives "3 of 5".
std::string LocalizationUtils::Format(std::string_view format, const std::vector<std::string>& values)
{
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size();)
    {
        char c = format[i];
        if (c == '}')
        {
            out += '}';
            i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{')
        {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{')
        {
            out += '{';
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}; the alignment and format parts are read over and not applied.
        size_t close = format.find('}', i + 1);
        size_t j = i + 1;
        size_t index = 0;
        bool digits = false;
        // The bound keeps the index from overflowing: reading stops after six digits of 1234567,
        // the seventh is then not the closing brace, and the placeholder stays literal text.
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && index < 100000)
        {
            index = index * 10 + static_cast<size_t>(format[j] - '0');
            digits = true;
            ++j;
        }
        // A second opening brace before the closing one also disqualifies the placeholder. In
        // "{0:{1}" with a and b, the first brace is copied and {1} is still filled, giving "{0:b".
        bool wellFormed = close != std::string_view::npos && digits &&
                          (j == close || format[j] == ',' || format[j] == ':') &&
                          format.substr(i + 1, close - i - 1).find('{') == std::string_view::npos;
        if (!wellFormed)
        {
            out += '{';
            ++i;
            continue;
        }
        // An index without a value leaves its placeholder visible: {2} with two values stays {2}.
        if (index < values.size())
            out += values[index];
        else
            out.append(format.substr(i, close - i + 1));
        i = close + 1;
    }
    return out;
}

std::string LocalizationUtils::UnescapeLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The bound check keeps a backslash at the very end as it is. Backslashes do not escape
        // each other, so two of them before an n give one backslash and a line break.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n')
        {
            out += '\n';
            ++i;
        }
        else
            out += text[i];
    }
    return out;
}

} // namespace QuillGames::TolmarLocalization
