#pragma once

#include "database/TableMapping.h"

#include <cstdint>

namespace Cretavale::Research
{

// The DNA a dinosaur has gathered; one row per dinosaur that ever received any.
struct DnaResearchDao
{
    int32_t DinoId = 0;
    int32_t DnaAmount = 0;

    static const QuillGames::Database::TableMapping<DnaResearchDao>& Mapping()
    {
        static const auto mapping = QuillGames::Database::TableMapping<DnaResearchDao>("DnaResearchDao")
                                        .PrimaryKey("DinoId", &DnaResearchDao::DinoId)
                                        .Column("DnaAmount", &DnaResearchDao::DnaAmount);
        return mapping;
    }
};

} // namespace Cretavale::Research
