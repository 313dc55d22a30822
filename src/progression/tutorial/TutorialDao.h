#pragma once

#include "database/TableMapping.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cretavale::Tutorial
{

// The player's progress through the guided tutorial: one row, table "TutorialDao", key always "".
struct TutorialDao
{
    std::string Id;
    std::optional<std::string> TutorialSessionName; // the current section; null before the first
    // 0 first dig, 1 first lab and museum, 2 second dig, 3 second lab and rewards; 4 or more: past the parts.
    int32_t TutorialPart = 0;
    int32_t CurrentTutorialPartRestarts = 0; // times the current section was resumed in a later run
    bool GuidedOnboardingDone = false;
    bool ShouldResetTutorialFossilTimer = false;

    bool operator==(const TutorialDao&) const = default;

    static const QuillGames::Database::TableMapping<TutorialDao>& Mapping()
    {
        static const auto mapping =
            QuillGames::Database::TableMapping<TutorialDao>("TutorialDao")
                .PrimaryKey("Id", &TutorialDao::Id)
                .Column("TutorialSessionName", &TutorialDao::TutorialSessionName)
                .Column("TutorialPart", &TutorialDao::TutorialPart)
                .Column("CurrentTutorialPartRestarts", &TutorialDao::CurrentTutorialPartRestarts)
                .Column("GuidedOnboardingDone", &TutorialDao::GuidedOnboardingDone)
                .Column("ShouldResetTutorialFossilTimer", &TutorialDao::ShouldResetTutorialFossilTimer);
        return mapping;
    }
};

} // namespace Cretavale::Tutorial
