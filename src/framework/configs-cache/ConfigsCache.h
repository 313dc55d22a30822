#pragma once

#include "engine/assets/Addressables.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "framework/addressable-load-helper/AddressableHelperBase.h"
#include "framework/configs-cache/IConfigsCache.h"

#include <fmt/format.h>
#include <map>
#include <memory>
#include <string>

namespace Cretavale::Utility
{

// A configuration class marks its key by a const member function ConfigKey(), inherited ones included:
//   int32_t ConfigKey() const { return Id; }
template <class TConfig, class TKey>
concept HasConfigKey = requires(const TConfig& config) {
    {
        config.ConfigKey()
    } -> std::convertible_to<TKey>;
};

// Every configuration asset of one class, keyed by its ConfigKey. The assets carry the class's simple name as
// their label. Main thread only.
template <class TKey, class TConfig> class ConfigsCache : public IConfigsCache<TKey, TConfig>
{
public:
    ConfigsCache() = default;
    ~ConfigsCache() override { ReleaseAll(); }
    ConfigsCache(const ConfigsCache&) = delete;
    ConfigsCache& operator=(const ConfigsCache&) = delete;

    // Builds a cache of the derived kind and waits for its Init.
    template <class TCache> static engine::Task<std::shared_ptr<TCache>> CreateCache()
    {
        auto cache = std::make_shared<TCache>();
        co_await cache->Init();
        co_return cache;
    }

    std::shared_ptr<TConfig> GetConfig(const TKey& configId) const override
    {
        auto it = cache.find(configId);
        if (it != cache.end())
            return it->second;
        throw KeyNotFoundException(fmt::format("{} has no configuration with the id {}", TypeName(), configId));
    }

    bool TryGetConfig(const TKey& configId, std::shared_ptr<TConfig>& config) const override
    {
        auto it = cache.find(configId);
        if (it == cache.end())
            return false;
        config = it->second;
        return true;
    }

    bool HasConfig(const TKey& configId) const override { return cache.contains(configId); }

    std::vector<TKey> GetIdsEnumerable() const override
    {
        std::vector<TKey> ids;
        for (const auto& [key, config] : cache)
            ids.push_back(key);
        return ids;
    }

    std::vector<std::shared_ptr<TConfig>> GetConfigsEnumerable() const override
    {
        std::vector<std::shared_ptr<TConfig>> configs;
        for (const auto& [key, config] : cache)
            configs.push_back(config);
        return configs;
    }

    void ReleaseAll() override
    {
        if (holdsCounts_ && engine::Application::isPlaying())
        {
            for (const auto& [key, config] : cache)
                engine::Addressables::Release(config);
        }
        holdsCounts_ = false;
        cache.clear();
    }

    // True when the label load failed; the cache then holds what arrived before the failure.
    bool LoadFailed() const { return loadFailed_; }

protected:
    virtual engine::Task<void> Init()
    {
        if constexpr (!HasConfigKey<TConfig, TKey>)
        {
            engine::Log::Error(std::string("Could not find ") + TypeName() + " scriptable object key." +
                               " ConfigKeyAttribute must be assigned to a property with public getter.");
            co_return;
        }
        else
        {
            holdsCounts_ = true;
            std::string label(engine::AssetType<TConfig>::Name());
            std::function<void(std::shared_ptr<TConfig>)> onLoaded = [this](std::shared_ptr<TConfig> config) {
                Store(std::move(config));
            };
            auto load = AddressableLoadHelper::AddressableHelperBase::LoadAssetsTask<TConfig>(label, true, onLoaded);
            auto loaded = co_await load;
            if (!loaded)
            {
                // The load gave every asset back already; what stays here is no longer counted.
                holdsCounts_ = false;
                loadFailed_ = true;
                engine::Log::Error(fmt::format("{} could not load the label \"{}\"; {} configurations are available",
                                               TypeName(), label, cache.size()));
            }
        }
    }

    std::map<TKey, std::shared_ptr<TConfig>> cache;

private:
    static std::string TypeName() { return std::string(engine::AssetType<TConfig>::FullName()); }

    void Store(std::shared_ptr<TConfig> config)
    {
        if constexpr (HasConfigKey<TConfig, TKey>)
        {
            if (!config)
                return;
            TKey key = static_cast<TKey>(config->ConfigKey());
            auto it = cache.find(key);
            if (it != cache.end())
            {
                // The later asset wins; the earlier one's count goes back at once.
                if (it->second != config)
                    engine::Addressables::Release(it->second);
                it->second = std::move(config);
                return;
            }
            cache.emplace(std::move(key), std::move(config));
        }
    }

    bool holdsCounts_ = false;
    bool loadFailed_ = false;
};

} // namespace Cretavale::Utility
