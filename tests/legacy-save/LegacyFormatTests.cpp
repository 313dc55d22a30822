/*
 * Checks the reader and writer of the old .NET binary save files against stored fixtures,
 * hand-built records and damaged bytes. AllCases turns eight record types into RecordCase entries,
 * so one loop can decode, re-encode or load each of them and compare the results as JSON text. The
 * LegacyFormat tests work on bytes in memory, while the DamagedLegacyFile tests go through
 * SaveManager, which must be pointed at a folder before a load runs. The offsets used for damaging
 * files belong to the stored fixtures, so replacing a fixture means finding them again.
 */
#include "LegacyTestSupport.h"
#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"
#include "legacy-save/LegacyFormat.h"
#include "legacy-save/SaveManager.h"
#include "support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace
{

using namespace Cretavale;
using legacytest::Fixture;
using legacytest::ToJson;

// One record type, seen through its file: read it to the fixtures' JSON form, rewrite what was read, and load
// it as the game does.
struct RecordCase
{
    std::string file;
    std::function<std::string(const std::string&)> readAsJson;
    std::function<std::string(const std::string&)> rewrite;
    // Loads the file from the save folder into a fresh record; returns the record's JSON form.
    std::function<std::string()> load;
    // What load must return when the file is missing or refused: the JSON of a default-constructed
    // record.
    std::string emptyJson;
};

template <class T> RecordCase Case()
{
    return {T::FileName,
            [](const std::string& bytes) { return ToJson(LegacyFormat::Decode<T>(bytes)).dump(); },
            [](const std::string& bytes) { return LegacyFormat::Encode(LegacyFormat::Decode<T>(bytes)); },
            []
            {
                // Two records keep a failed load from leaving traces: TryLoad fills loaded, and
                // record takes it over only on success. After a refused file, record is still the
                // default.
                T record;
                T loaded;
                // The path is worked out at each call, so SetFolder must have run before load
                // does.
                if (LoadUtils::TryLoad(SaveManager::PathOf(T::FileName), loaded))
                    record = loaded;
                return ToJson(record).dump();
            },
            ToJson(T{}).dump()};
}

// A type added here is covered by the fixture, rewrite, damage and missing-file tests at once, and
// needs a fixture and an .expected file under its FileName.
std::vector<RecordCase> AllCases()
{
    return {Case<PlayerData>(),
            Case<ExpeditionSaveData>(),
            Case<UpgradeData>(),
            Case<MuseumGridSaveData>(),
            Case<MuseumInventorySaveData>(),
            Case<MuseumUpgradeSaveData>(),
            Case<ExperienceSaveData>(),
            Case<UserInfoSaveData>()};
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

TEST(LegacyFormat, EachFixtureReadsToExactlyItsExpectedRecord)
{
    for (const RecordCase& c : AllCases())
    {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.readAsJson(Fixture(c.file)), Trimmed(Fixture(c.file + ".expected")));
    }
}

// The fixtures come from the .NET serializer of earlier versions: writing what was read gives the same bytes,
// object numbering, metadata reuse and null runs included.
TEST(LegacyFormat, OurWriterWritesEachFixtureByteForByte)
{
    for (const RecordCase& c : AllCases())
    {
        SCOPED_TRACE(c.file);
        std::string original = Fixture(c.file);
        std::string written = c.rewrite(original);
        EXPECT_EQ(written.size(), original.size());
        EXPECT_TRUE(written == original);
        // Runs even when the bytes differ, which tells another layout of the same data from data
        // that changed.
        EXPECT_EQ(c.readAsJson(written), c.readAsJson(original));
    }
}

// Builds the whole 160-byte file by hand, so the layout is pinned without help from the writer: 17
// bytes of header, 70 of library record, then the class record from offset 87. DamagedFiles relies
// on the same positions: 92 is the class name's length, 111 the member count, 143 the member
// types, 145 the primitive types and 147 the library id.
TEST(LegacyFormat, ExperienceSaveIsWrittenAsTheDocumentedExample)
{
    // Lowest byte first: 1250 is 0x4E2 and becomes E2 04 00 00. The cast to unsigned keeps sign
    // bits out of the shift, and -1 becomes four FF bytes.
    auto i32 = [](std::string& out, int32_t value)
    {
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * k)) & 0xFF));
    };
    // One length byte is enough below 128 characters; the longest text here, the library name, has
    // 64. A longer one would need the format's multi-byte length.
    auto text = [](std::string& out, std::string_view value)
    {
        out.push_back(static_cast<char>(value.size()));
        out.append(value);
    };
    std::string expected;
    expected.push_back(0); // header: root 1, header -1, version 1.0
    i32(expected, 1);
    i32(expected, -1);
    i32(expected, 1);
    i32(expected, 0);
    expected.push_back(12); // library 2
    i32(expected, 2);
    text(expected, "Cretavale, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    expected.push_back(5); // class with members and types, object 1
    i32(expected, 1);
    text(expected, "ExperienceSaveData");
    i32(expected, 2);
    text(expected, "currentXP");
    text(expected, "currentLevelIndex");
    expected.push_back(0); // both primitive
    expected.push_back(0);
    expected.push_back(8); // both Int32
    expected.push_back(8);
    i32(expected, 2); // library 2
    i32(expected, 1250);
    i32(expected, 6);
    expected.push_back(11); // message end

    ExperienceSaveData record;
    record.currentXP = 1250;
    record.currentLevelIndex = 6;
    EXPECT_TRUE(LegacyFormat::Encode(record) == expected);
    EXPECT_TRUE(Fixture("ExperienceSave.data") == expected);
}

TEST(LegacyFormat, APlayerFileWithTheOlderConsentTypeKeepsItsAnswer)
{
    PlayerData record;
    record.playerName = "Mary Anning";
    record.firstSessionPassed = true;
    record.consentStatus = QuillGames::ConsentStatus::Refused;
    // The second argument selects the form in which the consent type is written; the last check
    // leaves it at its default. Decode is told neither and has to recognise both.
    std::string old = LegacyFormat::Encode(record, LegacyFormat::ConsentType::GameLibrary);
    // Older files name the type without namespace and in the game's assembly, with no privacy library.
    EXPECT_EQ(old.find("PrivacyPolicyGDPR"), std::string::npos);
    EXPECT_EQ(old.find("QuillGames."), std::string::npos);
    EXPECT_NE(old.find("ConsentStatus"), std::string::npos);
    EXPECT_EQ(LegacyFormat::Decode<PlayerData>(old), record);
    EXPECT_EQ(LegacyFormat::Decode<PlayerData>(LegacyFormat::Encode(record)), record);
}

// Versions before 1.21.3 kept the tutorial's progress in the player file. Such a file still reads (consent and
// first session kept), is written back with those members so the tutorial's migration can run on it again, and
// gives the tutorial's members on their own; a later file has none.
TEST(LegacyFormat, APlayerFileOfAVersionBefore1213KeepsItsTutorialMembers)
{
    PlayerData player;
    player.playerName = "Mary Anning";
    player.firstSessionPassed = true;
    player.consentStatus = QuillGames::ConsentStatus::Agreed;
    OldTutorialData tutorial;
    tutorial.tutorialPart = 2;
    tutorial.currentTutorialSectionName = "Mary Anning"; // the same text twice: stored once, referred to after
    tutorial.shouldResetTutorialFossilTimer = true;
    tutorial.currentTutorialPartRestarts = 3;
    tutorial.tutorialDone = false;
    // An optional member: when set, the writer adds the tutorial's members to the player class;
    // when reset, they are left out of the file.
    player.tutorialBefore1213 = tutorial;

    for (auto consent : {LegacyFormat::ConsentType::PrivacyPackage, LegacyFormat::ConsentType::GameLibrary})
    {
        std::string older = LegacyFormat::Encode(player, consent);
        EXPECT_NE(older.find("tutorialDone"), std::string::npos);
        EXPECT_EQ(LegacyFormat::Decode<PlayerData>(older), player);
        EXPECT_EQ(LegacyFormat::Decode<OldTutorialData>(older), tutorial);
    }

    PlayerData later = player;
    later.tutorialBefore1213.reset();
    std::string bytes = LegacyFormat::Encode(later);
    EXPECT_EQ(bytes.find("tutorialPart"), std::string::npos);
    // Absence is reported by throwing, not by a default OldTutorialData, so a later file can't be
    // mistaken for a tutorial at its start.
    EXPECT_THROW(LegacyFormat::Decode<OldTutorialData>(bytes), Nrbf::FormatError);
    EXPECT_THROW(LegacyFormat::Decode<OldTutorialData>(Fixture("Player.data")), Nrbf::FormatError);
}

// Records the fixtures do not show: empty and missing containers, many entries (runs of nulls past 255, larger
// hash sizes, metadata reuse), texts outside ASCII, every date kind.
TEST(LegacyFormat, RecordsOfEveryShapeComeBackAsWritten)
{
    // The 301 entries need a list capacity of 512, which leaves 211 unused slots. Room and object
    // names repeat while the unique ids do not, and the last entry has its three texts missing.
    MuseumGridSaveData grid;
    grid.isInitialized = true;
    grid.museumObjectsList.emplace();
    for (int i = 0; i < 300; ++i)
        grid.museumObjectsList->push_back({"u" + std::to_string(i), i % 2 ? "Triceratops" : "Fern_Planter",
                                           i % 3 ? "ROOM_1" : "Sala_Jurásica", 90 * (i % 4) - 180, i % 2 == 0, i,
                                           -i});
    grid.museumObjectsList->push_back({std::nullopt, std::nullopt, std::nullopt, 0, false, 0, 0});
    EXPECT_EQ(LegacyFormat::Decode<MuseumGridSaveData>(LegacyFormat::Encode(grid)), grid);
    EXPECT_EQ(LegacyFormat::Decode<MuseumGridSaveData>(LegacyFormat::Encode(MuseumGridSaveData{})),
              MuseumGridSaveData{});

    MuseumInventorySaveData stash;
    stash.museumInventoryIdList.emplace();
    // The first 130 entries share one text and the next 130 all differ (Bench_130 to Bench_259),
    // so repeated and new texts meet in one array. 260 entries in 512 slots leave 252 nulls.
    for (int i = 0; i < 260; ++i)
        stash.museumInventoryIdList->push_back(i < 130 ? "Stegosaurus" : "Bench_" + std::to_string(i));
    std::string stashBytes = LegacyFormat::Encode(stash);
    EXPECT_EQ(LegacyFormat::Decode<MuseumInventorySaveData>(stashBytes), stash);
    stash.museumInventoryIdList->resize(257); // 512 slots: a run of 255 nulls fits one byte, 256 does not
    EXPECT_EQ(LegacyFormat::Decode<MuseumInventorySaveData>(LegacyFormat::Encode(stash)), stash);

    ExpeditionSaveData expeditions;
    expeditions.locationSaveDict.emplace();
    // Forty locations with keys -5 to 34 cover three states of the inner map: missing for id 3,
    // empty where id is a multiple of 7, filled otherwise. Id 6 gets the keys 0, 11, 22, 33, 44
    // and 55, alternating false and true.
    for (int id = 0; id < 40; ++id)
    {
        ExpeditionLocationSaveData location;
        location.isUnlocked = id % 2 == 0;
        if (id != 3)
        {
            location.dinossaurIdFoundDict.emplace();
            for (int dino = 0; dino < id % 7; ++dino)
                (*location.dinossaurIdFoundDict)[dino * 11] = dino % 2 == 1;
        }
        (*expeditions.locationSaveDict)[id - 5] = location;
    }
    EXPECT_EQ(LegacyFormat::Decode<ExpeditionSaveData>(LegacyFormat::Encode(expeditions)), expeditions);
    EXPECT_EQ(LegacyFormat::Decode<ExpeditionSaveData>(LegacyFormat::Encode(ExpeditionSaveData{})),
              ExpeditionSaveData{});

    UpgradeData upgrades;
    upgrades.upgrades = std::map<std::string, int32_t>{{"Velociraptor", 3}, {"Ankylosaurus", -1}};
    upgrades.upgradeKeys = std::vector<std::string>{};
    EXPECT_EQ(LegacyFormat::Decode<UpgradeData>(LegacyFormat::Encode(upgrades)), upgrades);

    MuseumUpgradeSaveData rooms;
    rooms.museumUpgradeUnlockStatusDict = std::map<std::string, bool>{};
    EXPECT_EQ(LegacyFormat::Decode<MuseumUpgradeSaveData>(LegacyFormat::Encode(rooms)), rooms);

    UserInfoSaveData session;
    // Three kinds with three edge values: a local midnight, the greatest tick count, and a count
    // ending in 1, a single 100 ns tick past a whole second. A double would round that last one,
    // as doubles lie 128 apart at this size.
    session.lastSessionDate = engine::DateTime(2024, 3, 1, 0, 0, 0, 0, engine::DateTimeKind::Local);
    session.inAppReviewShowDate = engine::DateTime(engine::DateTime::MaxTicks, engine::DateTimeKind::Utc);
    session.hurryAdRefreshDate = engine::DateTime(638456508000000001, engine::DateTimeKind::Unspecified);
    session.dinosThatHaveShownPosePopup = std::vector<int32_t>{};
    session.dinosThatHaveShownSkinPopup = std::vector<int32_t>{};
    session.hurryAdCounter = INT32_MIN;
    session.sessionsPlayed = INT32_MAX;
    EXPECT_EQ(LegacyFormat::Decode<UserInfoSaveData>(LegacyFormat::Encode(session)), session);

    PlayerData player;
    player.playerName = "";
    player.consentStatus = static_cast<QuillGames::ConsentStatus>(7);
    EXPECT_EQ(LegacyFormat::Decode<PlayerData>(LegacyFormat::Encode(player)), player);
}

TEST(LegacyFormat, ListCapacityAndHashSizeFollowTheGrowthOfTheOriginalCollections)
{
    // An empty list has no slots, the first element makes four, and the capacity doubles from
    // there, up to 512 for 300 entries. The unused slots are written as nulls, so a wrong capacity
    // changes the file's bytes.
    EXPECT_EQ(LegacyFormat::ListCapacity(0), 0);
    EXPECT_EQ(LegacyFormat::ListCapacity(1), 4);
    EXPECT_EQ(LegacyFormat::ListCapacity(4), 4);
    EXPECT_EQ(LegacyFormat::ListCapacity(5), 8);
    EXPECT_EQ(LegacyFormat::ListCapacity(300), 512);
    // A .NET dictionary starts at 3 buckets and, when full, takes the first size in its prime
    // table that is at least twice the old one: 3, 7, 17, 37, 89. Eight entries thus pass 3 and 7
    // and end at 17. After 37 comes 89, not 79, because the table skips some primes.
    EXPECT_EQ(LegacyFormat::DictionaryHashSize(0), 0);
    EXPECT_EQ(LegacyFormat::DictionaryHashSize(1), 3);
    EXPECT_EQ(LegacyFormat::DictionaryHashSize(3), 3);
    EXPECT_EQ(LegacyFormat::DictionaryHashSize(4), 7);
    EXPECT_EQ(LegacyFormat::DictionaryHashSize(8), 17);
    EXPECT_EQ(LegacyFormat::DictionaryHashSize(18), 37);
    EXPECT_EQ(LegacyFormat::DictionaryHashSize(38), 89);
}

// ---- damaged files ----

std::string Patched(std::string bytes, size_t offset, std::string_view replacement)
{
    // Takes away as many bytes as it puts in, so later offsets stay valid; the replacement has to
    // fit before the end.
    bytes.replace(offset, replacement.size(), replacement);
    return bytes;
}

std::string Spliced(std::string bytes, size_t offset, size_t count, std::string_view replacement)
{
    return bytes.replace(offset, count, replacement);
}

// Changes one occurrence, the first or, with last set, the final one. A text that is not found
// throws, since a case left undamaged would fail far from its cause. With texts of equal length
// the length prefixes stay right, and the reader gets as far as the changed text itself.
std::string Replaced(std::string bytes, std::string_view from, std::string_view to, bool last = false)
{
    auto at = last ? bytes.rfind(from) : bytes.find(from);
    if (at == std::string::npos)
        throw std::runtime_error("fixture does not hold " + std::string(from));
    return bytes.replace(at, from.size(), to);
}

// Returns four chars even for zero, which a literal passed as string_view would cut at its first
// null byte. For example, 77 becomes 4D 00 00 00.
std::string I32Bytes(int32_t value)
{
    std::string out;
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * k)) & 0xFF));
    return out;
}

// file must be one of the names in AllCases, because the test looks up the loader by it.
struct Damaged
{
    std::string what;
    std::string file;
    std::string bytes;
};

std::vector<Damaged> DamagedFiles()
{
    std::vector<Damaged> cases;
    for (const RecordCase& c : AllCases())
    {
        std::string good = Fixture(c.file);
        // The header is 17 bytes, so 16 cuts it one short, 17 leaves a header with no records, and
        // the last cut takes away only the end marker. In the 160-byte experience file, 60 and 80
        // both fall inside the library name.
        for (size_t cut : {size_t{0}, size_t{1}, size_t{16}, size_t{17}, size_t{60}, good.size() / 2,
                           good.size() - 1})
            cases.push_back({"truncated at " + std::to_string(cut), c.file, good.substr(0, cut)});
        cases.push_back({"trailing bytes", c.file, good + "x"});
    }
    std::string experience = Fixture("ExperienceSave.data");
    cases.push_back({"wrong class name length", "ExperienceSave.data", Patched(experience, 92, "\x7f")});
    // A length is stored seven bits to a byte, the top bit meaning that more follow. These five
    // bytes give 35 one bits, more than an int32 can hold, and also cover the first four letters
    // of the name.
    cases.push_back({"length of five bytes", "ExperienceSave.data", Patched(experience, 92, "\xff\xff\xff\xff\x7f")});
    cases.push_back({"huge member count", "ExperienceSave.data", Patched(experience, 111, I32Bytes(INT32_MAX))});
    cases.push_back({"negative member count", "ExperienceSave.data", Patched(experience, 111, I32Bytes(-1))});
    cases.push_back({"member type unknown", "ExperienceSave.data", Patched(experience, 143, "\x09")});
    cases.push_back({"member typed as another primitive", "ExperienceSave.data", Patched(experience, 145, "\x07")});
    cases.push_back({"undeclared library", "ExperienceSave.data", Patched(experience, 147, I32Bytes(9))});
    cases.push_back({"format version 2", "ExperienceSave.data", Patched(experience, 9, I32Bytes(2))});
    // Offset 1 holds the id of the root object: 0 names none, and 77 is an id that no object in
    // this file has.
    cases.push_back({"no root", "ExperienceSave.data", Patched(experience, 1, I32Bytes(0))});
    cases.push_back({"root not in the stream", "ExperienceSave.data", Patched(experience, 1, I32Bytes(77))});
    // The three foreign names are as long as the ones they replace, 18, 10 and 9 characters, so
    // only the comparison with the expected names can refuse them.
    cases.push_back({"foreign class name", "ExperienceSave.data",
                     Replaced(experience, "ExperienceSaveData", "System.Diagnostics")});
    cases.push_back({"foreign assembly", "ExperienceSave.data", Replaced(experience, "Cretavale,", "Malicious,")});
    cases.push_back({"foreign member name", "ExperienceSave.data", Replaced(experience, "currentXP", "currentHP")});

    std::string player = Fixture("Player.data");
    // 0x18 is 24, the length of both names. The bytes around the name are part of the search, so a
    // mention of it with other neighbours is not the one changed.
    cases.push_back({"foreign consent class", "Player.data",
                     Replaced(player, "\x18QuillGames.ConsentStatus\x01", "\x18QuillGames.Process_Start\x01")});
    cases.push_back({"foreign consent assembly", "Player.data",
                     Replaced(player, "PrivacyPolicyGDPR, Version", "PrivacyPolicyEVIL, Version")});
    cases.push_back({"boolean of 2", "Player.data", Patched(player, 353, "\x02")});
    // 0xC3 opens a two-byte character, but 0x28 cannot continue it. The text stays six bytes long.
    cases.push_back({"text that is not UTF-8", "MuseumInventorySave.data",
                     Replaced(Fixture("MuseumInventorySave.data"), "RAPTOR", "RAPT\xc3\x28")});

    std::string stash = Fixture("MuseumInventorySave.data");
    // 496 is the id inside a reference to a text; the reference's own record byte lies before it
    // at 495.
    cases.push_back({"reference out of range", "MuseumInventorySave.data", Patched(stash, 496, I32Bytes(99))});
    cases.push_back({"reference to id 0", "MuseumInventorySave.data", Patched(stash, 496, I32Bytes(0))});
    cases.push_back({"list larger than its array", "MuseumInventorySave.data", Patched(stash, 466, I32Bytes(9))});
    cases.push_back({"negative list size", "MuseumInventorySave.data", Patched(stash, 466, I32Bytes(-1))});
    cases.push_back({"duplicate object id", "MuseumInventorySave.data", Patched(stash, 501, I32Bytes(5))});
    // The five bytes of the reference, record byte and id, shrink to the single byte 10 that means
    // null. The list holds plain texts and has no place for a null.
    cases.push_back({"null inside the list", "MuseumInventorySave.data", Spliced(stash, 495, 5, "\x0a")});

    std::string upgrades = Fixture("UpgradeData.data");
    cases.push_back({"huge array length", "UpgradeData.data", Patched(upgrades, 1045, I32Bytes(INT32_MAX))});
    cases.push_back({"more nulls than elements", "UpgradeData.data", Patched(upgrades, 1039, "\x03")});

    std::string session = Fixture("UserInfoSaveData.data");
    cases.push_back({"one list used by two members", "UserInfoSaveData.data", Patched(session, 718, I32Bytes(3))});
    // Lowest byte first, so 0x3F ends up on top: it leaves the two bits of the date's kind at zero
    // and sets all 62 tick bits, about 4.6e18, while the last tick of year 9999 is about 3.2e18.
    cases.push_back({"date past the last day", "UserInfoSaveData.data",
                     Patched(session, 665, "\xff\xff\xff\xff\xff\xff\xff\x3f")});

    std::string rooms = Fixture("MuseumUpgradeSave.data");
    cases.push_back({"repeated dictionary key", "MuseumUpgradeSave.data", Replaced(rooms, "ROOM_2", "ROOM_1")});
    cases.push_back({"foreign comparer", "MuseumUpgradeSave.data",
                     Replaced(rooms, "System.Collections.Generic.GenericEqualityComparer",
                              "System.Collections.Generic.GenericEqualityCompareX", true)});

    // The fixed seed gives the same noise on each run, so a failing case can be repeated.
    std::mt19937 random(20240301);
    for (int i = 0; i < 8; ++i)
    {
        std::string noise(64 + 64 * i, '\0');
        for (char& byte : noise)
            byte = static_cast<char>(random() & 0xFF);
        cases.push_back({"random bytes " + std::to_string(i), "ExpeditionSave.data", noise});
        // Noise behind a valid header gets further into the reader.
        cases.push_back({"random records " + std::to_string(i), "ExpeditionSave.data",
                         Fixture("ExpeditionSave.data").substr(0, 87) + noise});
    }
    return cases;
}

class DamagedLegacyFile : public ::testing::Test
{
protected:
    void SetUp() override { SaveManager::SetFolder(folder_.path()); }
    testing_support::TempFolder folder_;
    // Declared after folder_ and therefore destroyed first, while the folder still exists.
    ServiceLocator::ServiceContainer run_; // the records go with the run
};

TEST_F(DamagedLegacyFile, EndsAsAnEmptyRecordWithTheFileKeptAsideAndOneError)
{
    auto cases = AllCases();
    for (const Damaged& damaged : DamagedFiles())
    {
        SCOPED_TRACE(damaged.what + " in " + damaged.file);
        const RecordCase& c = *std::find_if(cases.begin(), cases.end(),
                                            [&](const RecordCase& each) { return each.file == damaged.file; });
        auto path = folder_.path() / damaged.file;
        engine::FileSystem::WriteFileAtomic(path, damaged.bytes);

        // A new capture for each case, so the count below covers one load only.
        engine::ScopedLogCapture log;
        EXPECT_EQ(c.load(), c.emptyJson);
        EXPECT_EQ(log.Sink().Count("Error trying to load", engine::LogLevel::Error), 1u);
        EXPECT_FALSE(std::filesystem::exists(path));
        auto kept = engine::FileSystem::ReadFile(folder_.path() / (damaged.file + ".bak"));
        ASSERT_TRUE(kept);
        EXPECT_TRUE(*kept == damaged.bytes);
        // With this .bak still there, the next damaged file of the same name would be kept as
        // .bak.1, and the check above would read the wrong copy.
        std::filesystem::remove(folder_.path() / (damaged.file + ".bak"));
    }
}

TEST_F(DamagedLegacyFile, ASecondDamagedFileIsKeptBesideTheFirst)
{
    engine::FileSystem::WriteFileAtomic(folder_.path() / "ExperienceSave.data", "first");
    SaveManager::experienceSaveData.Load();
    engine::FileSystem::WriteFileAtomic(folder_.path() / "ExperienceSave.data", "second");
    SaveManager::experienceSaveData.Load();
    EXPECT_EQ(engine::FileSystem::ReadFile(folder_.path() / "ExperienceSave.data.bak"), "first");
    EXPECT_EQ(engine::FileSystem::ReadFile(folder_.path() / "ExperienceSave.data.bak.1"), "second");
}

TEST_F(DamagedLegacyFile, AMissingFileIsAnEmptyRecordWithoutALogLine)
{
    engine::ScopedLogCapture log;
    for (const RecordCase& c : AllCases())
        EXPECT_EQ(c.load(), c.emptyJson);
    EXPECT_EQ(log.Sink().Count("", engine::LogLevel::Warning), 0u);
}

// A deeply nested stream is refused by depth, not by the stack: an object array holding an object array ...
TEST(LegacyFormat, DeepNestingIsRefusedWithoutRecursion)
{
    // The 17-byte header names object 1 as the root, which is the id the first array gets below.
    std::string bytes = Fixture("ExperienceSave.data").substr(0, 17);
    for (int i = 0; i < 100000; ++i)
    {
        // Nine bytes a level: record type, id and a length of 1, whose single element is the next
        // array. A reader calling itself for each of the 100000 levels could run out of stack
        // before it could throw.
        bytes.push_back(16); // array of objects, one element
        bytes += I32Bytes(i + 1);
        bytes += I32Bytes(1);
    }
    EXPECT_THROW(LegacyFormat::Decode<ExperienceSaveData>(bytes), Nrbf::FormatError);
}

} // namespace
