#pragma once

// Reading and writing the .NET binary serialization format ([MS-NRBF]) of the older save files.
//
// The reader is generic and strict: it parses the records of one stream into a flat table without
// recursion, checks every length, count and reference against the bytes left, and throws FormatError on
// anything else. The typed mapping of the game's records (LegacyFormat.cpp) then walks that table with a
// Binder, which only ever follows the fixed shape of a known record.
//
// The writer emits streams the way the .NET serializer of earlier versions did (record kinds, object ids,
// class metadata reuse, null runs), so files read by older builds and by our reader alike.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Cretavale::Nrbf
{

// A damaged, truncated or foreign stream.
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class RecordType : uint8_t
{
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : uint8_t
{
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t
{
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// The type of one member (or of an array's elements): the binary type and its additional information.
struct MemberType
{
    MemberType() = default;
    MemberType(BinaryType binaryType, PrimitiveType primitiveType = PrimitiveType::None, std::string_view name = {},
               int32_t library = 0)
        : binary(binaryType), primitive(primitiveType), typeName(name), libraryId(library)
    {
    }

    BinaryType binary = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::None; // Primitive and PrimitiveArray
    std::string_view typeName;                     // SystemClass and Class
    int32_t libraryId = 0;                         // Class
};

struct ClassMeta
{
    std::string_view name;
    int32_t libraryId = 0; // 0: the class library (mscorlib)
    std::vector<std::string_view> memberNames;
    std::vector<MemberType> memberTypes;
};

// What stands in one member or array slot.
struct Value
{
    enum class Kind : uint8_t
    {
        Primitive, // `bits` holds the raw little-endian value
        Null,
        NullRun,   // `bits` nulls in a row (arrays only)
        Reference, // `bits` is the object id
        Inline,    // `bits` is the index of a record of the graph
    };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    uint64_t bits = 0;
};

struct Record
{
    enum class Kind : uint8_t
    {
        Class,
        String,
        PrimitiveArray, // ArraySinglePrimitive, or a BinaryArray of primitives
        StringArray,
        ObjectArray,
        BinaryArray,
    };
    Kind kind = Kind::Class;
    int32_t id = 0;
    uint32_t meta = 0;          // Class: index into Graph::metas
    std::string_view text;      // String
    int32_t length = 0;         // arrays: element count
    MemberType elementType;     // arrays
    std::string_view primitives; // primitive arrays: the raw element bytes
    std::vector<Value> slots;   // Class: one per member; other arrays: elements, nulls in runs
};

// One parsed stream. Views point into the bytes given to Parse, which must outlive the graph.
struct Graph
{
    std::string_view bytes;
    int32_t rootId = 0;
    std::vector<ClassMeta> metas;
    std::vector<Record> records;
    std::map<int32_t, uint32_t> recordById;
    std::map<int32_t, std::string_view> libraries;

    const Record* Find(int32_t id) const;
};

// Parses a whole stream: the header, records, and the message end as the last byte. Throws FormatError.
Graph Parse(std::string_view bytes);

// The simple name of an assembly name: "Cretavale, Version=0.0.0.0, ..." is "Cretavale".
std::string_view SimpleAssemblyName(std::string_view assembly);

size_t PrimitiveSize(PrimitiveType type);

// Walks a graph along a known shape. Every class and array record may be taken once (strings, and empty
// records such as a shared comparer or empty array, any number of times); copies of strings are limited to a
// fixed multiple of the stream's size. Throws FormatError for anything that does not fit.
class Binder
{
public:
    explicit Binder(const Graph& graph);

    const Graph& graph() const { return graph_; }
    const Record& Root();

    // A class record's members by name, in the order asked for; the record must have exactly these members.
    class Members
    {
    public:
        Members(Binder& binder, const Record& record, std::initializer_list<std::string_view> names)
            : Members(binder, record, std::span<const std::string_view>(names.begin(), names.size()))
        {
        }
        Members(Binder& binder, const Record& record, std::span<const std::string_view> names);
        const Value& operator[](size_t index) const { return *values_[index]; }
        const MemberType& Type(size_t index) const { return *types_[index]; }
        size_t Count() const { return values_.size(); }

    private:
        std::vector<const Value*> values_;
        std::vector<const MemberType*> types_;
    };

    // The record a non-null value stands for (inline, or by reference). Null gives nullptr.
    const Record* Follow(const Value& value);
    // A class record of that name; `library` is the simple assembly name, empty for the class library.
    const Record& ExpectClass(const Value& value, std::string_view name, std::string_view library);
    const Record* ExpectClassOrNull(const Value& value, std::string_view name, std::string_view library);
    std::string_view ClassName(const Record& record) const;
    std::string_view ClassLibrary(const Record& record) const;
    // The class name, or its library, must be one of the record's known classes (checked by the caller).
    const ClassMeta& Meta(const Record& record) const;

    int32_t Int32(const Value& value, const MemberType& type);
    int64_t Int64(const Value& value, const MemberType& type);
    bool Boolean(const Value& value, const MemberType& type);
    uint64_t DateTimeBits(const Value& value, const MemberType& type);
    std::string String(const Value& value);
    std::optional<std::string> StringOrNull(const Value& value);

    // Elements [0, count) of an array record, each handed to `each(index, value)`; a null among them is an
    // error. Elements past `count` are not looked at.
    template <class F> void Elements(const Record& array, int32_t count, F&& each)
    {
        if (count < 0 || count > array.length)
            throw FormatError("a list's size " + std::to_string(count) + " does not fit its array of " +
                              std::to_string(array.length));
        int64_t index = 0;
        for (const Value& slot : array.slots)
        {
            if (index >= count)
                break;
            if (slot.kind == Value::Kind::Null || slot.kind == Value::Kind::NullRun)
                throw FormatError("a null element inside a list or map");
            each(static_cast<int32_t>(index), slot);
            ++index;
        }
    }

    // Marks a record as taken; a second take of a record with content is an error (shared state would let
    // a small file stand for a huge record).
    void Take(const Record& record);

private:
    const Graph& graph_;
    std::vector<bool> taken_;
    size_t stringBudget_;
};

// Builds a stream record by record.
class Writer
{
public:
    Writer();

    // Emulates the id numbering of the .NET serializer: each look-up of a reference object takes the next id,
    // a new object gets it, a known one keeps its own (and the number is spent), and looking up the same object
    // twice in a row spends nothing. Value-type records get the next id negated.
    int32_t LookUp(const std::string& identity, bool& isNew);
    int32_t ValueTypeId() { return -(nextId_++); }
    // The library's id, taken once per library.
    int32_t LibraryId(const std::string& assembly);

    // Writes every library record among `libraryIds` not written yet, in that order.
    void WriteLibraries(std::initializer_list<int32_t> libraryIds);

    // A class record with members and types (or with the class's earlier metadata, when a record of the same
    // class and members was written before). `libraryId` 0 is the class library.
    struct Shape
    {
        std::string name;
        int32_t libraryId = 0;
        std::vector<std::string> memberNames;
        std::vector<MemberType> memberTypes; // typeName views must live until the record is written
    };
    void ClassHeader(int32_t objectId, const Shape& shape);

    void Header(int32_t rootId);
    void End() { U8(static_cast<uint8_t>(RecordType::MessageEnd)); }
    void Null() { U8(static_cast<uint8_t>(RecordType::ObjectNull)); }
    void Nulls(int32_t count);
    void Reference(int32_t id);
    // A string slot: inline the first time a value is met, a reference after that.
    void StringValue(const std::string& value);

    void U8(uint8_t value) { out_.push_back(static_cast<char>(value)); }
    void I32(int32_t value);
    void I64(int64_t value);
    void Bool(bool value) { U8(value ? 1 : 0); }
    void LengthPrefixed(std::string_view text);

    std::string Take() { return std::move(out_); }

private:
    void TypeInfo(const MemberType& type);

    std::string out_;
    int32_t nextId_ = 1;
    std::string previous_;
    int32_t previousId_ = 0;
    std::map<std::string, int32_t> objectIds_;
    std::map<std::string, int32_t> libraryIds_;
    std::map<int32_t, std::string> libraryNames_;
    std::set<int32_t> writtenLibraries_;
    struct MetaInfo
    {
        int32_t objectId;
        std::vector<std::string> memberNames;
    };
    std::map<std::string, MetaInfo> metas_;
};

} // namespace Cretavale::Nrbf
