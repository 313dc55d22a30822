/*
 * Builds the dig content of a downloaded digsite as a coroutine: it finds the packs listed under
 * the digsite's key, loads them one after another, merges their assets into one JSON object and
 * combines that with the shipped content.
 */
#include "digsite/generation/DownloadedDigContent.h"

#include "digsite/expedition/DigsiteDlcFetcher.h"
#include "engine/assets/ResourceManager.h"

#include <stdexcept>
#include <string>

namespace Cretavale::Digsite
{

engine::Task<std::shared_ptr<const DigContent>> LoadDownloadedDigContent(int32_t digsite)
{
    const std::string key = Expedition::DigsiteContentKey(digsite);
    auto& manager = engine::ResourceManager::Instance();
    const auto packs = manager.PacksOf(key);
    if (packs.empty())
        throw std::runtime_error("no content catalog lists the content of digsite " + std::to_string(digsite) +
                                 " (\"" + key + "\")");
    nlohmann::json assets = nlohmann::json::object();
    for (const auto& pack : packs)
    {
        engine::ResourceHandle handle = manager.ProvideResource(pack);
        co_await handle.Task();
        if (!handle.Succeeded())
        {
            // The error text is copied out before the handle is released, since the exception
            // still needs it.
            const std::string error = handle.Error();
            manager.Release(handle);
            throw std::runtime_error("the pack " + pack->primaryKey + " of digsite " + std::to_string(digsite) +
                                     " could not be loaded: " + error);
        }
        // Assets are merged by address, so a later pack replaces an earlier one's entry; a pack
        // whose assets are no JSON object adds nothing.
        if (auto bundle = handle.ResultAs<engine::AssetBundle>(); bundle && bundle->assets.is_object())
            for (const auto& [address, data] : bundle->assets.items())
                assets[address] = data;
        manager.Release(handle);
    }
    co_return std::make_shared<const DigContent>(DigContent::WithPack(*DigContent::Shipped(), assets, digsite));
}

} // namespace Cretavale::Digsite
