#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace QuillGames::Persistence
{
class IPersistentData;
}

namespace Cretavale::UnitSystem
{

enum class UnitSystemName
{
    Imperial = 0,
    Metric = 1,
    Crazy = 2
};

// Conversion of tagged numbers between unit systems: "<unit=ft>12</unit>" in a text.
class UnitSystemConverter
{
public:
    static constexpr float FT_TO_M = 0.3048f;
    static constexpr float INCH_TO_CM = 2.54f;
    static constexpr float MPH_TO_KMH = 1.60934f;
    static constexpr float OUNCE_TO_G = 28.3495f;
    static constexpr float POUND_TO_KG = 0.453592f;

    // Whether the unit is one of the table's (lower-case) names.
    static bool IsKnownUnit(std::string_view unit);
    // The number in the target system, printed with at most two decimals and no trailing zeros.
    static std::string ConvertUnitToOtherSystemAsString(float value, std::string_view originalUnit,
                                                        UnitSystemName currentSystemName);
    static std::string GetEquivalentUnitInOtherSystem(std::string_view originalUnit, UnitSystemName newSystemName);
    // "0.##" with a dot (number texts are written in the invariant form).
    static std::string FormatTwoDecimals(float value);
};

// The player's unit system and the conversion of localized texts with unit tags.
class UnitSystemLocalization
{
public:
    static constexpr size_t LENGTH_TO_MEASUREMENT_NAME = 6;
    static constexpr const char* PERSISTED_UNIT_KEY = "currentUnitSystem";
    static constexpr float PARSING_ERROR_VALUE = 99999;

    // The stored choice, else the device region's system (not stored until the settings screen applies it).
    static void Initialize(std::shared_ptr<QuillGames::Persistence::IPersistentData> persistentData);
    static UnitSystemName CurrentUnitSystem();
    static void SetCurrentMeasurementSystem(UnitSystemName newSystem);

    // The key's localized text with every unit tag converted to the current system.
    static std::string Get(const std::string& localeKey);
    // The same conversion on a text.
    static std::string ConvertUnits(const std::string& text);
    // "12", " 1.5e1 ", "-3" the invariant way, then with the device's decimal separator; none otherwise.
    static std::optional<float> ParseNumber(std::string_view text);

    // Tests: back to the state before Initialize.
    static void Reset();

    // The run's choice and its store, kept in the run's services container.
    struct RunState
    {
        UnitSystemName currentUnitSystem = UnitSystemName::Metric;
        std::shared_ptr<QuillGames::Persistence::IPersistentData> store;
    };
};

} // namespace Cretavale::UnitSystem
