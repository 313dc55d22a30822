/*
 * Keeps the player's unit system and rewrites unit tags in localized texts to match it. Initialize
 * picks the system from the store or the device region, and the setter changes and stores it. Get
 * fetches a text and passes it to ConvertUnits, which parses each tag's number and asks
 * UnitSystemConverter for the new number and unit name. The converter works from one constant
 * table; the choice and its store live in the run's state.
 */
#include "units/UnitSystemLocalization.h"

#include "engine/log/Log.h"
#include "engine/platform/DeviceLocale.h"
#include "framework/GameServices.h"
#include "framework/ServiceContainer.h"
#include "localization/ILocalization.h"
#include "persistent-data/IPersistentData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace Cretavale::UnitSystem
{

namespace
{
UnitSystemLocalization::RunState& Run()
{
    return ServiceLocator::ServiceContainer::StateOfRun<UnitSystemLocalization::RunState>();
}
} // namespace

namespace
{

// One source unit. Both arrays are indexed by the numeric value of UnitSystemName: 0 Imperial, 1
// Metric, 2 Crazy, so their order must follow that enum.
struct UnitRow
{
    std::string_view unit;
    // Factor and unit name per target system; a factor of 0 means "no entry": the number and the name stay.
    std::array<float, 3> factors;
    // An empty name means the unit already belongs to that system and keeps its own name.
    std::array<std::string_view, 3> names;
};

// Paired with factor 1 in the table: the number stays and only the unit's name changes.
constexpr std::string_view kCrazy = "something crazy";

const std::array<UnitRow, 10>& Table()
{
    using C = UnitSystemConverter;
    // Metric rows use the reciprocal of the imperial constants, so both directions agree: 1 m is 1
    // / 0.3048, about 3.28 ft. A new row also needs the array size raised in both places.
    static const std::array<UnitRow, 10> table = {{
        {"ft", {0, C::FT_TO_M, 1}, {"", "m", kCrazy}},
        {"in", {0, C::INCH_TO_CM, 1}, {"", "cm", kCrazy}},
        {"mph", {0, C::MPH_TO_KMH, 1}, {"", "km/h", kCrazy}},
        {"oz", {0, C::OUNCE_TO_G, 1}, {"", "g", kCrazy}},
        {"lb", {0, C::POUND_TO_KG, 1}, {"", "kg", kCrazy}},
        {"m", {1 / C::FT_TO_M, 0, 1}, {"ft", "", kCrazy}},
        {"cm", {1 / C::INCH_TO_CM, 0, 1}, {"in", "", kCrazy}},
        {"km/h", {1 / C::MPH_TO_KMH, 0, 1}, {"mph", "", kCrazy}},
        {"g", {1 / C::OUNCE_TO_G, 0, 1}, {"oz", "", kCrazy}},
        {"kg", {1 / C::POUND_TO_KG, 0, 1}, {"lb", "", kCrazy}},
    }};
    return table;
}

// The match is exact and case-sensitive. The returned pointer refers to the static table, so it
// stays valid.
const UnitRow* Find(std::string_view unit)
{
    for (const auto& row : Table())
        if (row.unit == unit)
            return &row;
    return nullptr;
}

size_t Index(UnitSystemName system)
{
    // A value outside the enum falls back to column 0, Imperial, which keeps the array access in
    // range. A negative value turns into a huge size_t and takes the same way.
    auto index = static_cast<size_t>(system);
    return index < 3 ? index : 0;
}

std::string_view Trim(std::string_view text)
{
    // The cast matters: std::isspace is undefined for negative char values, which bytes of UTF-8
    // text can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::optional<float> ParseInvariant(std::string_view text)
{
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are removed first.
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The whole text must be used up, so "12abc" is no number. The finite check turns away "inf"
    // and "nan", which from_chars accepts.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

bool UnitSystemConverter::IsKnownUnit(std::string_view unit) { return Find(unit) != nullptr; }

std::string UnitSystemConverter::FormatTwoDecimals(float value)
{
    // Rounds to hundredths before printing: 3.6576 becomes 365.76, then 366, then 3.66.
    double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    if (rounded == 0)
        rounded = 0; // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
    std::string text = buffer;
    // Zeros are cut only behind a dot, so "12.00" becomes "12" and "3.50" becomes "3.5", while the
    // zeros of "100" stay.
    if (auto dot = text.find('.'); dot != std::string::npos)
    {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string UnitSystemConverter::ConvertUnitToOtherSystemAsString(float value, std::string_view originalUnit,
                                                                  UnitSystemName currentSystemName)
{
    std::string lower(originalUnit);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // An unknown unit or a zero factor leaves the number as it is. For 12 ft in Metric, 12 *
    // 0.3048 = 3.6576, printed as "3.66".
    if (const UnitRow* row = Find(lower))
        if (float factor = row->factors[Index(currentSystemName)]; factor != 0)
            value *= factor;
    // Printed the device's way: "3,66 m" where the region writes a decimal comma.
    std::string text = FormatTwoDecimals(value);
    const char separator = engine::DeviceLocale::Current().decimalSeparator;
    if (separator != '.')
        std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

std::string UnitSystemConverter::GetEquivalentUnitInOtherSystem(std::string_view originalUnit,
                                                                UnitSystemName newSystemName)
{
    if (const UnitRow* row = Find(originalUnit))
        if (auto name = row->names[Index(newSystemName)]; !name.empty())
            return std::string(name);
    return std::string(originalUnit);
}

void UnitSystemLocalization::Initialize(std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData)
{
    auto& run = Run();
    run.store = std::move(persistentData);
    // The region's system is set first, so it remains when there is no store, no stored value or
    // one out of range.
    const bool metric = engine::DeviceLocale::Current().usesMetric;
    run.currentUnitSystem = metric ? UnitSystemName::Metric : UnitSystemName::Imperial;
    int stored = 0;
    if (run.store && run.store->TryGetValue(PERSISTED_UNIT_KEY, stored))
    {
        // The range is checked before the cast, so a stored 7 never becomes an enum value.
        if (stored >= 0 && stored <= 2)
            run.currentUnitSystem = static_cast<UnitSystemName>(stored);
        else
            engine::Log::Warning("Stored unit system " + std::to_string(stored) + " is unknown; using the region's",
                                 "units");
    }
}

void UnitSystemLocalization::SetCurrentMeasurementSystem(UnitSystemName newSystem)
{
    auto& run = Run();
    run.currentUnitSystem = newSystem;
    // Without a store the choice still holds, but only in the run's state.
    if (run.store)
        run.store->SetValue(PERSISTED_UNIT_KEY, static_cast<int>(newSystem));
}

UnitSystemName UnitSystemLocalization::CurrentUnitSystem()
{
    // Before the run has any unit state the answer is Metric, the same as RunState's default.
    const auto* run = ServiceLocator::ServiceContainer::FindStateOfRun<RunState>();
    return run ? run->currentUnitSystem : UnitSystemName::Metric;
}

void UnitSystemLocalization::Reset()
{
    Run() = RunState();
}

std::optional<float> UnitSystemLocalization::ParseNumber(std::string_view text)
{
    // The dot form goes first, so "3.5" in a text reads the same on every device.
    if (auto value = ParseInvariant(text))
        return value;
    const char separator = engine::DeviceLocale::Current().decimalSeparator;
    if (separator == '.')
        return std::nullopt;
    std::string local(text);
    // A text with a dot is not tried again: with a comma as separator, "3,5" becomes "3.5", but
    // "1.234,5" would end up with two dots.
    if (local.find('.') != std::string::npos)
        return std::nullopt;
    for (char& c : local)
        if (c == separator)
            c = '.';
    return ParseInvariant(local);
}

std::string UnitSystemLocalization::Get(const std::string& localeKey)
{
    auto localization = ServiceLocator::GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    if (!localization)
        return "";
    return ConvertUnits(localization->Get(localeKey).value_or(""));
}

std::string UnitSystemLocalization::ConvertUnits(const std::string& text)
{
    static constexpr std::string_view kOpen = "<unit=";
    static constexpr std::string_view kClose = "</unit>";
    // Tags are searched in the unchanged text and replaced in this copy, so the positions found
    // stay right although replacements differ in length.
    std::string result = text;
    size_t search = 0;
    while (true)
    {
        size_t start = text.find(kOpen, search);
        if (start == std::string::npos)
            return result;
        size_t nameEnd = text.find('>', start + LENGTH_TO_MEASUREMENT_NAME);
        // A missing '>' is carried over into close, so the one check below covers both missing
        // ends.
        size_t close = nameEnd == std::string::npos ? nameEnd : text.find(kClose, nameEnd + 1);
        if (close == std::string::npos)
        {
            engine::Log::Warning("Unit tag without its end in \"" + text + "\"; the text stays as it is", "units");
            return result;
        }
        const size_t tagEnd = close + kClose.size();
        // Set before the checks below, because their continue would otherwise find the same tag
        // again without end. Starting on the closing '>' skips nothing, as a tag opens with '<'.
        search = tagEnd - 1;
        // In "<unit=ft>12</unit>" start is 0, nameEnd 8 and close 11: the unit is the 8 - 0 - 6 =
        // 2 characters "ft", the number the 11 - 8 - 1 = 2 characters "12".
        std::string unit = text.substr(start + LENGTH_TO_MEASUREMENT_NAME, nameEnd - start - LENGTH_TO_MEASUREMENT_NAME);
        std::string number = text.substr(nameEnd + 1, close - nameEnd - 1);
        if (!UnitSystemConverter::IsKnownUnit(unit))
        {
            engine::Log::Warning("Unknown unit \"" + unit + "\" (units are lower-case: ft, in, mph, oz, lb, m, cm, "
                                 "km/h, g, kg); the tag stays as it is",
                                 "units");
            continue;
        }
        auto value = ParseNumber(number);
        if (!value)
        {
            engine::Log::Warning("Unit tag number \"" + number + "\" is not a number; the tag stays as it is", "units");
            continue;
        }
        const std::string tag = text.substr(start, tagEnd - start);
        const std::string replacement =
            UnitSystemConverter::ConvertUnitToOtherSystemAsString(*value, unit, CurrentUnitSystem()) + " " +
            UnitSystemConverter::GetEquivalentUnitInOtherSystem(unit, CurrentUnitSystem());
        // Replaces every identical tag at once; when the scan reaches a repeat, nothing is left to
        // find. The search goes on behind the inserted text, so it is not scanned again.
        for (size_t at = result.find(tag); at != std::string::npos; at = result.find(tag, at + replacement.size()))
            result.replace(at, tag.size(), replacement);
    }
}

} // namespace Cretavale::UnitSystem
