/*
 * Describes the rows of the cosmetics tables and how their fields map to columns. Skins and poses
 * have the same acquisition layout, so one template builds both mappings and only the table name
 * and the key column differ. The two choice tables are keyed by dinosaur instead. Each Mapping()
 * builds its table description on the first call and returns that same object afterwards.
 */
#pragma once

#include "database/TableMapping.h"

#include <cstdint>
#include <string>

// The four tables of the cosmetics. A cosmetic without an acquisition row has progress 0 and is neither acquired
// nor new; a dinosaur without a choice row wears its default.
namespace Cretavale::Cosmetics
{

namespace detail
{
// Works for a Dao with the members CosmeticId, DinoId, IsAcquired, IsNew and AcquisitionProgress.
// A column added here appears in the skin and the pose table alike, so both structs need the
// member.
template <class Dao> QuillGames::Database::TableMapping<Dao> AcquisitionColumns(std::string table, const char* idColumn)
{
    return QuillGames::Database::TableMapping<Dao>(std::move(table))
        .PrimaryKey(idColumn, &Dao::CosmeticId)
        .Column("DinoId", &Dao::DinoId)
        .Column("IsAcquired", &Dao::IsAcquired)
        .Column("IsNew", &Dao::IsNew)
        .Column("AcquisitionProgress", &Dao::AcquisitionProgress);
}
} // namespace detail

struct SkinAcquisitionDao
{
    std::string CosmeticId; // column "SkinId"
    int32_t DinoId = 0;
    bool IsAcquired = false;
    bool IsNew = false;
    int32_t AcquisitionProgress = 0;

    static const QuillGames::Database::TableMapping<SkinAcquisitionDao>& Mapping()
    {
        static const auto mapping = detail::AcquisitionColumns<SkinAcquisitionDao>("SkinAcquisitionDao", "SkinId");
        return mapping;
    }
};

struct PoseAcquisitionDao
{
    std::string CosmeticId; // column "PoseId"
    int32_t DinoId = 0;
    bool IsAcquired = false;
    bool IsNew = false;
    int32_t AcquisitionProgress = 0;

    static const QuillGames::Database::TableMapping<PoseAcquisitionDao>& Mapping()
    {
        static const auto mapping = detail::AcquisitionColumns<PoseAcquisitionDao>("PoseAcquisitionDao", "PoseId");
        return mapping;
    }
};

struct DinoActiveSkinDao
{
    // As the primary key this allows one row per dinosaur, so a new choice replaces the former one
    // instead of adding a second.
    int32_t DinoId = 0;
    std::string CosmeticId; // column "SkinId"

    static const QuillGames::Database::TableMapping<DinoActiveSkinDao>& Mapping()
    {
        static const auto mapping = QuillGames::Database::TableMapping<DinoActiveSkinDao>("DinoActiveSkinDao")
                                        .PrimaryKey("DinoId", &DinoActiveSkinDao::DinoId)
                                        .Column("SkinId", &DinoActiveSkinDao::CosmeticId);
        return mapping;
    }
};

struct DinoPoseDao
{
    int32_t DinoId = 0;
    std::string CosmeticId; // column "PoseId"

    // The function-local static is initialised once, on first use, so the returned reference stays
    // valid until the program's static objects are destroyed.
    static const QuillGames::Database::TableMapping<DinoPoseDao>& Mapping()
    {
        static const auto mapping = QuillGames::Database::TableMapping<DinoPoseDao>("DinoPoseDao")
                                        .PrimaryKey("DinoId", &DinoPoseDao::DinoId)
                                        .Column("PoseId", &DinoPoseDao::CosmeticId);
        return mapping;
    }
};

} // namespace Cretavale::Cosmetics
