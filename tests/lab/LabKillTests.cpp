#include "LabTestSupport.h"
#include "support/KilledChild.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "engine/core/Engine.h"
#include "legacy-save/LegacyRecords.h"
#include "support/RecordingAnalytics.h"
#include "support/TempFolder.h"

#include <csignal>
#include <map>
#include <random>
#include <set>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace labtest;

namespace
{
template <class T> T Wait(const engine::Task<T>& task)
{
    while (!task.IsCompleted())
    {
        if (engine::Executor::OnThisThread()->Drain() == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return task.Result();
}

constexpr int ItemsPerChild = 400;

// The child opens everything after the fork, as the game starts (the lab mends what the last kill left), tells the
// parent, then plays the lab as fast as it can: a visit's boxes (fossils of one dinosaur, each of a bone of its
// own, sometimes ambers, sometimes an item), starts on free scientists, instant finishes, checks and reveals.
[[noreturn]] void PlayUntilKilled(const std::filesystem::path& folder, int pipeOut, unsigned seed)
{
    engine::EngineOptions options;
    options.dataDir = folder;
    options.crashLog = false;
    engine::Engine engine(options);
    ServiceLocator::ServiceContainer services;
    Cretavale::SaveManager::SetFolder(folder);
    Cretavale::SaveManager::museumInventorySaveData.Load();
    auto remote = std::make_shared<FakeRemoteConfig>();
    remote->typed["LevelUpRewards"] = {{"RewardsList", {{{"SecondaryRewards", {{"Scientists", 3}}}}}}};
    ServiceLocator::GameServices::RegisterService<QuillGames::IRemoteConfig>(remote);
    auto provider = std::make_shared<QuillGames::Database::DatabaseProvider>(
        "GamePersistence", (folder / "GamePersistence.db").string(), QuillGames::Database::DataMigrationOptions::Ignore,
        false, QuillGames::Database::DataMigrationSettings{});
    Wait(provider->Initialized());
    auto inventory = Wait(InventoryService::Create(provider));
    ServiceLocator::GameServices::RegisterService<InventoryService>(inventory);
    auto ledger =
        Wait(QuillGames::Credits::Create(std::make_shared<Wallet>(), provider, std::make_shared<testing_support::RecordingAnalytics>()));
    auto credits = std::make_shared<Cretavale::CreditsService>(ledger);
    auto persistence = Wait(LabBoxPersistence::Create(provider));
    auto boxes = std::make_shared<LabBoxService>(inventory, persistence);
    auto lab = std::make_shared<LabService>(inventory, boxes, credits, remote);
    ServiceLocator::GameServices::RegisterService<LabService>(lab);
    char ready = 1;
    if (::write(pipeOut, &ready, 1) != 1)
        ::_exit(3);

    std::mt19937 random(seed);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    for (int visit = 0; visit < ItemsPerChild; ++visit)
    {
        const int32_t dino = 1 + static_cast<int32_t>(random() % 16);
        auto fossilBox = LabBoxFossil::Create(*boxes, dino, visit % 6, 0);
        for (int i = 0, n = 1 + static_cast<int>(random() % 3); i < n; ++i)
        {
            CollectedFossilsDao row;
            row.DinosaurId = dino;
            row.Dinosaur = "Dino" + std::to_string(dino);
            row.Rarity = static_cast<FossilRarity>(random() % 3);
            auto fossil = FossilData::Create(std::move(row), -1, inventory.get());
            fossil->SetFossil("Bone" + std::to_string(fossil->UniqueCollectableId()));
            fossilBox->AddCollectable(fossil);
            lab->AddCollectableToLab(fossil);
        }
        if (chance(30))
        {
            auto amberBox = LabBoxAmber::Create(*boxes, visit % 6, 0);
            CollectedAmbersDao row;
            row.DinosaurId = dino;
            auto amber = AmberData::Create(std::move(row), -1, inventory.get());
            amberBox->AddCollectable(amber);
            lab->AddCollectableToLab(amber);
        }
        if (chance(20))
        {
            CollectedCollectionItemsDao row;
            row.CollectionId = "TraceFossils";
            auto item = CollectionItemData::Create(std::move(row), -1, inventory.get());
            item->SetItemId("Item" + std::to_string(item->UniqueCollectableId()));
            LabBoxCollectionItem::Create(*boxes, item, visit % 6, 0);
            lab->AddCollectableToLab(item);
        }
        for (const auto& box : boxes->GetAllBoxes())
        {
            if (!box->WaitingToAnalysis())
                continue;
            if (chance(25))
                lab->RevealBoxInstantly(box);
            else
                lab->StartAnalysis(box);
        }
        lab->UpdateAllBoxesStates();
        for (const auto& box : boxes->GetAllBoxes())
            if (box->FinishedAnalysis() && chance(70))
                Wait(box->Reveal());
        engine::Executor::OnThisThread()->Drain();
    }
    // Done: wait to be killed, so every round ends the same way.
    for (;;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

struct Find
{
    int32_t id = 0;
    int32_t state = 0;
    int32_t box = 0;
    int32_t dino = 0;
};

std::vector<Find> ReadFinds(sqlite3* db, const std::string& table, bool hasDino)
{
    std::vector<Find> finds;
    std::string sql = "SELECT UniqueCollectableId, AnalysisState, BoxId" + std::string(hasDino ? ", DinosaurId" : "") +
                      " FROM " + table + " ORDER BY UniqueCollectableId";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return finds;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        finds.push_back({sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1), sqlite3_column_int(stmt, 2),
                         hasDino ? sqlite3_column_int(stmt, 3) : 0});
    sqlite3_finalize(stmt);
    return finds;
}

std::map<int32_t, int32_t> ReadBoxes(sqlite3* db)
{
    std::map<int32_t, int32_t> boxes;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT Id, AnalysisState FROM LabBoxDao", -1, &stmt, nullptr) != SQLITE_OK)
        return boxes;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        boxes[sqlite3_column_int(stmt, 0)] = sqlite3_column_int(stmt, 1);
    sqlite3_finalize(stmt);
    return boxes;
}

std::set<int32_t> ReadUnlocked(sqlite3* db)
{
    std::set<int32_t> unlocked;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT DinosaurId FROM UnlockedDinosaursDao", -1, &stmt, nullptr) != SQLITE_OK)
        return unlocked;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        unlocked.insert(sqlite3_column_int(stmt, 0));
    sqlite3_finalize(stmt);
    return unlocked;
}

// What must hold after any kill: every box in one state, no find lost, none granted twice.
int CheckLab(const std::filesystem::path& folder)
{
    sqlite3* db = nullptr;
    sqlite3_open((folder / "GamePersistence.db").string().c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    std::string check;
    sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (sqlite3_step(stmt) == SQLITE_ROW)
        check = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    EXPECT_EQ(check, "ok");
    const auto boxes = ReadBoxes(db);
    const auto fossils = ReadFinds(db, "CollectedFossilsDao", true);
    const auto ambers = ReadFinds(db, "CollectedAmbersDao", true);
    const auto items = ReadFinds(db, "CollectedCollectionItemsDao", false);
    const auto unlocked = ReadUnlocked(db);
    sqlite3_close(db);

    for (const auto& [id, state] : boxes)
        EXPECT_TRUE(state >= 0 && state <= 2) << "box " << id << " stored in state " << state;
    // Fossils and items are never dropped here (each is a bone or item of its own): their ids are 2, 4, 6 ...
    for (const auto* list : {&fossils, &items})
        for (size_t i = 0; i < list->size(); ++i)
            EXPECT_EQ((*list)[i].id, static_cast<int32_t>(2 * (i + 1))) << "a find is missing";

    struct Contents
    {
        std::set<std::pair<int, int32_t>> kinds; // kind, dinosaur
        int count = 0;
    };
    std::map<int32_t, Contents> inLab;
    auto inBox = [&](const Find& find, int kind)
    {
        EXPECT_TRUE(boxes.contains(find.box))
            << "a find of kind " << kind << " waits in box " << find.box << ", which has no row";
        inLab[find.box].kinds.insert({kind, find.dino});
        ++inLab[find.box].count;
    };
    int revealed = 0;
    for (const auto& fossil : fossils)
    {
        if (fossil.state != static_cast<int>(State::REVEALED))
        {
            inBox(fossil, 0);
            continue;
        }
        ++revealed;
        EXPECT_FALSE(boxes.contains(fossil.box)) << "box " << fossil.box << " is half revealed";
        EXPECT_TRUE(unlocked.contains(fossil.dino)) << "revealed without its dinosaur unlocked";
    }
    for (const auto& amber : ambers)
        inBox(amber, 1);
    for (const auto& item : items)
    {
        if (item.state != static_cast<int>(State::REVEALED))
            inBox(item, 2);
        else
            EXPECT_FALSE(boxes.contains(item.box)) << "box " << item.box << " is half revealed";
    }
    for (const auto& [id, contents] : inLab)
        EXPECT_EQ(contents.kinds.size(), 1u) << "box " << id << " holds finds of several kinds or dinosaurs";
    // Only the newest box may still be empty (killed between its row and its first find); the next start removes it.
    int empty = 0;
    for (const auto& [id, state] : boxes)
        if (!inLab.contains(id))
        {
            ++empty;
            EXPECT_EQ(id, boxes.rbegin()->first) << "box " << id << " lost its finds";
        }
    EXPECT_LE(empty, 1);

    // The stash is granted after the reveal is stored: never twice, never for a dinosaur not unlocked.
    Cretavale::MuseumInventorySaveData stash;
    Cretavale::LoadUtils::TryLoad(folder / Cretavale::MuseumInventorySaveData::FileName, stash);
    std::set<std::string> seen;
    for (const auto& name : stash.museumInventoryIdList.value_or(std::vector<std::string>{}))
    {
        EXPECT_TRUE(seen.insert(name).second) << name << " is in the stash twice";
        EXPECT_TRUE(unlocked.contains(std::stoi(name.substr(4)))) << name << " is in the stash but not unlocked";
    }
    return revealed;
}
} // namespace

// The game is killed at random moments while boxes are made, started, finished and revealed, round after round on
// the same files; each start mends and goes on from what the kill left.
TEST(LabKillTest, AKilledLabLeavesEveryBoxInOneStateAndNoFindLostOrGrantedTwice)
{
    testing_support::TempFolder folder;
    std::mt19937 random(20240917);
    std::uniform_int_distribution<int> pause(0, 40000);
    // Kills go on until sixteen of them landed after some reveals were stored; a slow machine (a sanitizer build
    // on a loaded one) needs more rounds for as many, so the count of rounds is a bound, not the aim.
    const int wanted = 16;
    const int maxRounds = 120;
    int lastRevealed = 0;
    int roundsWithProgress = 0;
    for (int round = 0; round < maxRounds && roundsWithProgress < wanted; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        const unsigned seed = static_cast<unsigned>(round) * 7919u + 1u;
        const auto child = testing_support::ForkAndKill([&](int ready) { PlayUntilKilled(folder.path(), ready, seed); },
                                                        std::chrono::microseconds(pause(random)));
        ASSERT_TRUE(child.started) << "the child did not start";
        ASSERT_TRUE(child.killed) << "the child ended before it was killed";
        const int revealed = CheckLab(folder.path());
        roundsWithProgress += revealed > lastRevealed;
        lastRevealed = revealed;
        if (HasFailure())
            break;
    }
    EXPECT_GE(roundsWithProgress, wanted) << "kills must land after some reveals were stored";
}
