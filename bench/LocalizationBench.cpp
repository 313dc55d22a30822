// Text lookups, formatting and unit conversion: the work every localized label does when it is shown.
#include "engine/log/Log.h"
#include "localization/CSVFileReader.h"
#include "localization/LocalizationUtils.h"
#include "units/UnitSystemLocalization.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace QuillGames::TolmarLocalization;

namespace
{

// Builds one "en" table as JSON text and parses it. Tables(2) yields the keys SomeFeatureTextKey0
// and SomeFeatureTextKey1, the second with the text "Text number {0} of 1". The comma goes before
// each entry but the first, as JSON allows no trailing one.
LocalizationTables Tables(int keys)
{
    std::string json = "{\"en\": {";
    for (int i = 0; i < keys; ++i)
        json += (i ? ",\"" : "\"") + std::string("SomeFeatureTextKey") + std::to_string(i) + "\": \"Text number {0} of " +
                std::to_string(i) + "\"";
    json += "}}";
    return LocalizationUtils::ParseJson(TextAsset{"Bench", json});
}

void BM_FindTextAmong5000Keys(benchmark::State& state)
{
    auto tables = Tables(5000);
    const TextTable* english = tables.Find("en");
    int i = 0;
    for (auto _ : state)
    {
        // The modulo matches the 5000 keys built above, so each lookup is for a key that was put
        // in. Building the key string is part of the measured time.
        std::string key = "SomeFeatureTextKey" + std::to_string(i++ % 5000);
        benchmark::DoNotOptimize(english->Find(key));
    }
}
BENCHMARK(BM_FindTextAmong5000Keys);

void BM_FormatTwoPlaceholders(benchmark::State& state)
{
    const std::vector<std::string> values = {"3", "12"};
    for (auto _ : state)
        benchmark::DoNotOptimize(LocalizationUtils::Format("Lab box {0} of {1} is ready to open", values));
}
BENCHMARK(BM_FormatTwoPlaceholders);

void BM_ConvertADinosaurFact(benchmark::State& state)
{
    // Set once before the loop, since ConvertUnits takes only the text. The tags in the text are
    // metric, so Imperial gives it conversions to do.
    Cretavale::UnitSystem::UnitSystemLocalization::SetCurrentMeasurementSystem(
        Cretavale::UnitSystem::UnitSystemName::Imperial);
    const std::string text = "It was up to <unit=m>12.3</unit> long, <unit=m>4</unit> tall and weighed about "
                             "<unit=kg>8400</unit>; it ran at <unit=km/h>27</unit>.";
    for (auto _ : state)
        benchmark::DoNotOptimize(Cretavale::UnitSystem::UnitSystemLocalization::ConvertUnits(text));
}
BENCHMARK(BM_ConvertADinosaurFact);

void BM_ReadCsvTable1000Rows(benchmark::State& state)
{
    std::string csv = "key,en,es\n";
    // The quoted field holds a comma, so rows can't be split on commas alone.
    for (int i = 0; i < 1000; ++i)
        csv += "Key" + std::to_string(i) + ",\"Text, with a comma\",Texto " + std::to_string(i) + "\n";
    std::vector<uint8_t> bytes(csv.begin(), csv.end());
    for (auto _ : state)
    {
        // A new reader each time, so every iteration parses from the first byte.
        CSVFileReader reader(bytes);
        benchmark::DoNotOptimize(reader.ReadAllCSV());
    }
}
BENCHMARK(BM_ReadCsvTable1000Rows);

} // namespace

BENCHMARK_MAIN();
