#pragma once

#include "database/SQLValue.h"

#include <chrono>
#include <cmath>
#include <concepts>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace QuillGames::Database
{

struct ColumnSchema
{
    std::string name;
    std::string declaredType;
    bool primaryKey = false;
};

// What the database needs to know of a record's table, without its C++ type.
struct TableSchema
{
    std::string name;
    std::vector<ColumnSchema> columns;
    int primaryKeyIndex = -1;

    bool HasColumn(std::string_view column) const;
    // The index of a column by name (ASCII case ignored, as SQLite does), or -1.
    int ColumnIndex(std::string_view column) const;
    // Throws std::logic_error when the record does not declare exactly one primary key.
    void Validate() const;

    std::string CreateSql() const;
    const std::string& InsertOrReplaceSql() const { return insertSql; }
    const std::string& DeleteByKeySql() const { return deleteSql; }
    const std::string& ClearSql() const { return clearSql; }
    const std::string& SelectAllSql() const { return selectSql; }
    // "SELECT * FROM table WHERE column = ?" for the column at `index`.
    const std::string& SelectWhereSql(size_t index) const { return selectWhereSql[index]; }

    // The statements, remade whenever a column is declared.
    void BuildStatements();
    std::string insertSql, deleteSql, clearSql, selectSql;
    std::vector<std::string> selectWhereSql;
};

// Identifiers are quoted so that a column named like a keyword still works.
std::string QuoteIdentifier(std::string_view name);

namespace detail
{
// Raw column access, inline: the read and write paths call SQLite directly, once per column of every row.
inline void BindNull(sqlite3_stmt* stmt, int index)
{
    sqlite3_bind_null(stmt, index);
}
inline void BindInt64(sqlite3_stmt* stmt, int index, int64_t value)
{
    sqlite3_bind_int64(stmt, index, value);
}
inline void BindDouble(sqlite3_stmt* stmt, int index, double value)
{
    sqlite3_bind_double(stmt, index, value);
}
// The record outlives the statement's step, so SQLite need not copy the bytes.
inline void BindText(sqlite3_stmt* stmt, int index, std::string_view value)
{
    sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
}
// For text made on the spot: SQLite keeps its own copy.
inline void BindTextCopy(sqlite3_stmt* stmt, int index, const std::string& value)
{
    sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}
inline void BindBlob(sqlite3_stmt* stmt, int index, const std::vector<uint8_t>& value)
{
    sqlite3_bind_blob(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
}
inline bool IsNull(sqlite3_stmt* stmt, int column)
{
    return sqlite3_column_type(stmt, column) == SQLITE_NULL;
}
inline int64_t ColumnInt64(sqlite3_stmt* stmt, int column)
{
    return sqlite3_column_int64(stmt, column);
}
inline double ColumnDouble(sqlite3_stmt* stmt, int column)
{
    return sqlite3_column_double(stmt, column);
}
inline std::string_view ColumnText(sqlite3_stmt* stmt, int column)
{
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string_view();
}
inline std::vector<uint8_t> ColumnBlob(sqlite3_stmt* stmt, int column)
{
    auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, column));
    auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, column));
    return bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}
inline int ColumnCountOf(sqlite3_stmt* stmt)
{
    return sqlite3_column_count(stmt);
}
inline std::string_view ColumnNameOf(sqlite3_stmt* stmt, int column)
{
    const char* name = sqlite3_column_name(stmt, column);
    return name ? std::string_view(name) : std::string_view();
}
// SQLite compares identifiers without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b);

template <class M> struct ColumnTraits;

template <> struct ColumnTraits<bool>
{
    static constexpr const char* Declared = "integer";
    static void Bind(sqlite3_stmt* s, int i, bool v) { BindInt64(s, i, v ? 1 : 0); }
    static bool Read(sqlite3_stmt* s, int c) { return ColumnInt64(s, c) != 0; }
};

template <class M>
    requires(std::is_integral_v<M> && !std::is_same_v<M, bool>)
struct ColumnTraits<M>
{
    static constexpr const char* Declared = sizeof(M) > 4 ? "bigint" : "integer";
    static void Bind(sqlite3_stmt* s, int i, M v) { BindInt64(s, i, static_cast<int64_t>(v)); }
    static M Read(sqlite3_stmt* s, int c) { return static_cast<M>(ColumnInt64(s, c)); }
};

template <class M>
    requires std::is_enum_v<M>
struct ColumnTraits<M>
{
    static constexpr const char* Declared = "integer";
    static void Bind(sqlite3_stmt* s, int i, M v) { BindInt64(s, i, static_cast<int64_t>(v)); }
    static M Read(sqlite3_stmt* s, int c) { return static_cast<M>(ColumnInt64(s, c)); }
};

template <class M>
    requires std::is_floating_point_v<M>
struct ColumnTraits<M>
{
    static constexpr const char* Declared = "float";
    static void Bind(sqlite3_stmt* s, int i, M v) { BindDouble(s, i, static_cast<double>(v)); }
    static M Read(sqlite3_stmt* s, int c) { return static_cast<M>(ColumnDouble(s, c)); }
};

template <> struct ColumnTraits<std::string>
{
    static constexpr const char* Declared = "varchar";
    static void Bind(sqlite3_stmt* s, int i, const std::string& v) { BindText(s, i, v); }
    static std::string Read(sqlite3_stmt* s, int c) { return std::string(ColumnText(s, c)); }
    // Into the member's own buffer, without a temporary.
    static void ReadInto(std::string& target, sqlite3_stmt* s, int c) { target.assign(ColumnText(s, c)); }
};

template <> struct ColumnTraits<std::vector<uint8_t>>
{
    static constexpr const char* Declared = "blob";
    static void Bind(sqlite3_stmt* s, int i, const std::vector<uint8_t>& v) { BindBlob(s, i, v); }
    static std::vector<uint8_t> Read(sqlite3_stmt* s, int c) { return ColumnBlob(s, c); }
};

// What a column read gives for a stored null without looking (SQLite reads null as 0, 0.0 or empty), when that
// is the same as the member's default: then a null check would change nothing and is left out.
template <class M> bool NullReadsAsDefault(const M& defaultValue)
{
    if constexpr (std::is_same_v<M, bool> || std::is_integral_v<M> || std::is_enum_v<M>)
        return defaultValue == M{};
    else if constexpr (std::is_floating_point_v<M>)
        return defaultValue == M{} && !std::signbit(defaultValue);
    else if constexpr (std::is_same_v<M, std::string> || std::is_same_v<M, std::vector<uint8_t>>)
        return defaultValue.empty();
    else
        return false; // optionals read null as empty only through the check; times through their own parse
}

template <class M> void ReadInto(M& target, sqlite3_stmt* s, int c)
{
    if constexpr (requires { ColumnTraits<M>::ReadInto(target, s, c); })
        ColumnTraits<M>::ReadInto(target, s, c);
    else
        target = ColumnTraits<M>::Read(s, c);
}


// Date-and-time columns hold the text "yyyy-MM-dd HH:mm:ss" in UTC, to the whole second (fractions are dropped):
// a local time is turned into UTC first, a UTC or unspecified one is written as it stands. They read back as UTC.
template <> struct ColumnTraits<engine::DateTime>
{
    static constexpr const char* Declared = "datetime";
    static void Bind(sqlite3_stmt* s, int i, const engine::DateTime& v) { BindTextCopy(s, i, FormatDateTime(v)); }
    static engine::DateTime Read(sqlite3_stmt* s, int c) { return ParseDateTime(ColumnText(s, c)); }
};

template <class M> struct ColumnTraits<std::optional<M>>
{
    static constexpr const char* Declared = ColumnTraits<M>::Declared;
    static void Bind(sqlite3_stmt* s, int i, const std::optional<M>& v)
    {
        if (v)
            ColumnTraits<M>::Bind(s, i, *v);
        else
            BindNull(s, i);
    }
    static std::optional<M> Read(sqlite3_stmt* s, int c) { return ColumnTraits<M>::Read(s, c); }
};

template <class T> struct ColumnBase
{
    virtual ~ColumnBase() = default;
    virtual void Bind(const T& record, sqlite3_stmt* stmt, int index) const = 0;
    // A stored null leaves the member at its default.
    virtual void Read(T& record, sqlite3_stmt* stmt, int column) const = 0;
    // The same into a member that still holds its default, without the null check where a null reads as that
    // default anyway (nullReadsAsDefault).
    virtual void ReadIntoDefault(T& record, sqlite3_stmt* stmt, int column) const = 0;
    bool nullReadsAsDefault = false;
};

template <class T, class M> struct MemberColumn final : ColumnBase<T>
{
    explicit MemberColumn(M T::*m) : member(m) { this->nullReadsAsDefault = NullReadsAsDefault(T{}.*member); }
    void Bind(const T& record, sqlite3_stmt* stmt, int index) const override
    {
        ColumnTraits<M>::Bind(stmt, index, record.*member);
    }
    void Read(T& record, sqlite3_stmt* stmt, int column) const override
    {
        if (!IsNull(stmt, column))
            ReadInto(record.*member, stmt, column);
    }
    void ReadIntoDefault(T& record, sqlite3_stmt* stmt, int column) const override
    {
        if (this->nullReadsAsDefault || !IsNull(stmt, column))
            ReadInto(record.*member, stmt, column);
    }
    M T::*member;
};
} // namespace detail

// The table of one record type: its name, columns and primary key, declared once next to the record:
//
//   struct CreditsDAO { std::string Id; double Amount = 0;
//       static const TableMapping<CreditsDAO>& Mapping() {
//           static const auto mapping = TableMapping<CreditsDAO>("CreditsDAO")
//               .PrimaryKey("Id", &CreditsDAO::Id).Column("Amount", &CreditsDAO::Amount);
//           return mapping; } };
template <class T> class TableMapping
{
public:
    explicit TableMapping(std::string tableName) { schema_.name = std::move(tableName); }

    template <class M> TableMapping&& Column(std::string name, M T::*member) &&
    {
        Add(std::move(name), member, false);
        return std::move(*this);
    }
    template <class M> TableMapping&& PrimaryKey(std::string name, M T::*member) &&
    {
        Add(std::move(name), member, true);
        return std::move(*this);
    }

    const TableSchema& Schema() const { return schema_; }
    const std::string& Name() const { return schema_.name; }
    size_t ColumnCount() const { return columns_.size(); }
    const detail::ColumnBase<T>& ColumnAt(size_t i) const { return *columns_[i]; }
    const detail::ColumnBase<T>& Key() const { return *columns_.at(static_cast<size_t>(schema_.primaryKeyIndex)); }

    // Binds every column in declaration order to placeholders 1..n.
    void BindAll(const T& record, sqlite3_stmt* stmt) const
    {
        for (size_t i = 0; i < columns_.size(); ++i)
            columns_[i]->Bind(record, stmt, static_cast<int>(i + 1));
    }
    void BindKey(const T& record, sqlite3_stmt* stmt) const { Key().Bind(record, stmt, 1); }

    // Maps a value of the primary-key member, for the id table.
    template <class M> M KeyOf(const T& record) const
    {
        auto* column = dynamic_cast<const detail::MemberColumn<T, M>*>(&Key());
        if (!column)
            throw std::logic_error("The primary key of " + schema_.name + " is not of the requested type");
        return record.*(column->member);
    }
    template <class M> void SetKey(T& record, M value) const
    {
        auto* column = dynamic_cast<const detail::MemberColumn<T, M>*>(&Key());
        if (!column)
            throw std::logic_error("The primary key of " + schema_.name + " is not of the requested type");
        record.*(column->member) = value;
    }

private:
    template <class M> void Add(std::string name, M T::*member, bool key)
    {
        if (key && schema_.primaryKeyIndex < 0)
            schema_.primaryKeyIndex = static_cast<int>(columns_.size());
        else if (key)
            schema_.primaryKeyIndex = -2; // two keys: refused by Validate
        schema_.columns.push_back({std::move(name), detail::ColumnTraits<M>::Declared, key});
        columns_.push_back(std::make_unique<detail::MemberColumn<T, M>>(member));
        schema_.BuildStatements();
    }

    TableSchema schema_;
    std::vector<std::unique_ptr<detail::ColumnBase<T>>> columns_;
};

// A record type stored in the database: default-constructible, copyable, with its table declared.
template <class T>
concept DaoRecord = std::default_initializable<T> && std::copy_constructible<T> && requires {
    {
        T::Mapping()
    } -> std::same_as<const TableMapping<T>&>;
};

} // namespace QuillGames::Database
