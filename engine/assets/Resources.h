#pragma once

#include "engine/assets/AssetType.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Assets shipped in assets/Resources, found by path without the extension: "BuildConfig" is
// Resources/BuildConfig.json, and LoadAll also takes every .json file in the folder Resources/BuildConfig/
// (in name order). A file may name its class in "$type"; a file of another class is skipped. A file that does
// not parse or does not fit the type is logged and skipped.
class Resources
{
public:
    template <class T> static std::shared_ptr<T> Load(std::string_view path)
    {
        for (auto& json : ReadAll(path, AssetType<T>::Name(), true))
        {
            if (auto asset = Build<T>(json, path))
                return asset;
        }
        return nullptr;
    }

    // Load on the next frame, as the phone engine's resource request completes; at once with no engine running.
    template <class T> static Task<std::shared_ptr<T>> LoadAsync(std::string path)
    {
        if (Engine::TryCurrent())
            co_await NextFrame();
        co_return Load<T>(path);
    }

    template <class T> static std::vector<std::shared_ptr<T>> LoadAll(std::string_view path)
    {
        std::vector<std::shared_ptr<T>> assets;
        for (auto& json : ReadAll(path, AssetType<T>::Name(), false))
        {
            if (auto asset = Build<T>(json, path))
                assets.push_back(std::move(asset));
        }
        return assets;
    }

    // The JSON documents at a path whose "$type" is absent or `typeName`.
    static std::vector<nlohmann::json> ReadAll(std::string_view path, std::string_view typeName, bool firstOnly);

private:
    template <class T> static std::shared_ptr<T> Build(const nlohmann::json& json, std::string_view path)
    {
        try
        {
            return AssetType<T>::FromJson(json);
        }
        catch (const std::exception& error)
        {
            Log::Error("Resource \"" + std::string(path) + "\" is not a valid " +
                           std::string(AssetType<T>::FullName()) + ": " + error.what(),
                       "assets");
            return nullptr;
        }
    }
};

} // namespace engine
