#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

// Reading a configuration tree that is thrown away afterwards: members are found once and strings and lists are
// moved out instead of copied. Malformed input throws the same errors as nlohmann's at(), value() and get().
namespace Cretavale::Catalogue::JsonTaking
{

// The member `key` of an object, or null (also when `json` is no object, as contains() says).
inline nlohmann::json* Member(nlohmann::json& json, const char* key)
{
    auto found = json.find(key);
    return found == json.end() ? nullptr : &*found;
}

// json.value(key, fallback), the string moved out of the tree.
inline std::string TakeString(nlohmann::json& json, const char* key, std::string fallback = {})
{
    if (!json.is_object())
        return json.value(key, std::move(fallback)); // throws as value() does
    nlohmann::json* member = Member(json, key);
    if (!member)
        return fallback;
    if (!member->is_string())
        return member->get<std::string>(); // throws as get() does
    return std::move(member->get_ref<std::string&>());
}

// json.at(key).get<std::string>(), the string moved out of the tree.
inline std::string TakeRequiredString(nlohmann::json& json, const char* key)
{
    nlohmann::json& member = json.at(key);
    if (!member.is_string())
        return member.get<std::string>(); // throws as get() does
    return std::move(member.get_ref<std::string&>());
}

// list.get<std::vector<T>>(), each item taken apart by from_json(nlohmann::json&&, T&).
template <class T> std::vector<T> TakeList(nlohmann::json& list)
{
    if (!list.is_array())
        throw nlohmann::json::type_error::create(302, std::string("type must be array, but is ") + list.type_name(),
                                                 &list);
    std::vector<T> result;
    result.reserve(list.size());
    for (auto& entry : list)
        from_json(std::move(entry), result.emplace_back());
    return result;
}

} // namespace Cretavale::Catalogue::JsonTaking
