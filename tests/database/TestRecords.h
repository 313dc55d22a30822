/*
 * Record types for the database tests, each with a static Mapping() that ties its members to named
 * columns and a primary key. Each mapping is a function-local static, built on the first call and
 * shared by reference afterwards. Two of the types describe the same table with different columns.
 */
#pragma once

#include "database/TableMapping.h"
#include "engine/time/DateTime.h"

#include <chrono>
#include <string>

namespace DatabaseTests
{
using QuillGames::Database::TableMapping;

enum class Rarity
{
    Common = 0,
    // The gap matters: the value 3 differs from the enumerator's position, 1, so a mix-up of the
    // two would show.
    Rare = 3,
};

// Covers a spread of member types in one row: text, 32-bit and 64-bit integers, a double, a bool,
// an enum and a DateTime. The key is text here, while the box records use an integer.
struct FossilDao
{
    std::string Id;
    int32_t Count = 0;
    int64_t FoundAt = 0;
    double Weight = 0;
    bool Revealed = false;
    Rarity Quality = Rarity::Common;
    engine::DateTime Stamp;

    static const TableMapping<FossilDao>& Mapping()
    {
        // The strings name the table and columns, so renaming a member leaves the column name as
        // it is, but editing a string changes it.
        static const auto mapping = TableMapping<FossilDao>("FossilDao")
                                        .PrimaryKey("Id", &FossilDao::Id)
                                        .Column("Count", &FossilDao::Count)
                                        .Column("FoundAt", &FossilDao::FoundAt)
                                        .Column("Weight", &FossilDao::Weight)
                                        .Column("Revealed", &FossilDao::Revealed)
                                        .Column("Quality", &FossilDao::Quality)
                                        .Column("Stamp", &FossilDao::Stamp);
        return mapping;
    }
};

// The same table as an older build knew it, and as a newer one knows it.
struct BoxDaoV1
{
    int32_t Id = 0;
    std::string Name;
    static const TableMapping<BoxDaoV1>& Mapping()
    {
        static const auto mapping =
            TableMapping<BoxDaoV1>("BoxDao").PrimaryKey("Id", &BoxDaoV1::Id).Column("Name", &BoxDaoV1::Name);
        return mapping;
    }
};

struct BoxDaoV2
{
    int32_t Id = 0;
    std::string Name;
    // Not zero, so a default-constructed record can be told from one whose Level was read as 0.
    int32_t Level = 7;
    static const TableMapping<BoxDaoV2>& Mapping()
    {
        // Must stay the same table name as in BoxDaoV1, with Id and Name mapped alike; Level is
        // the only difference.
        static const auto mapping = TableMapping<BoxDaoV2>("BoxDao")
                                        .PrimaryKey("Id", &BoxDaoV2::Id)
                                        .Column("Name", &BoxDaoV2::Name)
                                        .Column("Level", &BoxDaoV2::Level);
        return mapping;
    }
};

struct NoteDao
{
    std::string Id;
    std::string Text;
    static const TableMapping<NoteDao>& Mapping()
    {
        static const auto mapping =
            TableMapping<NoteDao>("NoteDao").PrimaryKey("Id", &NoteDao::Id).Column("Text", &NoteDao::Text);
        return mapping;
    }
};

} // namespace DatabaseTests
