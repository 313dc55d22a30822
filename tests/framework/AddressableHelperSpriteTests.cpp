/*
 * Drives the sprite loading helper against a temporary asset catalog and checks what an Image
 * shows before and after a load arrives. The fixture writes one plain sprite, one atlas of two
 * sprites and a default icon, then makes that folder the asset root. A typical test starts a load,
 * inspects the loading look in the same frame, steps a few frames, then inspects the image and the
 * reference count. Sprites that were delivered are released by the test through the returned
 * reference, while refused or orphaned ones must get back to zero on their own. The last fixture
 * leaves the asset root alone and looks at the game's own icon.
 */
#include "FrameworkTestSupport.h"
#include "engine/assets/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "framework/addressable-load-helper/AddressableHelperSprite.h"
#include "support/TestEngine.h"

#include <memory>
#include <string>
#include <vector>

using Cretavale::Utility::AddressableLoadHelper::AddressableHelperSprite;
using engine::Addressables;
using engine::AssetReference;
using engine::Color;
using engine::ui::Image;
using engine::ui::Sprite;

namespace
{
// Differs from the default tint and from the colour stored with the Soft sprite, so finding it on
// the image after a load proves that the image's earlier colour was restored.
constexpr Color kOwnColour{0.2f, 0.4f, 0.6f, 1.0f};

class AddressableHelperSpriteTest : public testing_support::EngineTest
{
protected:
    // Order matters here: the engine base comes first, and the files are on disk before the asset
    // root is switched to the folder. TearDown undoes the root before the base.
    void SetUp() override
    {
        EngineTest::SetUp();
        folder.Write("catalog.json", R"({"assets": [
            {"address": "Icons/Soft", "type": "Sprite", "data": {"name": "Soft", "color": [1, 0.8, 0, 1]}},
            {"address": "Atlas/Heads", "type": "Sprite", "data": {"name": "Heads", "file": "heads.bmp",
             "sprites": [{"name": "rex", "rect": [0, 0, 32, 32]}, {"name": "raptor", "rect": [32, 0, 32, 32]}]}}
        ]})");
        // Lives under Resources and not in the catalog, so the icon can be shown at once while
        // catalog assets arrive in a later frame. One test deletes it to see the fallback.
        folder.Write("Resources/DefaultLoadIcon.json", R"({"$type": "Sprite", "name": "DefaultLoadIcon"})");
        root = std::make_unique<ScopedAssetRoot>(folder.path());
        auto* object = engine::GameObject::Create("Icon");
        object->AddComponent<engine::ui::RectTransform>();
        image = object->AddComponent<Image>();
        image->SetColor(kOwnColour);
    }
    void TearDown() override
    {
        root.reset();
        EngineTest::TearDown();
    }
    // Three frames by default leave some slack for a load that arrives after the frame that
    // started it. Tests that delay a key pass a larger number.
    void Frames(int n = 3)
    {
        for (int i = 0; i < n; ++i)
            Step();
    }

    TempFolder folder;
    std::unique_ptr<ScopedAssetRoot> root;
    // Not owned by the fixture. The pointer must not be used once the game object has been
    // destroyed.
    Image* image = nullptr;
};

TEST_F(AddressableHelperSpriteTest, DefaultLoadingIconIsTintedUntilTheSpriteArrives)
{
    AssetReference reference("Icons/Soft");
    std::vector<std::string> delivered;
    // The returned reference is what holds the load, so it is kept for the release at the end.
    // Dropping it would leave the test nothing to release with.
    auto used = AddressableHelperSprite::LoadAtlasedSpriteToImageCallback(
        reference, image, nullptr, [&](auto sprite) { delivered.push_back(sprite->name); });
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->name, "DefaultLoadIcon");
    EXPECT_EQ(image->color(), (Color{0.69f, 0.58f, 0.42f, 1.0f}));
    EXPECT_TRUE(delivered.empty()) << "loads arrive in a later frame";
    Frames();
    EXPECT_EQ(image->sprite()->name, "Soft");
    EXPECT_EQ(image->color(), kOwnColour);
    EXPECT_EQ(delivered, (std::vector<std::string>{"Soft"}));
    // Delivery does not release anything: the count stays at 1 until the caller releases the
    // reference.
    EXPECT_EQ(Addressables::ReferenceCount("Icons/Soft"), 1);
    Addressables::ReleaseAsset(used);
    EXPECT_EQ(Addressables::ReferenceCount("Icons/Soft"), 0);
}

struct LoadingLookCase
{
    const char* name;
    bool hasLoadSprite;
    // Passed on even when hasLoadSprite is false. The last case uses this to show that
    // hasLoadSprite wins over a supplied spinner.
    bool ownLoadSprite;
    // An alpha of zero means that no tint was given. {1, 0, 0, 0} therefore ends up as the default
    // {0.69, 0.58, 0.42, 1}, while {1, 0, 0, 0.5} is used as it is.
    Color modulate;
    const char* shownSprite; // null: the image's sprite is left alone
    Color shownColour;
};

TEST_F(AddressableHelperSpriteTest, LoadingLookFollowsTheArguments)
{
    const LoadingLookCase cases[] = {
        {"default icon, default tint", true, false, {0, 0, 0, 0}, "DefaultLoadIcon", {0.69f, 0.58f, 0.42f, 1}},
        {"default icon, a transparent tint counts as none", true, false, {1, 0, 0, 0}, "DefaultLoadIcon",
         {0.69f, 0.58f, 0.42f, 1}},
        {"default icon, own tint", true, false, {1, 0, 0, 0.5f}, "DefaultLoadIcon", {1, 0, 0, 0.5f}},
        {"own icon", true, true, {0, 0, 1, 1}, "Spinner", {0, 0, 1, 1}},
        {"hidden while loading", false, true, {0, 0, 1, 1}, nullptr, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The previous case left the Soft sprite on the image. Without this reset the hidden case
        // could not tell an untouched sprite from a leftover one.
        image->SetSprite(nullptr);
        image->SetColor(kOwnColour);
        auto spinner = std::make_shared<Sprite>();
        spinner->name = "Spinner";
        // A new reference for each case, because a reference that already holds a load refuses
        // another one.
        AssetReference reference("Icons/Soft");
        auto used = AddressableHelperSprite::LoadAtlasedSpriteToImageCallback(
            reference, image, nullptr, nullptr, false, c.hasLoadSprite, c.ownLoadSprite ? spinner : nullptr,
            c.modulate);
        if (c.shownSprite)
            EXPECT_EQ(image->sprite()->name, c.shownSprite);
        else
            EXPECT_EQ(image->sprite(), nullptr);
        // In the hidden case the image is made fully transparent instead of being disabled, and
        // the requested blue tint is ignored.
        EXPECT_EQ(image->color(), c.shownColour);
        Frames();
        EXPECT_EQ(image->sprite()->name, "Soft");
        // The colour set at the top of the loop comes back whatever the loading tint was,
        // including the transparent one.
        EXPECT_EQ(image->color(), kOwnColour);
        Addressables::ReleaseAsset(used);
    }
}

TEST_F(AddressableHelperSpriteTest, FailureOrARefusingPredicateKeepsTheLoadingLook)
{
    engine::ScopedLogCapture log;
    int delivered = 0;
    AssetReference missing("Icons/Nowhere");
    AddressableHelperSprite::LoadAtlasedSpriteToImageCallback(missing, image, nullptr, [&](auto) { ++delivered; });
    Frames();
    EXPECT_TRUE(log.Contains("Failed to load assets of type Sprite.", engine::LogLevel::Error));
    EXPECT_EQ(image->sprite()->name, "DefaultLoadIcon");
    EXPECT_EQ(image->color(), AddressableHelperSprite::defaultLoadingIconColor);

    AssetReference soft("Icons/Soft");
    // A predicate that returns true asks for the sprite to be released instead of shown. The
    // callback is then skipped and the image keeps its loading look, just as after a failed load.
    AddressableHelperSprite::LoadAtlasedSpriteToImageCallback(
        soft, image, [](const auto&) { return true; }, [&](auto) { ++delivered; });
    Frames();
    // The counter is shared by both loads, so zero covers the missing address as well as the
    // refused sprite.
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(image->sprite()->name, "DefaultLoadIcon");
    EXPECT_EQ(Addressables::ReferenceCount("Icons/Soft"), 0) << "the refused sprite was given back";
}

TEST_F(AddressableHelperSpriteTest, AnImageGoneBeforeArrivalGetsNothingAndTheSpriteGoesBack)
{
    int delivered = 0;
    Addressables::DelayKey("Icons/Soft", 2); // the image goes at the end of this frame, the sprite comes later
    AssetReference reference("Icons/Soft");
    // The returned reference is dropped on purpose: with the image gone, the helper itself has to
    // give the sprite back.
    AddressableHelperSprite::LoadAtlasedSpriteToImageCallback(reference, image, nullptr, [&](auto) { ++delivered; });
    engine::GameObject::Destroy(&image->gameObject());
    Frames(5);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(Addressables::ReferenceCount("Icons/Soft"), 0);
}

TEST_F(AddressableHelperSpriteTest, AtlasSubSpritesComeThroughTheReference)
{
    engine::ScopedLogCapture log;
    // The second argument picks one sprite inside the atlas. Here it is the right-hand one, whose
    // rect starts at x = 32.
    AssetReference raptor("Atlas/Heads", "raptor");
    auto used = AddressableHelperSprite::LoadAtlasedSpriteToImageCallback(raptor, image);
    Frames();
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->name, "raptor");
    EXPECT_EQ(image->sprite()->atlas, "Heads");
    EXPECT_EQ(image->sprite()->file, "heads.bmp");
    EXPECT_EQ(image->sprite()->rect, (engine::Rect{32, 0, 32, 32}));
    Addressables::ReleaseAsset(used);
    // The count is kept under the atlas address, not under the name of the sub-sprite.
    EXPECT_EQ(Addressables::ReferenceCount("Atlas/Heads"), 0);

    // The atlas itself exists and only the name inside it is wrong. The load must still count as
    // failed and must not leave a reference on the atlas.
    AssetReference unknown("Atlas/Heads", "trike");
    AddressableHelperSprite::LoadAtlasedSpriteToImageCallback(unknown, image);
    Frames();
    EXPECT_TRUE(log.Contains("has no sprite \"trike\"", engine::LogLevel::Error));
    EXPECT_EQ(image->sprite()->name, "DefaultLoadIcon");
    EXPECT_EQ(Addressables::ReferenceCount("Atlas/Heads"), 0);
}

TEST_F(AddressableHelperSpriteTest, OneConfiguredReferenceLoadsTwiceOnlyThroughClones)
{
    AssetReference configured("Atlas/Heads", "rex");
    std::vector<std::string> names;
    // The final true makes the helper load through a clone of the reference. Both loads are in
    // flight together, and each returned clone holds one count, hence the total of 2 below.
    auto first = AddressableHelperSprite::LoadAtlasedSpriteCallback(
        configured, [&](auto s) { names.push_back(s->name); }, nullptr, true);
    auto second = AddressableHelperSprite::LoadAtlasedSpriteCallback(
        configured, [&](auto s) { names.push_back(s->name); }, nullptr, true);
    Frames();
    EXPECT_EQ(names, (std::vector<std::string>{"rex", "rex"}));
    EXPECT_TRUE(first.IsValid());
    EXPECT_TRUE(second.IsValid());
    EXPECT_FALSE(configured.IsValid()) << "the configured reference itself holds no load";
    EXPECT_EQ(Addressables::ReferenceCount("Atlas/Heads"), 2);
    Addressables::ReleaseAsset(first);
    Addressables::ReleaseAsset(second);
    EXPECT_EQ(Addressables::ReferenceCount("Atlas/Heads"), 0);

    // Without clones the second load through the same reference is refused.
    engine::ScopedLogCapture log;
    // Cloning is off by default, so this load is held by the configured reference itself and the
    // next call finds it occupied.
    auto held = AddressableHelperSprite::LoadAtlasedSpriteCallback(configured, [&](auto s) { names.push_back(s->name); });
    AddressableHelperSprite::LoadAtlasedSpriteCallback(configured, [&](auto s) { names.push_back(s->name); });
    Frames();
    // Two names from the cloned loads plus one from the held load. The refused call adds none.
    EXPECT_EQ(names.size(), 3u);
    EXPECT_TRUE(log.Contains("Atlas/Heads", engine::LogLevel::Error));
    Addressables::ReleaseAsset(held);
}

TEST_F(AddressableHelperSpriteTest, MissingDefaultIconIsOneErrorAndAPlainTint)
{
    std::filesystem::remove(folder.path() / "Resources" / "DefaultLoadIcon.json");
    engine::ScopedLogCapture log;
    // Two separate references, so that the second load is not refused and the only error about the
    // icon can come from looking it up.
    AssetReference first("Icons/Soft");
    AssetReference second("Icons/Soft");
    auto a = AddressableHelperSprite::LoadAtlasedSpriteToImageCallback(first, image);
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_EQ(image->color(), AddressableHelperSprite::defaultLoadingIconColor);
    // Needs the icon a second time. The count of one error below shows that a failed lookup is not
    // reported again for each load.
    auto b = AddressableHelperSprite::LoadAtlasedSpriteToImageCallback(second, image);
    EXPECT_EQ(log.Count("DefaultLoadIcon", engine::LogLevel::Error), 1u);
    Frames();
    EXPECT_EQ(image->sprite()->name, "Soft");
    Addressables::ReleaseAsset(a);
    Addressables::ReleaseAsset(b);
}

// Installs no temporary asset root, so the lookup goes to the assets the engine is set up with.
class ShippedLoadIcon : public testing_support::EngineTest
{
};

TEST_F(ShippedLoadIcon, TheGameShipsADefaultLoadIconWithItsImage)
{
    auto icon = AddressableHelperSprite::DefaultLoadIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->name, "DefaultLoadIcon");
    ASSERT_FALSE(icon->file.empty());
    // The file named in the sprite is relative to the asset root and has to be joined to it before
    // the check.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(engine::AssetPaths::Root()) / icon->file));
}

} // namespace
