#pragma once

#include "engine/time/DateTime.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace QuillGames::Persistence
{

// The JSON text of a stored value, as a standard JSON writer with default settings writes it: bool as
// true/false, integers and enumerations as decimal numbers, single-precision numbers in the shortest form that
// reads back to the same value, times as quoted ISO 8601 text with their kind, text as a JSON string, records as JSON
// objects (through their to_json/from_json). Reading is strict: a text of another kind fails.
template <class T, class = void> struct PersistentJson
{
    static std::string Write(const T& value) { return nlohmann::json(value).dump(); }
    static T Read(const std::string& text) { return nlohmann::json::parse(text).template get<T>(); }
};

namespace detail
{
std::string WriteFloating(double value, bool single);
double ReadFloating(const std::string& text);
std::string WriteTime(const engine::DateTime& value);
engine::DateTime ReadTime(const std::string& text);
} // namespace detail

template <> struct PersistentJson<bool>
{
    static std::string Write(bool value) { return value ? "true" : "false"; }
    static bool Read(const std::string& text)
    {
        auto json = nlohmann::json::parse(text);
        if (!json.is_boolean())
            throw std::invalid_argument("not a boolean");
        return json.get<bool>();
    }
};

template <class T> struct PersistentJson<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
{
    static std::string Write(T value) { return std::to_string(value); }
    static T Read(const std::string& text)
    {
        auto json = nlohmann::json::parse(text);
        if (json.is_number_unsigned())
        {
            auto v = json.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                throw std::out_of_range("the number is too large");
            return static_cast<T>(v);
        }
        if (json.is_number_integer())
        {
            auto v = json.get<int64_t>();
            if constexpr (std::is_signed_v<T>)
            {
                if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    v > static_cast<int64_t>(std::numeric_limits<T>::max()))
                    throw std::out_of_range("the number is out of range");
            }
            else if (v < 0)
                throw std::out_of_range("the number is negative");
            return static_cast<T>(v);
        }
        throw std::invalid_argument("not an integer");
    }
};

template <class T> struct PersistentJson<T, std::enable_if_t<std::is_enum_v<T>>>
{
    using U = std::underlying_type_t<T>;
    static std::string Write(T value) { return PersistentJson<U>::Write(static_cast<U>(value)); }
    static T Read(const std::string& text) { return static_cast<T>(PersistentJson<U>::Read(text)); }
};

template <class T> struct PersistentJson<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static std::string Write(T value) { return detail::WriteFloating(value, std::is_same_v<T, float>); }
    static T Read(const std::string& text) { return static_cast<T>(detail::ReadFloating(text)); }
};

template <> struct PersistentJson<std::string>
{
    static std::string Write(const std::string& value) { return nlohmann::json(value).dump(); }
    static std::string Read(const std::string& text)
    {
        auto json = nlohmann::json::parse(text);
        if (!json.is_string())
            throw std::invalid_argument("not a string");
        return json.get<std::string>();
    }
};

// "yyyy-MM-ddTHH:mm:ss.FFFFFFFK": up to seven fractional digits without trailing zeros, then "Z" for UTC, the
// offset for local values and nothing for unspecified ones; read back as the same kind (an offset as local time).
template <> struct PersistentJson<engine::DateTime>
{
    static std::string Write(const engine::DateTime& value) { return detail::WriteTime(value); }
    static engine::DateTime Read(const std::string& text) { return detail::ReadTime(text); }
};

} // namespace QuillGames::Persistence
