/*
 * Round-trips inventory records through LegacyFormat in memory and checks that foreign, shortened
 * or renamed input throws Nrbf::FormatError. Fossil builds a varied but repeatable entry from its
 * index, and both tests use it, so a failure shows the same data on each run. No fixture file is
 * involved: writer and reader are checked only against each other.
 */
#include "legacy-save/LegacyFormat.h"

#include <gtest/gtest.h>

namespace
{
using namespace Cretavale;

// The different moduli mix the cases, so 30 entries in a row already meet each mix of name, bone
// and mesh list. Fossil(4), for instance, has the non-ASCII name, id 5, no bone text, an empty
// mesh list, rarity 1 and revealed set.
LegacyFossilData Fossil(int i)
{
    LegacyFossilData fossil;
    fossil.dinossaur = i % 2 ? "Stegosaurus" : "Tricerátops";
    fossil.dinossaurId = i % 16 + 1;
    fossil.nameString = "DinoName_" + *fossil.dinossaur;
    fossil.fossil = i % 5 == 4 ? std::optional<std::string>() : "Bone" + std::to_string(i % 5);
    if (i % 3 == 0)
        fossil.fossilMeshNames = std::vector<std::string>{*fossil.dinossaur, "Mesh" + std::to_string(i)};
    else if (i % 3 == 1)
        fossil.fossilMeshNames = std::vector<std::string>{};
    fossil.rarity = i % 3;
    fossil.totalTimeToRevealInSeconds = 20 * i;
    fossil.startAnalysisTimeTicks = 638000000000000000 + i;
    fossil.timeFoundTicks = INT64_MAX - i;
    fossil.revealed = i % 4 == 0;
    fossil.inAnalysis = i % 4 == 1;
    fossil.analysisState = i % 5;
    fossil.originalExpeditionId = -i;
    return fossil;
}

// Our writer's inventory files read back as written: empty and missing lists, many entries (shared texts,
// reused class metadata, long runs of nulls), texts outside ASCII.
TEST(LegacyInventory, RecordsOfEveryShapeComeBackAsWritten)
{
    InventoryData data;
    data.fossilCollected.emplace();
    for (int i = 0; i < 130; ++i)
        data.fossilCollected->push_back(Fossil(i));
    data.amberCollected.emplace();
    for (int i = 0; i < 5; ++i)
    {
        LegacyAmberData amber;
        amber.dinossaurId = i;
        amber.finishedAnalysis = i % 2 == 0;
        amber.startAnalysisTimeTicks = -i;
        data.amberCollected->push_back(amber);
    }
    data.dinossaurUnlocked = std::vector<std::string>{"Stegosaurus", "Tricerátops"};
    EXPECT_EQ(LegacyFormat::Decode<InventoryData>(LegacyFormat::Encode(data)), data);

    EXPECT_EQ(LegacyFormat::Decode<InventoryData>(LegacyFormat::Encode(InventoryData{})), InventoryData{});
    // Empty lists are not missing ones: this record must not come back as the default above.
    InventoryData empty;
    empty.fossilCollected.emplace();
    empty.amberCollected.emplace();
    empty.dinossaurUnlocked.emplace();
    EXPECT_EQ(LegacyFormat::Decode<InventoryData>(LegacyFormat::Encode(empty)), empty);
}

TEST(LegacyInventory, OtherRecordsAndCutFilesAreRefused)
{
    InventoryData data;
    data.fossilCollected = std::vector<LegacyFossilData>{Fossil(1), Fossil(2)};
    const std::string bytes = LegacyFormat::Encode(data);
    // Besides the last byte and the second half, a cut at 30 ends the file shortly after its
    // 17-byte header.
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t{30}})
        EXPECT_THROW(LegacyFormat::Decode<InventoryData>(bytes.substr(0, cut)), Nrbf::FormatError) << cut;
    // Another file's record is not an inventory, nor the other way round.
    EXPECT_THROW(LegacyFormat::Decode<InventoryData>(LegacyFormat::Encode(ExperienceSaveData{10, 2})),
                 Nrbf::FormatError);
    EXPECT_THROW(LegacyFormat::Decode<ExperienceSaveData>(bytes), Nrbf::FormatError);
    // A member renamed in the file: the class no longer has exactly its members.
    std::string renamed = bytes;
    auto at = renamed.find("dinossaurId");
    ASSERT_NE(at, std::string::npos);
    // The length stays the same and only one letter's case changes: the stream is still well
    // formed, and the comparison of member names has to refuse it.
    renamed[at] = 'D';
    EXPECT_THROW(LegacyFormat::Decode<InventoryData>(renamed), Nrbf::FormatError);
}

} // namespace
