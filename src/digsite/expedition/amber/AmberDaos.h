/*
 * Describes the two single-row tables that keep amber's streaks, each struct carrying its own
 * column mapping. The column names are strings apart from the member names, so renaming a member
 * leaves the stored name as it is, and a new member takes part in the mapping only once it has a
 * Column line.
 */
#pragma once

#include "database/TableMapping.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cretavale::AmberSystem
{

// The luck protection of amber; one row, Id 0.
struct AmberAppearanceDao
{
    int32_t Id = 0;
    int32_t AmberAppearanceStreak = 0;
    int32_t AmberNonAppearanceStreak = 0;
    int32_t AmberAppearanceStreakPenaltyDurationLeft = 0;
    bool HasAnalyzedAnAmber = false;

    static const QuillGames::Database::TableMapping<AmberAppearanceDao>& Mapping()
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid and later calls cost no rebuilding.
        static const auto mapping =
            QuillGames::Database::TableMapping<AmberAppearanceDao>("AmberAppearanceDao")
                .PrimaryKey("Id", &AmberAppearanceDao::Id)
                .Column("AmberAppearanceStreak", &AmberAppearanceDao::AmberAppearanceStreak)
                .Column("AmberNonAppearanceStreak", &AmberAppearanceDao::AmberNonAppearanceStreak)
                .Column("AmberAppearanceStreakPenaltyDurationLeft",
                        &AmberAppearanceDao::AmberAppearanceStreakPenaltyDurationLeft)
                .Column("HasAnalyzedAnAmber", &AmberAppearanceDao::HasAnalyzedAnAmber);
        return mapping;
    }
};

// The streaks of the pose choice; one row, Id 0.
struct AmberRewardStreakDao
{
    int32_t Id = 0;
    std::optional<std::string> LastCosmeticReceivedId; // null until the first pose pick
    int32_t SameCosmeticReceivedStreak = 0;
    int32_t NewCosmeticReceivedStreak = 0;
    int32_t RepeatedCosmeticReceivedStreak = 0;

    static const QuillGames::Database::TableMapping<AmberRewardStreakDao>& Mapping()
    {
        // LastCosmeticReceivedId is mapped as the optional itself, which keeps "no pose picked
        // yet" apart from any text.
        static const auto mapping =
            QuillGames::Database::TableMapping<AmberRewardStreakDao>("AmberRewardStreakDao")
                .PrimaryKey("Id", &AmberRewardStreakDao::Id)
                .Column("LastCosmeticReceivedId", &AmberRewardStreakDao::LastCosmeticReceivedId)
                .Column("SameCosmeticReceivedStreak", &AmberRewardStreakDao::SameCosmeticReceivedStreak)
                .Column("NewCosmeticReceivedStreak", &AmberRewardStreakDao::NewCosmeticReceivedStreak)
                .Column("RepeatedCosmeticReceivedStreak", &AmberRewardStreakDao::RepeatedCosmeticReceivedStreak);
        return mapping;
    }
};

} // namespace Cretavale::AmberSystem
