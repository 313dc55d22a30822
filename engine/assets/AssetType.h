#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine
{

// How a C++ type is found in the catalogue and built from its data. A type declares
//   static constexpr std::string_view AssetTypeName = "LoggerConfig";          // the manifest's "type"
//   static constexpr std::string_view AssetTypeFullName = "QuillGames.LoggerConfig"; // for messages
// and has an nlohmann from_json. Types built otherwise specialise AssetType<T>.
template <class T> struct AssetType
{
    static std::string_view Name() { return T::AssetTypeName; }
    static std::string_view FullName()
    {
        if constexpr (requires { T::AssetTypeFullName; })
            return T::AssetTypeFullName;
        else
            return T::AssetTypeName;
    }
    // Whether an entry of the manifest type `type` can be loaded as T.
    static bool Accepts(std::string_view type) { return type == Name(); }
    static std::shared_ptr<T> FromJson(const nlohmann::json& json) { return std::make_shared<T>(json.get<T>()); }
    // A tree of the load's own, dropped after the read: a from_json(nlohmann::json&&, T&) may move strings and
    // lists out of it instead of copying them; a type with only the const one reads it as above.
    static std::shared_ptr<T> FromJson(nlohmann::json&& json)
    {
        auto value = std::make_shared<T>();
        from_json(std::move(json), *value);
        return value;
    }
};

class GameObject;

// Object templates: {"prefab": "<a template registered in Prefabs>"} (or just the name). The asset is the
// template outside every scene (Prefabs::BuildTemplate), for GameObject::Instantiate and the object pool;
// Addressables::InstantiateAsync loads and clones in one go.
template <> struct AssetType<GameObject>
{
    static std::string_view Name() { return "GameObject"; }
    static std::string_view FullName() { return "engine.GameObject"; }
    static bool Accepts(std::string_view type) { return type == Name(); }
    static std::shared_ptr<GameObject> FromJson(const nlohmann::json& json);
};

} // namespace engine
