/*
 * Loads sprites, alone or out of an atlas, and delivers them through callbacks or straight into an
 * image. The image method puts up the loading look, wraps the caller's predicate and callback in
 * its own, and hands both to LoadAtlasedSpriteCallback, which does the actual load. On arrival the
 * predicate is asked first, and the callback runs only if the sprite is kept. The default icon is
 * the one piece of shared state, cached in function statics.
 */
#include "framework/addressable-load-helper/AddressableHelperSprite.h"

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/Resources.h"
#include "engine/core/Handle.h"
#include "engine/log/Log.h"

#include <string>

namespace Cretavale::Utility::AddressableLoadHelper
{

using engine::ui::Sprite;

AddressableHelperSprite::SpritePtr AddressableHelperSprite::DefaultLoadIcon()
{
    static std::string cachedRoot;
    // Needed besides cachedRoot: if the first root were an empty string, it would equal the
    // initial cachedRoot and the icon would never be read.
    static bool looked = false;
    static SpritePtr cached;
    const std::string& root = engine::AssetPaths::Root();
    // Only the latest root is remembered: roots A, A, B, A read the resource on the first, third
    // and fourth call. A null result is kept too, so the error isn't repeated on each call.
    if (!looked || cachedRoot != root)
    {
        looked = true;
        cachedRoot = root;
        cached = engine::Resources::Load<Sprite>("DefaultLoadIcon");
        if (!cached)
            engine::Log::Error("The resource \"DefaultLoadIcon\" is missing; loading images show only their tint.");
    }
    return cached;
}

engine::AssetReference AddressableHelperSprite::CloneAtlasedSpriteRef(const engine::AssetReference& originalAssetRef)
{
    return originalAssetRef.Clone();
}

engine::AssetReference AddressableHelperSprite::LoadAtlasedSpriteCallback(
    engine::AssetReference& assetRef, std::function<void(SpritePtr)> onAssetLoaded,
    ReleasePredicate<Sprite> shouldReleaseAfterLoad, bool cloneRef)
{
    engine::AssetReference used = cloneRef ? CloneAtlasedSpriteRef(assetRef) : assetRef;
    auto handle = engine::Addressables::LoadAssetAsync<Sprite>(used);
    if (!handle.IsValid())
        return used; // a load through this reference is outstanding; Addressables logged it
    // Taken as strings now, so that the completion callback doesn't depend on the reference still
    // existing.
    std::string subName = used.SubObjectName();
    std::string key = used.RuntimeKey();
    handle.OnCompleted([onAssetLoaded = std::move(onAssetLoaded), shouldReleaseAfterLoad = std::move(shouldReleaseAfterLoad),
                        subName, key](auto done) {
        // On failure neither the predicate nor onAssetLoaded is called, so callers can't count on
        // a callback for every load.
        if (done.Status() != engine::AsyncOperationStatus::Succeeded)
        {
            engine::Log::Error("Failed to load assets of type " + std::string(engine::AssetType<Sprite>::Name()) + ".");
            return;
        }
        SpritePtr sprite = done.Result();
        if (!subName.empty())
        {
            SpritePtr sub = Sprite::GetSprite(sprite, subName);
            if (!sub)
            {
                engine::Log::Error("The atlas \"" + key + "\" has no sprite \"" + subName + "\".");
                // The operation itself succeeded, but nobody receives a sprite, so its handle is
                // given back here.
                engine::Addressables::Release(done);
                return;
            }
            sprite = std::move(sub);
        }
        // With a sub-object name the predicate sees the sprite cut from the atlas, not the loaded
        // main sprite.
        if (shouldReleaseAfterLoad && shouldReleaseAfterLoad(sprite))
        {
            engine::Addressables::Release(done);
            return;
        }
        if (onAssetLoaded)
            onAssetLoaded(sprite);
    });
    return used;
}

engine::AssetReference AddressableHelperSprite::LoadAtlasedSpriteToImageCallback(
    engine::AssetReference& assetRef, engine::ui::Image* image, ReleasePredicate<Sprite> shouldReleaseAfterLoad,
    std::function<void(SpritePtr)> onAssetLoaded, bool cloneRef, bool hasLoadSprite, SpritePtr loadSprite,
    engine::Color loadSpriteModulate)
{
    // No load starts, but the result still follows cloneRef, so the caller gets the kind of
    // reference it asked for.
    if (!image)
    {
        engine::Log::Error("No image to load the sprite \"" + assetRef.RuntimeKey() + "\" into.");
        return cloneRef ? CloneAtlasedSpriteRef(assetRef) : assetRef;
    }
    // Must be read before SetColor below, or the loading tint would be restored instead of the
    // image's own colour.
    engine::Color remembered = image->color();
    if (hasLoadSprite)
    {
        image->SetSprite(loadSprite ? std::move(loadSprite) : DefaultLoadIcon());
        // Zero alpha counts as "no tint given", whatever the other channels: (1, 0, 0, 0) gives
        // the default (0.69, 0.58, 0.42, 1).
        image->SetColor(loadSpriteModulate.a == 0 ? defaultLoadingIconColor : loadSpriteModulate);
    }
    else
    {
        image->SetColor(engine::Color::Clear());
    }

    engine::Handle<engine::ui::Image> target(image);
    // An image that is gone by the time the sprite arrives cannot take it: give it back.
    ReleasePredicate<Sprite> release = [target, shouldReleaseAfterLoad = std::move(shouldReleaseAfterLoad)](
                                           const SpritePtr& sprite) {
        if (!target)
            return true;
        return shouldReleaseAfterLoad && shouldReleaseAfterLoad(sprite);
    };
    auto deliver = [target, remembered, onAssetLoaded = std::move(onAssetLoaded)](SpritePtr sprite) {
        engine::ui::Image* shown = target.Get();
        if (!shown)
            return;
        shown->SetSprite(sprite);
        shown->SetColor(remembered);
        // Runs last, so the callback finds the image already showing the sprite in its own colour.
        if (onAssetLoaded)
            onAssetLoaded(sprite);
    };
    return LoadAtlasedSpriteCallback(assetRef, std::move(deliver), std::move(release), cloneRef);
}

} // namespace Cretavale::Utility::AddressableLoadHelper
