#pragma once

#include "framework/addressable-load-helper/AddressableHelperBase.h"

#include "engine/assets/AssetReference.h"
#include "engine/core/Math.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Sprite.h"

#include <functional>
#include <memory>

namespace Cretavale::Utility::AddressableLoadHelper
{

// Sprites (one on its own, or one of an atlas through the reference's sub-object name) loaded into images,
// with a loading icon meanwhile. The loaded sprite belongs to the caller, who gives it back through the
// returned reference (engine::Addressables::ReleaseAsset).
class AddressableHelperSprite
{
public:
    using SpritePtr = std::shared_ptr<engine::ui::Sprite>;

    static constexpr engine::Color defaultLoadingIconColor{0.69f, 0.58f, 0.42f, 1.0f};

    // Shows the loading sprite (or hides the image) until the sprite arrives, then sets it and gives the image
    // its colour back. On failure, or when the predicate gives the sprite back, the image keeps its loading
    // look. An image destroyed before the sprite arrives gets nothing: the sprite is given back at once.
    static engine::AssetReference
    LoadAtlasedSpriteToImageCallback(engine::AssetReference& assetRef, engine::ui::Image* image,
                                     ReleasePredicate<engine::ui::Sprite> shouldReleaseAfterLoad = nullptr,
                                     std::function<void(SpritePtr)> onAssetLoaded = nullptr, bool cloneRef = false,
                                     bool hasLoadSprite = true, SpritePtr loadSprite = nullptr,
                                     engine::Color loadSpriteModulate = engine::Color::Clear());

    // The callback rule on a sprite load; returns the reference actually used.
    static engine::AssetReference LoadAtlasedSpriteCallback(engine::AssetReference& assetRef,
                                                            std::function<void(SpritePtr)> onAssetLoaded,
                                                            ReleasePredicate<engine::ui::Sprite> shouldReleaseAfterLoad =
                                                                nullptr,
                                                            bool cloneRef = false);

    static engine::AssetReference CloneAtlasedSpriteRef(const engine::AssetReference& originalAssetRef);

    // The resource "DefaultLoadIcon", read once per assets folder; null (with one error) when it is missing.
    static SpritePtr DefaultLoadIcon();
};

} // namespace Cretavale::Utility::AddressableLoadHelper
