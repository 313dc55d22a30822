/*
 * Tests dig generation on shipped balance and content: the grid and its lattice, props, carved
 * cells, harder blocks, and the placing of fossils, amber and collection items. GenerationTest
 * holds the fake services, and Make builds a generator over them. Many tests adjust a settings
 * copy, run GenerateDigsite and read the grid, the totals or the captured log; those aimed at one
 * step call GenerateGrid and then that step. CheckInvariants gathers the rules that hold whatever
 * was rolled, and Dump turns a grid into text for failure messages and replay comparison.
 */
#include "DigsiteTestSupport.h"
#include "balance/ContentNames.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "support/FakeTutorial.h"
#include "support/RecordingAnalytics.h"
#include "support/TestServices.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace digsitetest
{
namespace
{

using engine::LogLevel;
using engine::ScopedLogCapture;

// One character per cell, a block of text per layer from the top: '.' empty, 'o' plain block, the hardness of a
// harder kind, 'F', 'A', 'C' a cell of a fossil, an amber, a collection item; rows of z across.
std::string Dump(const DigsiteGenerator& generator)
{
    std::ostringstream out;
    // Counts down so the text reads like the dig seen from above: a height of 3 prints y=2, y=1,
    // y=0.
    for (int y = generator.height() - 1; y >= 0; --y)
    {
        out << "y=" << y << "\n";
        for (int x = 0; x < generator.width(); ++x)
        {
            for (int z = 0; z < generator.depth(); ++z)
            {
                const BlockSlot& slot = generator.Slot({x, y, z});
                // The digit works for hardness 0 to 9, so hardness 2 prints '2'; a larger value
                // would run into other characters.
                char c = !slot.hasBlock ? '.' : slot.isDefaultBlock ? 'o' : static_cast<char>('0' + slot.hardness);
                // A find's letter replaces the block's character, so the hardness under a find
                // does not show in the dump.
                if (slot.hasCollectable)
                {
                    switch (generator.Collectables()[slot.collectableIndex].shape->kind)
                    {
                    case ShapeKind::Fossil:
                        c = 'F';
                        break;
                    case ShapeKind::Amber:
                        c = 'A';
                        break;
                    case ShapeKind::CollectionItem:
                        c = 'C';
                        break;
                    }
                }
                out << c;
            }
            out << "\n";
        }
    }
    return out.str();
}

// The framework builds a new fixture for each test, so the fakes start from their defaults there.
// A test that loops over cases shares one set of fakes and has to reset them itself.
class GenerationTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Cretavale::GameBalanceManager::Reset();
    }

    // Takes the settings by value, so a caller that passes a copy can still compare results with
    // its own. The services get plain pointers to random and to the fixture's fakes, so these must
    // outlive the generator's use of them.
    DigsiteGenerator Make(DigsiteGenerationSettings settings, engine::IRandom& random)
    {
        DigsiteGenerationServices services;
        services.random = &random;
        services.amber = &amber;
        services.collections = &collections;
        services.tutorial = tutorial.get();
        return DigsiteGenerator(std::move(settings), services);
    }

    FakeAmberSource amber;
    FakeCollectionSource collections;
    std::shared_ptr<testing_support::FakeTutorial> tutorial = std::make_shared<testing_support::FakeTutorial>(true);
};

// Everything a generated visit must hold, whatever the rolls.
void CheckInvariants(const DigsiteGenerator& g, const DigsiteAmberPlacement& amberPlacement, const std::string& label)
{
    SCOPED_TRACE(label);
    // A failed ASSERT leaves this function but not the calling test. It stops here because the
    // checks below rely on these dimensions.
    ASSERT_EQ(g.width(), 5);
    ASSERT_EQ(g.height(), 3);
    ASSERT_EQ(g.depth(), 18);
    std::map<int, int> cellsOf;
    for (const BlockSlot& slot : g.Grid())
    {
        const Vector3Int c = slot.gridCoordenates;
        // The front edge is a staircase: z 0 to 2 in the bottom layer, 0 to 1 in the middle, 0
        // alone on top. That makes 6 cells for each x, 30 of the grid's 270.
        EXPECT_EQ(slot.forceEmptyBlock, c.y + c.z <= 2);
        if (slot.forceEmptyBlock)
        {
            EXPECT_TRUE(slot.isDefaultBlock) << "a harder block on the front edge";
            EXPECT_FALSE(slot.hasCollectable) << "a find on the front edge";
        }
        // Carving goes from the top down, so a gap below a standing block would mean the order was
        // broken.
        if (!slot.hasBlock)
            for (int y = c.y + 1; y < g.height(); ++y)
            {
                EXPECT_FALSE(g.Slot({c.x, y, c.z}).hasBlock) << "a block above an empty cell";
            }
        if (slot.hasCollectable)
        {
            EXPECT_TRUE(slot.hasBlock) << "a find's cell was emptied";
            // Counts the slots that point at each find, to be compared with the find's own cell
            // list below.
            ++cellsOf[slot.collectableIndex];
        }
        else
        {
            EXPECT_EQ(slot.collectableIndex, -1);
        }
        // The height test comes first because the top layer has no cell above it to look up.
        if (c.y < g.height() - 1 && g.Slot({c.x, c.y + 1, c.z}).hasBlock)
        {
            EXPECT_TRUE(!slot.cover && !slot.prop) << "a cover under a block";
        }
    }
    int fossils = 0, ambers = 0, items = 0;
    for (size_t i = 0; i < g.Collectables().size(); ++i)
    {
        const PlacedCollectable& find = g.Collectables()[i];
        // Odd rows are shifted sideways by a quarter of the diagonal, so the same offsets anchored
        // on an odd row would give a different shape in space.
        EXPECT_EQ(find.anchor.z % 2, 0) << "an anchor on an odd row";
        // A slot holds one find index, so if two finds took the same cell, one would come up
        // short: a find of 4 cells would be counted 3 times.
        EXPECT_EQ(cellsOf[static_cast<int>(i)], static_cast<int>(find.cells.size())) << "cells shared by two finds";
        for (Vector3Int cell : find.cells)
        {
            EXPECT_TRUE(g.InBounds(cell));
        }
        switch (find.shape->kind)
        {
        case ShapeKind::Fossil:
        {
            ++fossils;
            bool nearTop = false;
            // One cell near the top is enough; the rest of the bone may lie deeper. With height 3,
            // a fossilMinDepth of 0 asks for y 2, and 1 asks for y 1 or 2.
            for (Vector3Int cell : find.cells)
                nearTop |= cell.y >= g.height() - g.Settings().visit.fossilMinDepth - 1;
            EXPECT_TRUE(nearTop) << "a fossil too deep";
            EXPECT_FALSE(find.fossil.Name().empty());
            break;
        }
        case ShapeKind::Amber:
            ++ambers;
            // An amber hardness below 1 counts as the plain block's hardness of 1, hence the max.
            EXPECT_EQ(g.Slot(find.anchor).hardness, std::max(amberPlacement.BlockHardness, 1));
            EXPECT_NE(std::ranges::find(amberPlacement.SpawnAllowedLayers, find.anchor.y),
                      amberPlacement.SpawnAllowedLayers.end());
            break;
        case ShapeKind::CollectionItem:
            ++items;
            break;
        }
    }
    // Other tests read the totals without walking the list, so both must agree.
    EXPECT_EQ(fossils, g.FossilTotal);
    EXPECT_EQ(ambers, g.AmberTotal);
    EXPECT_EQ(items, g.CollectionItemTotal);
}

TEST_F(GenerationTest, EveryShippedDigsiteHoldsTheGridsInvariantsOverManySeeds)
{
    // Six digsites with 25 seeds give 150 digs. The same seed feeds both the visit and the
    // generator, through separate Random objects.
    for (int32_t digsite = 0; digsite < 6; ++digsite)
        for (uint64_t seed = 1; seed <= 25; ++seed)
        {
            auto settings = Settings(Visit(digsite, seed));
            // Amber at the hardness of the digsite's first harder kind.
            amber.placement->BlockHardness =
                DigContent::Shipped()->FindBlock(settings.visit.blocksAmountList[0].blockPrefab)->hardness;
            // The amber fake lives through the whole loop; without this the streaks of one dig
            // would carry into the luck roll of the next.
            amber.save->ResetAppearanceStreaks();
            engine::Random random(seed);
            DigsiteGenerator generator = Make(settings, random);
            generator.GenerateDigsite();
            // The dump goes into the label, so a failed check prints the layout that caused it.
            CheckInvariants(generator, *amber.placement,
                            "digsite " + std::to_string(digsite) + " seed " + std::to_string(seed) + "\n" +
                                Dump(generator));
            EXPECT_EQ(generator.FossilTotal, static_cast<int>(settings.visit.fossilConfigList.size()))
                << "room for every bone in a fresh grid";
        }
}

TEST_F(GenerationTest, EveryShippedAmberEntryAsksAHardnessItsDigsitesBlocksHave)
{
    std::ifstream file(std::string(CRETAVALE_ASSETS_DIR) + "/RemoteConfig/Lab.json");
    const auto entries = nlohmann::json::parse(file)["Amber"]["DigsiteAmberSettings"];
    // Expects as many amber entries as there are digsite names.
    ASSERT_EQ(entries.size(), Cretavale::ContentNames::Digsites.size());
    for (const auto& entry : entries)
    {
        const int32_t digsite = entry["DigsiteId"].get<int32_t>();
        const int32_t hardness = entry["BlockHardness"].get<int32_t>();
        std::set<int32_t> held = {1}; // the plain block
        // Collects the hardnesses the visit's block kinds can offer. A kind without a template
        // adds nothing, so it cannot satisfy an amber entry.
        for (const auto& blocks : Visit(digsite, 1).blocksAmountList)
            if (const auto* kind = DigContent::Shipped()->FindBlock(blocks.blockPrefab))
                held.insert(kind->hardness);
        // Hardness 1 or less means the plain block, so it needs no harder kind in the visit.
        EXPECT_TRUE(hardness <= 1 || held.contains(hardness))
            << "digsite " << digsite << " never holds amber: no block of hardness " << hardness;
    }
}

TEST_F(GenerationTest, ASeedReplaysTheSameVisitAndTheDumpShowsIt)
{
    // The visit always comes from seed 7, and the argument seeds the generator alone. A difference
    // between run(7) and run(8) therefore comes from generation and not from another visit.
    auto run = [&](uint64_t seed)
    {
        engine::Random random(seed);
        DigsiteGenerator generator = Make(Settings(Visit(0, 7)), random);
        generator.GenerateDigsite();
        return Dump(generator);
    };
    const std::string first = run(7);
    std::cout << "Digsite 0, seed 7:\n" << first;
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
}

TEST_F(GenerationTest, TheLatticePutsOddRowsHalfADiagonalAcross)
{
    engine::Random random(1);
    auto settings = Settings(Visit(0, 1));
    settings.origin = {1, 2, 3};
    DigsiteGenerator generator = Make(settings, random);
    // Laying the grid is enough to set the positions, so nothing is distributed or carved here.
    generator.GenerateGrid();
    const float d = DigsiteGenerator::Diagonal;
    struct Case
    {
        Vector3Int cell;
        engine::Vector3 position;
    };
    // A step in x adds half a diagonal, a step in z a quarter, and a step in y 0.5; an odd z adds
    // another quarter to x. For cell (2, 2, 3) from origin (1, 2, 3), x is 1 + 2 * 0.5d + 0.25d =
    // 1 + 1.25d, y is 2 + 2 * 0.5 = 3, and z is 3 + 3 * 0.25d.
    for (const Case& c : std::vector<Case>{{{0, 0, 0}, {1, 2, 3}},
                                           {{1, 0, 0}, {1 + 0.5f * d, 2, 3}},
                                           {{0, 0, 1}, {1 + 0.25f * d, 2, 3 + 0.25f * d}},
                                           {{2, 2, 3}, {1 + 1.25f * d, 3, 3 + 0.75f * d}}})
    {
        const engine::Vector3 p = generator.Slot(c.cell).position;
        EXPECT_NEAR(p.x, c.position.x, 1e-5f) << c.cell.x << c.cell.y << c.cell.z;
        EXPECT_NEAR(p.y, c.position.y, 1e-5f);
        EXPECT_NEAR(p.z, c.position.z, 1e-5f);
    }
}

TEST_F(GenerationTest, ThePropRollWalksTheWeightsInOrder)
{
    struct Case
    {
        int32_t r;
        ExpeditionTheme theme;
        bool cover;
        std::string prop;
    };
    // Weights: Empty 1, Cover 2, Fern 3 (sum 6).
    const std::vector<Case> cases = {
        {0, ExpeditionTheme::FOREST, false, ""},    {1, ExpeditionTheme::FOREST, true, ""},
        {2, ExpeditionTheme::FOREST, true, ""},     {3, ExpeditionTheme::FOREST, true, "Fern"},
        {5, ExpeditionTheme::FOREST, true, "Fern"}, {3, ExpeditionTheme::CAVE, false, "Fern"},
        {1, ExpeditionTheme::SNOW, true, ""},
    };
    // The running sums are 1, 3 and 6, so r = 0 lands on Empty, 1 and 2 on Cover, and 3 to 5 on
    // Fern. A fern also brings a cover in the forest but not in the cave.
    for (const Case& c : cases)
    {
        auto settings = Settings(Visit(0, 1));
        settings.visit.theme = c.theme;
        settings.propStats = {{"Empty", 1}, {"Cover", 2}, {"Fern", 3}};
        ScriptedRandom random(1);
        DigsiteGenerator generator = Make(settings, random);
        generator.GenerateGrid();
        // A top-layer cell has no block above it, and y + z = 7 keeps it off the front edge, so
        // neither can suppress the prop.
        BlockSlot& slot = generator.Slot({0, 2, 5});
        // Scripted after GenerateGrid so that no draw made there can use up the picks. The first
        // pick is the weight roll.
        random.picks = {c.r, 0};
        generator.SetBlockProps(slot);
        SCOPED_TRACE("r = " + std::to_string(c.r) + ", theme " + std::to_string(static_cast<int>(c.theme)));
        EXPECT_EQ(slot.cover != nullptr, c.cover);
        if (slot.cover)
        {
            EXPECT_EQ(slot.cover->theme, c.theme);
        }
        // A missing prop compares as an empty name, which is how the table writes no prop.
        EXPECT_EQ(slot.prop ? slot.prop->id : std::string(), c.prop);
    }
}

TEST_F(GenerationTest, UnknownPropsAndBlockKindsAreLeftOutWithALogLine)
{
    ScopedLogCapture log;
    auto settings = Settings(Visit(0, 1));
    // The unknown prop has five times the weight of the fern, so if it were not left out it would
    // dominate the roll.
    settings.propStats = {{"Fern", 1}, {"Volcano", 5}};
    // Both bad kinds are added behind the shipped ones, so generation has to get past them and
    // still finish.
    settings.visit.blocksAmountList.push_back({"", 3});
    settings.visit.blocksAmountList.push_back({"Marble", 3});
    engine::Random random(3);
    DigsiteGenerator generator = Make(settings, random);
    generator.GenerateDigsite();
    EXPECT_TRUE(log.Contains("The prop \"Volcano\" of digsite 0 has no template", LogLevel::Error));
    EXPECT_TRUE(log.Contains("The block kind \"Marble\" of digsite 0 has no template", LogLevel::Error));
    EXPECT_TRUE(log.Contains("The block kind \"\" of digsite 0 has no template", LogLevel::Error));
    for (const BlockSlot& slot : generator.Grid())
        if (slot.prop)
        {
            EXPECT_EQ(slot.prop->id, "Fern");
        }
}

TEST_F(GenerationTest, ASetupThatCannotBuildAGridThrows)
{
    engine::Random random(1);
    auto badBlock = Settings(Visit(0, 1));
    badBlock.visit.defaultBlock = "../Soil";
    // The throw comes while the generator is being built, before any generation step is called.
    EXPECT_THROW(Make(badBlock, random), std::runtime_error);
    auto badSize = Settings(Visit(0, 1));
    // One zero dimension is enough to be refused, even though the other two are valid.
    badSize.visit.dimensions = {5, 0, 18};
    EXPECT_THROW(Make(badSize, random), std::runtime_error);
}

TEST_F(GenerationTest, EmptyCellsAreCarvedTopDownAndStopAfter200MissesInARow)
{
    ScopedLogCapture log;
    auto settings = Settings(Visit(0, 2));
    // Cells of a find keep their blocks, so leaving out the bones frees more of the grid for
    // carving.
    settings.visit.fossilConfigList.clear();
    // Far more than the 270 cells of the grid, so the target cannot be met and the run has to end
    // by the miss limit.
    settings.visit.emptySpaces = 10'000;
    engine::Random random(2);
    DigsiteGenerator generator = Make(settings, random);
    generator.GenerateDigsite();
    EXPECT_TRUE(log.Contains("empty cells could be carved after 200 misses in a row", LogLevel::Warning));
    int empty = 0;
    for (const BlockSlot& slot : generator.Grid())
        empty += slot.hasBlock ? 0 : 1;
    EXPECT_GT(empty, 50) << "most of the grid can be carved from the top";
    // The front edge can be emptied too.
    int frontEmptied = 0;
    // forceEmptyBlock marks the front edge but does not mean the cell is already empty, so
    // hasBlock is checked as well.
    for (const BlockSlot& slot : generator.Grid())
        frontEmptied += slot.forceEmptyBlock && !slot.hasBlock ? 1 : 0;
    EXPECT_GT(frontEmptied, 0);
}

TEST_F(GenerationTest, ABlockKindThatCannotBeMetStopsAfter50RefusedCells)
{
    ScopedLogCapture log;
    auto settings = Settings(Visit(0, 3));
    // Again more than the grid can hold, so placing ends by the refusal limit and not by reaching
    // the amount.
    settings.visit.blocksAmountList = {{"Clay", 10'000}};
    engine::Random random(3);
    DigsiteGenerator generator = Make(settings, random);
    generator.GenerateDigsite();
    EXPECT_TRUE(log.Contains("blocks of \"Clay\" found room after 50 refused cells", LogLevel::Warning));
}

TEST_F(GenerationTest, AFindThatFitsNowhereIsLeftOutWithALogLine)
{
    ScopedLogCapture log;
    // Works on a copy, because the shipped content is shared and the other tests need its shapes
    // unchanged.
    auto content = std::make_shared<DigContent>(*DigContent::Shipped());
    // Even an anchor at x = 0 puts the second cell at x = 9, while the grid ends at x = 4, so
    // every try must fail.
    for (ShapeContent& shape : content->shapes)
        if (shape.kind == ShapeKind::CollectionItem || shape.id == "Fossil_Skull")
            shape.cells = {{0, 0, 0}, {9, 0, 0}}; // wider than the grid
    auto settings = Settings(Visit(0, 4));
    settings.content = content;
    Cretavale::Expedition::DigsiteFossilConfig skull;
    skull.DinoId = 1;
    skull.name = "Skull";
    settings.visit.fossilConfigList = {skull};
    engine::Random random(4);
    DigsiteGenerator generator = Make(settings, random);
    generator.GenerateDigsite();
    EXPECT_EQ(generator.FossilTotal, 0);
    EXPECT_EQ(generator.CollectionItemTotal, 0);
    // The two limits differ: a bone is given up after 51 tries, the collection item after 510.
    EXPECT_TRUE(log.Contains("The bone \"Skull\" found no room after 51 tries", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("No room for the collection item of digsite 0 after 510 tries", LogLevel::Warning));
}

TEST_F(GenerationTest, ACollectionItemNeedsThePermissionBeforeItsLuckRoll)
{
    struct Case
    {
        bool maySpawn, appears;
        int rolls, placed;
    };
    // Without permission the luck roll is not even asked for; with permission but no luck there is
    // one roll and no item; with both there is one roll and one item.
    for (const Case& c : std::vector<Case>{{false, true, 0, 0}, {true, false, 1, 0}, {true, true, 1, 1}})
    {
        // Clears the roll counter too, which would otherwise add up over the cases.
        collections = {};
        collections.maySpawn = c.maySpawn;
        collections.appears = c.appears;
        engine::Random random(5);
        DigsiteGenerator generator = Make(Settings(Visit(0, 5)), random);
        generator.GenerateDigsite();
        EXPECT_EQ(collections.rolls, c.rolls);
        EXPECT_EQ(generator.CollectionItemTotal, c.placed);
    }
}

TEST_F(GenerationTest, AmberIsPlacedOnlyWhenEligibleAndTheStreakRecordsWhatHappened)
{
    // The defaults describe amber that is placed, so a row names just what differs. Rows with
    // rolls = 0 are stopped before the luck roll. Layer 7 lies outside layers 0 to 2, so that row
    // passes the roll and then finds no place.
    struct Case
    {
        std::string label;
        bool unlocked = true;
        bool hasConfig = true;
        bool revealed = true;
        int32_t hardness = 2;
        std::vector<int32_t> layers = {0, 1};
        int rolls = 1;
        bool placed = true;
        int notPlaced = 0;
        const char* log = nullptr;
    };
    const std::vector<Case> cases = {
        {.label = "placed"},
        {.label = "locked", .unlocked = false, .rolls = 0, .placed = false},
        {.label = "no entry",
         .hasConfig = false,
         .rolls = 0,
         .placed = false,
         .log = "The amber balance has no entry for digsite 0"},
        {.label = "no revealed dinosaur",
         .revealed = false,
         .rolls = 0,
         .placed = false,
         .log = "Could not distribute amber because no Dino from this digsite was revealed yet!"},
        {.label = "no block of that hardness",
         .hardness = 9,
         .rolls = 0,
         .placed = false,
         .log = "has no block of the amber's hardness 9"},
        {.label = "plain block", .hardness = 1},
        {.label = "nowhere to go", .layers = {7}, .placed = false, .notPlaced = 1, .log = "but none fitted"},
        {.label = "no allowed layer is nowhere", .layers = {}, .placed = false, .notPlaced = 1, .log = "but none fitted"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ScopedLogCapture log;
        // Restores the flags, placement, counters and streaks that the previous case changed.
        amber = {};
        amber.unlocked = c.unlocked;
        if (!c.hasConfig)
            amber.placement.reset();
        else
        {
            amber.placement->BlockHardness = c.hardness;
            amber.placement->SpawnAllowedLayers = c.layers;
        }
        if (!c.revealed)
            amber.revealed.clear();
        // Starting at 2, below the limit of 4, tells the outcomes apart: no roll leaves 2, and a
        // roll without a placement gives 3.
        amber.save->nonAppear = 2;
        engine::Random random(6);
        DigsiteGenerator generator = Make(Settings(Visit(0, 6)), random);
        generator.GenerateDigsite();
        EXPECT_EQ(amber.rolls, c.rolls);
        EXPECT_EQ(generator.AmberTotal > 0, c.placed);
        EXPECT_EQ(amber.notPlaced, c.notPlaced);
        if (c.log)
        {
            EXPECT_TRUE(log.Contains(c.log)) << c.log;
        }
        if (c.rolls == 0)
        {
            EXPECT_EQ(amber.save->nonAppear, 2) << "a digsite that cannot hold amber leaves the streaks alone";
        }
        else if (c.placed)
        {
            EXPECT_EQ(amber.save->appear, 1);
        }
        else
        {
            // The roll itself may have been recorded as an appearance; RecordAmberNotPlaced goes
            // back to the snapshot with 2 misses and records a third instead.
            EXPECT_EQ(amber.save->appear, 0) << "a roll that placed nothing is no appearance";
            EXPECT_EQ(amber.save->nonAppear, 3);
        }
        // Reads the placement, which a case without an entry does not have, so it runs just for
        // cases that place amber.
        if (c.placed)
            CheckInvariants(generator, *amber.placement, c.label);
    }
}

TEST_F(GenerationTest, WithoutAnAmberSourceNoAmberIsPlacedAndALineSaysSo)
{
    ScopedLogCapture log;
    engine::Random random(6);
    // Filled by hand and not through Make, so that random is the one service given.
    DigsiteGenerationServices services;
    services.random = &random;
    DigsiteGenerator generator(Settings(Visit(0, 6)), services);
    generator.GenerateDigsite();
    EXPECT_EQ(generator.AmberTotal, 0);
    EXPECT_TRUE(log.Contains("No amber source is registered; digsite 0 holds no amber"));
}

TEST_F(GenerationTest, TheOnboardingsDemandRedistributesAtMost11TimesAndClearsEveryReference)
{
    ScopedLogCapture log;
    tutorial->finished = false;
    // Four bones are demanded, but the visit below has two with a name, so no distribution can
    // meet the demand and the retries must run out.
    tutorial->fossilNames = {"Skull", "Skull", "Skull", "Skull"};
    auto settings = Settings(Visit(0, 8));
    settings.visit.fossilConfigList.clear();
    Cretavale::Expedition::DigsiteFossilConfig skull;
    skull.DinoId = 1;
    skull.name = "Skull";
    // The nameless bone stands between two good ones, which shows that skipping it does not end
    // the distribution.
    Cretavale::Expedition::DigsiteFossilConfig unnamed;
    settings.visit.fossilConfigList = {skull, unnamed, skull};
    engine::Random random(8);
    DigsiteGenerator generator = Make(settings, random);
    generator.GenerateDigsite();
    // Two and not 24: the total must start over with each of the 12 distributions.
    EXPECT_EQ(generator.FossilTotal, 2);
    // The first distribution and 11 retries each log the shortfall once, which gives 12.
    EXPECT_EQ(log.Count("forceMinFossils (4) was not assured. Redistributing fossils!", LogLevel::Error), 12u);
    EXPECT_TRUE(
        log.Contains("Even after several retries, forceMinFossils (4) was not assured. 2 fossils were placed!"));
    EXPECT_TRUE(log.Contains("A bone of the visit has no name; it is left out", LogLevel::Error));
    // Only the last distribution's cells are marked; nothing points at a cleared one.
    size_t marked = 0;
    for (const BlockSlot& slot : generator.Grid())
    {
        if (slot.hasCollectable)
        {
            ++marked;
            ASSERT_GE(slot.collectableIndex, 0);
            ASSERT_LT(slot.collectableIndex, static_cast<int>(generator.Collectables().size()));
        }
        else
        {
            EXPECT_EQ(slot.collectableIndex, -1);
        }
    }
    size_t cells = 0;
    for (const PlacedCollectable& find : generator.Collectables())
        cells += find.cells.size();
    // A mark left behind by an earlier distribution would make the marked slots outnumber the
    // cells of the finds.
    EXPECT_EQ(marked, cells);
}

TEST_F(GenerationTest, ClearFossilsDistributionLeavesNoSlotPointingAtAFind)
{
    engine::Random random(9);
    DigsiteGenerator generator = Make(Settings(Visit(2, 9)), random);
    generator.GenerateGrid();
    // Stops the test if nothing was placed, since clearing an empty distribution would prove
    // nothing.
    ASSERT_GT(generator.DoDistributeFossils(), 0);
    for (BlockSlot& slot : generator.Grid())
        if (slot.hasCollectable)
        {
            // As the scene's build leaves them.
            slot.collectable = reinterpret_cast<engine::GameObject*>(&slot);
            // The casts just provide addresses that are not null, so the clearing can be seen;
            // this test does not follow either pointer.
            slot.collectableConfig = reinterpret_cast<Collectables::DiggingCollectableConfig*>(&slot);
        }
    generator.ClearFossilsDistribution();
    EXPECT_TRUE(generator.Collectables().empty());
    for (const BlockSlot& slot : generator.Grid())
    {
        EXPECT_FALSE(slot.hasCollectable);
        EXPECT_EQ(slot.collectableIndex, -1);
        EXPECT_EQ(slot.collectable, nullptr);
        EXPECT_EQ(slot.collectableConfig, nullptr);
    }
}

TEST_F(GenerationTest, AnAnchorMustLieInTheAskedLayersAndAFossilNearTheTop)
{
    engine::Random random(10);
    auto settings = Settings(Visit(0, 10));
    settings.visit.fossilMinDepth = 0;
    DigsiteGenerator generator = Make(settings, random);
    generator.GenerateGrid();
    // With a single cell at offset zero the anchor is the find's only cell, so its y is the layer
    // under test.
    const std::vector<Vector3Int> one = {{0, 0, 0}};
    for (int i = 0; i < 30; ++i)
    {
        const std::vector<int32_t> layers = {1};
        Vector3Int anchor = generator.FindCollectableOpenPosition(one, layers, false);
        // A negative x means that no position was found. One search may miss, so the layer is
        // checked only on a hit, over 30 rounds.
        if (anchor.x >= 0)
        {
            EXPECT_EQ(anchor.y, 1);
        }
        // An empty layer list sets no limit in this call, unlike an amber entry with no allowed
        // layers, which places nothing. The depth rule alone leaves y = 2, from 3 - 0 - 1.
        anchor = generator.FindCollectableOpenPosition(one, {}, true);
        if (anchor.x >= 0)
        {
            EXPECT_EQ(anchor.y, 2) << "with no least depth a fossil lies in the top layer";
        }
    }
    // An empty offset list fits anywhere, but never counts as near the top.
    EXPECT_NE(generator.FindCollectableOpenPosition({}, {}, false).x, -1);
    // Being near the top is decided by a cell that lies there, and a shape without cells has none.
    EXPECT_EQ(generator.FindCollectableOpenPosition({}, {}, true).x, -1);
}

TEST_F(GenerationTest, TheAvailabilityEventsCountWhatWasPlaced)
{
    auto analytics = std::make_shared<testing_support::RecordingAnalytics>();
    // Registered before generation, because the events are sent while GenerateDigsite runs.
    ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
    engine::Random random(11);
    DigsiteGenerator generator = Make(Settings(Visit(0, 11)), random);
    generator.GenerateDigsite();
    // The event checks rely on this seed placing both amber and an item, so the test stops here if
    // a change in the rolls prevents that.
    ASSERT_GT(generator.AmberTotal, 0);
    ASSERT_EQ(generator.CollectionItemTotal, 1);
    auto amberEvents = analytics->Texts("amber_available");
    ASSERT_EQ(amberEvents.size(), 1u);
    // The parameters are compared as text, so the totals are converted first.
    EXPECT_EQ(amberEvents[0].parameters["bones_qty"], std::to_string(generator.FossilTotal));
    EXPECT_EQ(amberEvents[0].parameters["amber_qty"], std::to_string(generator.AmberTotal));
    auto itemEvents = analytics->Texts("fobject_available");
    ASSERT_EQ(itemEvents.size(), 1u);
    EXPECT_EQ(itemEvents[0].parameters["fobject_qty"], "1");
}

} // namespace
} // namespace digsitetest
