/*
 * Checks that the museum's object configurations cover all dinosaurs and decorations of the game,
 * and that a faulty asset is turned down with a telling message. The first test compares three
 * sources: the dinosaur catalogue, the pedestal cache and the combined object cache from the
 * fixture. The second feeds small JSON texts straight to the reader.
 */
#include "MuseumTestSupport.h"
#include "balance/ContentNames.h"

namespace
{
using namespace museumtest;

class MuseumCatalogueTest : public MuseumTest
{
};

TEST_F(MuseumCatalogueTest, EveryDinosaurHasAPedestalAndEveryDecorationItsEntry)
{
    auto dinos = Await(Museum::MuseumDinoConfigCache::Create());
    ASSERT_FALSE(dinos->LoadFailed());
    auto catalogue = GameServices::GetService<Catalogue::DinosaurConfigCache>();
    for (const auto& dino : catalogue->GetConfigsEnumerable())
    {
        SCOPED_TRACE(dino->dinossaurName);
        std::shared_ptr<MuseumDinoConfig> pedestal;
        // Must hold before going on, because the pedestal is dereferenced right below.
        ASSERT_TRUE(dinos->TryGetConfig(dino->dinossaurName, pedestal));
        EXPECT_FALSE(pedestal->IsDecorationItem());
        EXPECT_TRUE(objects->HasConfig(dino->dinossaurName));
        EXPECT_FALSE(objects->GetConfig(dino->dinossaurName)->IsDecorationItem());
        EXPECT_GE(pedestal->Dimensions().z, pedestal->Dimensions().x) << "a skeleton stands along its pedestal";
    }
    for (std::string_view id : ContentNames::Decorations)
    {
        SCOPED_TRACE(id);
        std::shared_ptr<MuseumDinoConfig> none;
        EXPECT_FALSE(dinos->TryGetConfig(std::string(id), none)) << "a decoration is no dinosaur";
        // The cast gives null when the id belongs to another kind of configuration, so it checks
        // the type as well as the presence.
        auto decoration = std::dynamic_pointer_cast<MuseumDecorationConfig>(objects->GetConfig(std::string(id)));
        ASSERT_NE(decoration, nullptr);
        EXPECT_TRUE(decoration->IsDecorationItem());
        EXPECT_FALSE(decoration->model.bones.empty());
    }
    // The loops only prove that nothing is missing; the equal count also rules out extra ids.
    EXPECT_EQ(objects->GetIdsEnumerable().size(), catalogue->GetIdsEnumerable().size() + ContentNames::Decorations.size());
    EXPECT_THROW(objects->GetConfig("Nessie"), std::exception);
}

TEST_F(MuseumCatalogueTest, AMalformedAssetIsRefusedWithItsReason)
{
    struct Case
    {
        const char* json;
        const char* reason;
    };
    // Each text is well-formed JSON, so parse() accepts it and the exception comes from
    // MuseumObjectConfigFromJson.
    const Case cases[] = {
        {R"({"kind": "dinosaur", "objectName": "x"})", "no id"},
        {R"({"kind": "dinosaur", "id": "A", "dimensions": [1, 0, 1]})", "dimension below 1"},
        {R"({"kind": "dinosaur", "id": "A", "dimensions": [1, 1]})", "not [x, y, z]"},
        {R"({"kind": "statue", "id": "A"})", "unknown kind"},
        {R"({"kind": "decoration", "id": "A", "price": {"amount": -5}})", "negative price"},
        {R"({"kind": "decoration", "id": "A", "model": {"name": "A", "bones": [{"name": "B", "shape": "cone"}]}})",
         "bad model"},
    };
    for (const Case& c : cases)
    {
        try
        {
            MuseumObjectConfigFromJson(nlohmann::json::parse(c.json));
            ADD_FAILURE() << c.json << " was read";
        }
        catch (const std::exception& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    // Kind and id are enough: the size falls back to 1x1x1 and the object name to the id.
    auto bench = MuseumObjectConfigFromJson(nlohmann::json::parse(R"({"kind": "decoration", "id": "B"})"));
    EXPECT_TRUE(bench->IsDecorationItem());
    EXPECT_EQ(bench->Dimensions(), (Vector3Int{1, 1, 1}));
    EXPECT_EQ(bench->ObjectName(), "B");
}

} // namespace
