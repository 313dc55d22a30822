/*
 * Times the save records held in SaveManager's static members: saved to disk, read back, and
 * encoded or decoded in memory. Each benchmark creates a ServiceContainer, fills the records with
 * FillMidGame, times its loop and reports a per_record figure beside the total. Those that touch
 * the disk first point SaveManager at an emptied folder, and drop the container before deleting
 * it. Setup and teardown stay outside the timed loops.
 */
#include "balance/ContentNames.h"
#include "framework/ServiceContainer.h"
#include "legacy-save/SaveManager.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

using namespace Cretavale;

namespace
{

// Divisor of the per_record counters. It has to equal the number of records the load, encode and
// decode loops go through; a ninth record there with 8 left here would inflate the figure.
constexpr int kRecords = 8;

// The records of a player some days in: every digsite and dinosaur, a furnished museum, a few popups seen.
void FillMidGame()
{
    SaveManager::playerData.firstSessionPassed = true;
    SaveManager::playerData.consentStatus = QuillGames::ConsentStatus::Agreed;
    std::vector<ExpeditionDinosaurs> digsites;
    for (auto& digsite : ContentNames::Digsites)
    {
        ExpeditionDinosaurs entry{digsite.id, {}};
        for (auto& dinosaur : ContentNames::Dinosaurs)
            if (dinosaur.digsite == digsite.id)
                entry.dinosaurIds.push_back(dinosaur.id);
        digsites.push_back(entry);
    }
    SaveManager::expeditionSaveData.CreateNewSave(digsites);
    // The map has to exist before the loop dereferences it. The stored values run from 0 to 3: id
    // 7 gives 3, id 8 gives 0.
    SaveManager::upgradeData.upgrades.emplace();
    for (auto& dinosaur : ContentNames::Dinosaurs)
        (*SaveManager::upgradeData.upgrades)[std::string(dinosaur.name)] = dinosaur.id % 4;
    SaveManager::museumGridSaveData.CreateNewSave();
    // Odd i places a dinosaur, even i a decoration. For i = 13 that is obj-1013 with
    // Dinosaurs[13], Rooms[1], 90 * 1 = 90, false, then 13 % 9 = 4 and 13 / 9 = 1. That last pair
    // differs for each of the 40 objects.
    for (int i = 0; i < 40; ++i)
        SaveManager::museumGridSaveData.museumObjectsList->push_back(
            {"obj-" + std::to_string(1000 + i),
             std::string(i % 2 ? ContentNames::Dinosaurs[i % 16].name : ContentNames::Decorations[i % 8]),
             std::string(ContentNames::Rooms[i % 3]), 90 * (i % 4), i % 2 == 0, i % 9, i / 9});
    SaveManager::museumGridSaveData.isInitialized = true;
    SaveManager::museumInventorySaveData.CreateNewSave();
    for (int i = 0; i < 12; ++i)
        SaveManager::museumInventorySaveData.museumInventoryIdList->push_back(
            std::string(ContentNames::Decorations[i % 8]));
    SaveManager::museumUpgradeSaveData.museumUpgradeUnlockStatusDict.emplace();
    // The first three rooms are stored as true, the same ones the 40 objects above are spread
    // over; the rest are stored as false, not left out.
    for (size_t i = 0; i < ContentNames::Rooms.size(); ++i)
        (*SaveManager::museumUpgradeSaveData.museumUpgradeUnlockStatusDict)[std::string(ContentNames::Rooms[i])] = i < 3;
    SaveManager::experienceSaveData = {1250, 6};
    SaveManager::userInfoSaveData.isInitialized = true;
    SaveManager::userInfoSaveData.sessionsPlayed = 41;
    SaveManager::userInfoSaveData.dinosThatHaveShownPosePopup = std::vector<int32_t>{3, 5, 7, 10};
    SaveManager::userInfoSaveData.dinosThatHaveShownSkinPopup = std::vector<int32_t>{10};
}

// Starts from an empty folder even if an earlier run ended before its cleanup. The name is fixed,
// so the benchmarks use it one after another, never at once.
std::filesystem::path BenchFolder()
{
    auto folder = std::filesystem::temp_directory_path() / "cretavale-bench-legacy-save";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The flags multiply 8 by the iteration count, divide by the elapsed time and invert the result,
// which leaves the time per record: iterations of 80 us show as 10 us.
void PerRecord(benchmark::State& state)
{
    state.counters["per_record"] =
        benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// SaveAll on the calling (main) thread: encode the eight records and hand them to the writer.
void BM_SaveAll(benchmark::State& state)
{
    // One run per benchmark: its records go with it.
    auto run = std::make_unique<ServiceLocator::ServiceContainer>();
    auto folder = BenchFolder();
    FillMidGame();
    SaveManager::SetFolder(folder);
    for (auto _ : state)
        SaveManager::SaveAll();
    PerRecord(state);
    // Reset by hand, since the unique_ptr would otherwise live until the function returns, after
    // the folder has been removed.
    run.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMicrosecond);

// SaveAll until it is on disk: each file written to a temporary file, flushed, renamed, the folder flushed.
void BM_SaveAllWritten(benchmark::State& state)
{
    // One run per benchmark: its records go with it.
    auto run = std::make_unique<ServiceLocator::ServiceContainer>();
    auto folder = BenchFolder();
    FillMidGame();
    SaveManager::SetFolder(folder);
    for (auto _ : state)
    {
        SaveManager::SaveAll();
        // Inside the loop, so every iteration waits for its own files; without it this would time
        // the same hand-over as BM_SaveAll.
        SaveManager::Flush();
    }
    state.counters["per_record"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
    run.reset();
    std::filesystem::remove_all(folder);
}
// Wall time, because waiting for the disk costs this thread little CPU time; per_record follows
// the same clock.
BENCHMARK(BM_SaveAllWritten)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reads of LoadAll (the frames between them are the loading screen's): read and decode each file.
void BM_LoadAllRead(benchmark::State& state)
{
    // One run per benchmark: its records go with it.
    auto run = std::make_unique<ServiceLocator::ServiceContainer>();
    auto folder = BenchFolder();
    FillMidGame();
    SaveManager::SetFolder(folder);
    // BenchFolder has just emptied the folder, so the files to read have to be written first,
    // outside the timing.
    SaveManager::SaveAll();
    for (auto _ : state)
    {
        SaveManager::playerData.Load();
        SaveManager::expeditionSaveData.Load();
        SaveManager::upgradeData.Load();
        SaveManager::museumGridSaveData.Load();
        SaveManager::museumInventorySaveData.Load();
        SaveManager::museumUpgradeSaveData.Load();
        SaveManager::experienceSaveData.Load();
        SaveManager::userInfoSaveData.Load();
        benchmark::DoNotOptimize(SaveManager::museumGridSaveData.museumObjectsList->size());
    }
    PerRecord(state);
    run.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadAllRead)->Unit(benchmark::kMicrosecond);

// The format alone, in memory.
void BM_EncodeAll(benchmark::State& state)
{
    // One run per benchmark: its records go with it.
    auto run = std::make_unique<ServiceLocator::ServiceContainer>();
    FillMidGame();
    size_t bytes = 0;
    for (auto _ : state)
    {
        // Restarted in each iteration, so the bytes counter ends as the size of one full set and
        // not as a sum over iterations.
        bytes = 0;
        bytes += LegacyFormat::Encode(SaveManager::playerData).size();
        bytes += LegacyFormat::Encode(SaveManager::expeditionSaveData).size();
        bytes += LegacyFormat::Encode(SaveManager::upgradeData.ForFile()).size();
        bytes += LegacyFormat::Encode(SaveManager::museumGridSaveData).size();
        bytes += LegacyFormat::Encode(SaveManager::museumInventorySaveData).size();
        bytes += LegacyFormat::Encode(SaveManager::museumUpgradeSaveData).size();
        bytes += LegacyFormat::Encode(SaveManager::experienceSaveData).size();
        bytes += LegacyFormat::Encode(SaveManager::userInfoSaveData.ForFile()).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    PerRecord(state);
    run.reset();
}
BENCHMARK(BM_EncodeAll)->Unit(benchmark::kMicrosecond);

// Encodes the records once before the loop, then times only the decoding. Each result is a
// temporary, so its destruction counts too.
void BM_DecodeAll(benchmark::State& state)
{
    // One run per benchmark: its records go with it.
    auto run = std::make_unique<ServiceLocator::ServiceContainer>();
    FillMidGame();
    // The order matters: the loop picks a type by position, so files[2] must be the text of
    // upgradeData for Decode<UpgradeData>.
    std::vector<std::string> files = {LegacyFormat::Encode(SaveManager::playerData),
                                      LegacyFormat::Encode(SaveManager::expeditionSaveData),
                                      LegacyFormat::Encode(SaveManager::upgradeData.ForFile()),
                                      LegacyFormat::Encode(SaveManager::museumGridSaveData),
                                      LegacyFormat::Encode(SaveManager::museumInventorySaveData),
                                      LegacyFormat::Encode(SaveManager::museumUpgradeSaveData),
                                      LegacyFormat::Encode(SaveManager::experienceSaveData),
                                      LegacyFormat::Encode(SaveManager::userInfoSaveData.ForFile())};
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(LegacyFormat::Decode<PlayerData>(files[0]));
        benchmark::DoNotOptimize(LegacyFormat::Decode<ExpeditionSaveData>(files[1]));
        benchmark::DoNotOptimize(LegacyFormat::Decode<UpgradeData>(files[2]));
        benchmark::DoNotOptimize(LegacyFormat::Decode<MuseumGridSaveData>(files[3]));
        benchmark::DoNotOptimize(LegacyFormat::Decode<MuseumInventorySaveData>(files[4]));
        benchmark::DoNotOptimize(LegacyFormat::Decode<MuseumUpgradeSaveData>(files[5]));
        benchmark::DoNotOptimize(LegacyFormat::Decode<ExperienceSaveData>(files[6]));
        benchmark::DoNotOptimize(LegacyFormat::Decode<UserInfoSaveData>(files[7]));
    }
    PerRecord(state);
    run.reset();
}
BENCHMARK(BM_DecodeAll)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
