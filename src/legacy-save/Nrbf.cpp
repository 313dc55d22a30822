/*
 * Reads and writes object graphs in the binary record stream of .NET's BinaryFormatter, in three
 * stages that share one set of record types. Parse runs a Parser over the bytes and returns a
 * Graph: flat tables of records, class layouts and libraries that refer to each other by index or
 * id. A Binder then walks a finished Graph and hands out typed values, throwing FormatError where
 * class, member or type differ from what the caller expects. The Writer works the other way,
 * appending records to a buffer and numbering objects and libraries from one counter. A library
 * must come before the class that names it, in both directions.
 */
#include "legacy-save/Nrbf.h"

#include <algorithm>

namespace Cretavale::Nrbf
{

namespace
{

// Deeper nesting than any record of the game needs is a damaged (or hostile) stream.
constexpr size_t kMaxDepth = 32;
// Compared with the low 62 bits of a DateTime value; the limit itself is still accepted.
constexpr uint64_t kMaxDateTimeTicks = 3'155'378'975'999'999'999;

std::string At(size_t offset)
{
    return " at offset " + std::to_string(offset);
}

// Decodes each sequence to its code point, because a check of the bit patterns alone would let
// overlong forms and surrogates through. Empty text is valid. For example C3 A9 starts with code 3
// and ends as (3 << 6) | 0x29 = 0xE9, which is accepted.
bool ValidUtf8(std::string_view text)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n)
    {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t code;
        if ((c & 0xE0) == 0xC0)
        {
            extra = 1;
            code = c & 0x1F;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            extra = 2;
            code = c & 0x0F;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            extra = 3;
            code = c & 0x07;
        }
        else
            return false;
        // Checked before the continuation bytes are read. Since i < n here, n - i - 1 cannot wrap
        // below zero.
        if (extra > n - i - 1)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        static constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // The table is indexed by the number of continuation bytes; its entry 0 is never used, as
        // ASCII has been handled above. C0 80 decodes to 0, below the minimum of 0x80 for two
        // bytes, and is refused.
        if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Forward-only reader over the input. It keeps pos_ at or below the size of bytes_, so Left()
// cannot wrap; each read calls Need before it touches the bytes or moves on.
class Cursor
{
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    size_t Offset() const { return pos_; }
    size_t Left() const { return bytes_.size() - pos_; }

    // Compares with what is left instead of adding count to the position, so a huge count cannot
    // overflow. The 64-bit parameter lets callers pass products of a 32-bit count without losing
    // high bits.
    void Need(uint64_t count, const char* what) const
    {
        if (count > Left())
            throw FormatError(std::string("truncated: ") + what + " needs " + std::to_string(count) + " bytes" +
                              At(pos_) + ", " + std::to_string(Left()) + " left");
    }

    uint8_t U8(const char* what)
    {
        Need(1, what);
        return static_cast<uint8_t>(bytes_[pos_++]);
    }

    // Assembles a little-endian number of at most 8 bytes, the upper bits staying zero: 2C 01 00
    // 00 gives 300. The cast to unsigned char keeps a byte of 0x80 or more from being
    // sign-extended over the others.
    uint64_t Raw(size_t size, const char* what)
    {
        Need(size, what);
        uint64_t value = 0;
        for (size_t k = 0; k < size; ++k)
            value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[pos_ + k])) << (8 * k);
        pos_ += size;
        return value;
    }

    int32_t I32(const char* what) { return static_cast<int32_t>(static_cast<uint32_t>(Raw(4, what))); }

    // Returns a view into the input, not a copy, so the input buffer must outlive it.
    std::string_view View(size_t size, const char* what)
    {
        Need(size, what);
        auto view = bytes_.substr(pos_, size);
        pos_ += size;
        return view;
    }

    // A 7-bit variable-length count (at most five bytes, below 2^31) and that many UTF-8 bytes.
    std::string_view LengthPrefixed(const char* what)
    {
        size_t start = pos_;
        uint32_t length = 0;
        for (int shift = 0;; shift += 7)
        {
            uint8_t byte = U8(what);
            // The fifth byte can add only bits 28 to 30. Anything above 0x07 would set bit 31 or
            // higher, or ask for a sixth byte, so the loop ends here at the latest and the shift
            // stays below 32.
            if (shift == 28 && byte > 0x07)
                throw FormatError(std::string("bad length of ") + what + At(start));
            // Low groups come first: AC 02 gives 0x2C + (2 << 7) = 300.
            length |= static_cast<uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                break;
        }
        auto text = View(length, what);
        if (!ValidUtf8(text))
            throw FormatError(std::string(what) + " is not UTF-8" + At(start));
        return text;
    }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

// Tells whether the code is known, not whether a value of it can be read: a type may pass here and
// still have a PrimitiveSize of 0. Such a type is tolerated in a class layout and refused once a
// value of it has to be read.
bool ValidPrimitive(uint8_t type)
{
    return type >= 1 && type <= 16 && type != 4;
}

// Turns the bytes into a Graph with an explicit stack instead of recursion: Create registers a
// record and pushes a frame, and Run fills the record's slots from that frame later. One parser
// serves one Run, which moves the graph out.
class Parser
{
public:
    explicit Parser(std::string_view bytes) : c_(bytes) { graph_.bytes = bytes; }

    Graph Run()
    {
        if (c_.U8("the header") != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
            throw FormatError("not a serialized stream: no header record");
        graph_.rootId = c_.I32("the header");
        (void)c_.I32("the header"); // header id: no headers are used
        int32_t major = c_.I32("the header");
        int32_t minor = c_.I32("the header");
        if (major != 1 || minor != 0)
            throw FormatError("unknown format version " + std::to_string(major) + "." + std::to_string(minor));
        if (graph_.rootId == 0)
            throw FormatError("the stream holds no root object");

        // Each pass handles one top-level record, one slot of the innermost open record, or the
        // closing of a finished frame. A nested record lies on top of the stack, so it is read to
        // its end before its parent's next slot, which is the order of the stream.
        while (true)
        {
            if (stack_.empty())
            {
                size_t offset = c_.Offset();
                auto type = static_cast<RecordType>(c_.U8("a record"));
                // The end marker counts only while no record is open; inside one, it reaches
                // Create through Slot and is refused as unexpected.
                if (type == RecordType::MessageEnd)
                {
                    if (c_.Left() != 0)
                        throw FormatError(std::to_string(c_.Left()) + " bytes after the message end");
                    break;
                }
                if (type == RecordType::BinaryLibrary)
                {
                    Library();
                    continue;
                }
                Value value = Create(type, offset);
                if (value.kind != Value::Kind::Inline)
                    throw FormatError("a top-level record that is no object" + At(offset));
                continue;
            }

            // Indices, not references: a nested record pushes a frame and may move both tables.
            const size_t frameIndex = stack_.size() - 1;
            const uint32_t owner = stack_[frameIndex].record;
            const Record& record = graph_.records[owner];
            if (record.kind == Record::Kind::Class)
            {
                // Also holds after the last member was a nested object: its frame has been popped
                // by then, and this one closes on the next pass.
                if (stack_[frameIndex].next == record.slots.size())
                {
                    stack_.pop_back();
                    continue;
                }
                // Advanced before the value is read, so the parent continues with the following
                // member once a nested record is done.
                uint32_t slot = stack_[frameIndex].next++;
                MemberType type = graph_.metas[record.meta].memberTypes[slot];
                // A member declared as primitive is stored as bare bytes with no record type in
                // front; all other members begin with a record type byte, which Slot reads.
                Value value = type.binary == BinaryType::Primitive ? Primitive(type.primitive) : Slot(false);
                // Looked up again through the index, because Slot may have added records and left
                // the reference above dangling. A nested object is stored here as an index while
                // its own slots are still unread.
                graph_.records[owner].slots[slot] = value;
                continue;
            }

            if (stack_[frameIndex].remaining == 0)
            {
                stack_.pop_back();
                continue;
            }
            // Copied now, since the reference to the record may no longer be valid after Slot
            // returns.
            Record::Kind kind = record.kind;
            size_t offset = c_.Offset();
            Value value = Slot(true);
            // A run of nulls stays a single slot but uses up several elements, so slots can be
            // shorter than the array's length. With length 5, a string, a run of 3 and a reference
            // make three slots, and remaining goes 5, 4, 1, 0.
            int64_t covers = value.kind == Value::Kind::NullRun ? static_cast<int64_t>(value.bits) : 1;
            if (covers > stack_[frameIndex].remaining)
                throw FormatError("more nulls than array elements left" + At(offset));
            stack_[frameIndex].remaining -= covers;
            // Only inline records can be checked here. A reference may point to an object further
            // on in the stream, so its kind is left to whoever follows it.
            if (kind == Record::Kind::StringArray && value.kind == Value::Kind::Inline &&
                graph_.records[value.bits].kind != Record::Kind::String)
                throw FormatError("a string array holds an object" + At(offset));
            graph_.records[owner].slots.push_back(value);
        }

        // Can only be decided at the end, as the root may stand anywhere in the stream.
        if (!graph_.Find(graph_.rootId))
            throw FormatError("the root object " + std::to_string(graph_.rootId) + " is missing");
        // A member is not moved implicitly on return; without std::move all tables would be
        // copied.
        return std::move(graph_);
    }

private:
    // Progress within one record whose slots are still being read. The record is named by its
    // index, which stays right when the table of records grows.
    struct Frame
    {
        uint32_t record;
        uint32_t next = 0;      // classes: the next member
        int64_t remaining = 0; // arrays: elements still to read
    };

    // Called only for records with at least one slot to read; empty ones need no frame. 32 frames
    // may be open at once, and the 33rd throws.
    void Push(uint32_t record, int64_t remaining)
    {
        if (stack_.size() >= kMaxDepth)
            throw FormatError("objects nested too deeply" + At(c_.Offset()));
        stack_.push_back({record, 0, remaining});
    }

    // Libraries and objects share one id space, so a library and an object with the same id are
    // refused too. Negative ids are allowed.
    void RegisterId(int32_t id, size_t offset)
    {
        if (id == 0)
            throw FormatError("object id 0" + At(offset));
        if (!ids_.insert(id).second)
            throw FormatError("object id " + std::to_string(id) + " used twice" + At(offset));
    }

    void Library()
    {
        size_t offset = c_.Offset();
        int32_t id = c_.I32("a library");
        auto name = c_.LengthPrefixed("a library name");
        RegisterId(id, offset);
        graph_.libraries[id] = name;
    }

    // A library has to be declared before the first class that names it. Id 0 can never be
    // declared, so a class record that carries a library cannot end up with library id 0, which
    // ClassLibrary takes to mean none.
    void CheckLibrary(int32_t id, size_t offset)
    {
        if (!graph_.libraries.count(id))
            throw FormatError("library " + std::to_string(id) + " is not declared" + At(offset));
    }

    // Reads the extra data that follows a type code. How many bytes that is depends on the code,
    // and some have none, so a wrong case here would shift everything read afterwards.
    MemberType AdditionalInfo(BinaryType binary, size_t offset)
    {
        MemberType type;
        type.binary = binary;
        switch (binary)
        {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
            uint8_t primitive = c_.U8("a primitive type");
            if (!ValidPrimitive(primitive))
                throw FormatError("unknown primitive type " + std::to_string(primitive) + At(offset));
            type.primitive = static_cast<PrimitiveType>(primitive);
            break;
        }
        case BinaryType::SystemClass:
            type.typeName = c_.LengthPrefixed("a class name");
            break;
        case BinaryType::Class:
            type.typeName = c_.LengthPrefixed("a class name");
            type.libraryId = c_.I32("a class library");
            CheckLibrary(type.libraryId, offset);
            break;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            break;
        default:
            throw FormatError("unknown binary type " + std::to_string(static_cast<int>(binary)) + At(offset));
        }
        return type;
    }

    // The range is checked on the raw byte, before the cast, so later code sees only the codes 0
    // to 7.
    BinaryType ReadBinaryType(size_t offset)
    {
        uint8_t binary = c_.U8("a member type");
        if (binary > 7)
            throw FormatError("unknown binary type " + std::to_string(binary) + At(offset));
        return static_cast<BinaryType>(binary);
    }

    // Keeps the value as raw, zero-extended bits together with its type; the Binder casts them
    // back to a signed number. A size of 0 must stop the parse, since the start of the next value
    // would be unknown.
    Value Primitive(PrimitiveType type)
    {
        size_t offset = c_.Offset();
        size_t size = PrimitiveSize(type);
        if (size == 0)
            throw FormatError("unsupported primitive type " + std::to_string(static_cast<int>(type)) + At(offset));
        uint64_t bits = c_.Raw(size, "a primitive value");
        if (type == PrimitiveType::Boolean && bits > 1)
            throw FormatError("a boolean that is neither 0 nor 1" + At(offset));
        // The top two bits are not part of the tick count, so they are masked off for the
        // comparison but kept in the stored value.
        if (type == PrimitiveType::DateTime && (bits & ((uint64_t{1} << 62) - 1)) > kMaxDateTimeTicks)
            throw FormatError("a date past the last valid day" + At(offset));
        return {Value::Kind::Primitive, type, bits};
    }

    // What stands in one member or array slot.
    Value Slot(bool inArray)
    {
        // Loops because library declarations may stand in front of the value they serve; they fill
        // no slot themselves.
        while (true)
        {
            size_t offset = c_.Offset();
            auto type = static_cast<RecordType>(c_.U8("a value"));
            switch (type)
            {
            case RecordType::BinaryLibrary:
                Library();
                continue;
            case RecordType::ObjectNull:
                return {Value::Kind::Null};
            case RecordType::MemberReference: {
                int32_t id = c_.I32("a reference");
                if (id == 0)
                    throw FormatError("a reference to object 0" + At(offset));
                // Goes through uint32_t so that a negative id is not sign-extended into the 64-bit
                // field; Follow reverses the cast. Whether the object exists is not checked here,
                // as it may come later.
                return {Value::Kind::Reference, PrimitiveType::None, static_cast<uint32_t>(id)};
            }
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                // A class member is exactly one slot, so only an array can absorb a run.
                if (!inArray)
                    throw FormatError("a run of nulls outside an array" + At(offset));
                int64_t count = type == RecordType::ObjectNullMultiple256 ? c_.U8("a null count")
                                                                            : c_.I32("a null count");
                // A run of 0 would use up no element, and a negative count would raise the number
                // still to read.
                if (count < 1)
                    throw FormatError("a run of " + std::to_string(count) + " nulls" + At(offset));
                return {Value::Kind::NullRun, PrimitiveType::None, static_cast<uint64_t>(count)};
            }
            case RecordType::MemberPrimitiveTyped: {
                uint8_t primitive = c_.U8("a primitive type");
                if (!ValidPrimitive(primitive))
                    throw FormatError("unknown primitive type " + std::to_string(primitive) + At(offset));
                return Primitive(static_cast<PrimitiveType>(primitive));
            }
            default:
                // The result is only the index of the new record. If that record has slots, a
                // frame for it now lies on the stack and Run reads them next.
                return Create(type, offset);
            }
        }
    }

    // Takes the record by value and stores it under the next free index. Records are never removed
    // while parsing, so an index stays valid although the vector may move its contents.
    uint32_t Add(Record record, size_t offset)
    {
        RegisterId(record.id, offset);
        auto index = static_cast<uint32_t>(graph_.records.size());
        graph_.recordById[record.id] = index;
        graph_.records.push_back(std::move(record));
        return index;
    }

    Value Inline(uint32_t index) { return {Value::Kind::Inline, PrimitiveType::None, index}; }

    // An object record (class, string or array); its slots are read through the frame pushed for it.
    Value Create(RecordType type, size_t offset)
    {
        switch (type)
        {
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::SystemClassWithMembersAndTypes: {
            Record record;
            record.kind = Record::Kind::Class;
            record.id = c_.I32("a class");
            ClassMeta meta;
            meta.name = c_.LengthPrefixed("a class name");
            int32_t count = c_.I32("a member count");
            if (count < 0)
                throw FormatError("a negative member count" + At(offset));
            // Each name takes at least a byte, each type another.
            c_.Need(2 * static_cast<uint64_t>(count), "the member names");
            // The check above ties the count to the bytes left, so a false count cannot cause a
            // huge allocation here.
            meta.memberNames.reserve(count);
            for (int32_t i = 0; i < count; ++i)
                meta.memberNames.push_back(c_.LengthPrefixed("a member name"));
            // The stream holds all type codes first and the extra data of all members after them,
            // hence two passes. Two members are laid out as code 0, code 1, extra 0, extra 1;
            // reading them in pairs would misread the second.
            std::vector<BinaryType> binaries;
            binaries.reserve(count);
            for (int32_t i = 0; i < count; ++i)
                binaries.push_back(ReadBinaryType(offset));
            meta.memberTypes.reserve(count);
            for (int32_t i = 0; i < count; ++i)
                meta.memberTypes.push_back(AdditionalInfo(binaries[i], offset));
            if (type == RecordType::ClassWithMembersAndTypes)
            {
                meta.libraryId = c_.I32("a class library");
                CheckLibrary(meta.libraryId, offset);
            }
            record.meta = static_cast<uint32_t>(graph_.metas.size());
            // All slots exist from the start, so Run can fill them by index and Members can rely
            // on one slot for each member name.
            record.slots.resize(count);
            graph_.metas.push_back(std::move(meta));
            uint32_t index = Add(std::move(record), offset);
            if (count > 0)
                Push(index, 0);
            return Inline(index);
        }
        case RecordType::ClassWithId: {
            Record record;
            record.kind = Record::Kind::Class;
            record.id = c_.I32("a class");
            int32_t metadataId = c_.I32("a class");
            // The pointer leads into the table of records and is used only before Add, which may
            // move that table. The model may itself have been made from an id, since the layout
            // index is copied along.
            const Record* model = graph_.Find(metadataId);
            if (!model || model->kind != Record::Kind::Class)
                throw FormatError("class metadata " + std::to_string(metadataId) + " is not known" + At(offset));
            record.meta = model->meta;
            size_t count = graph_.metas[record.meta].memberNames.size();
            // Each member takes at least one byte, so this limits the resize below by the size of
            // the stream.
            c_.Need(count, "the members");
            record.slots.resize(count);
            uint32_t index = Add(std::move(record), offset);
            if (count > 0)
                Push(index, 0);
            return Inline(index);
        }
        case RecordType::BinaryObjectString: {
            Record record;
            record.kind = Record::Kind::String;
            record.id = c_.I32("a string");
            record.text = c_.LengthPrefixed("a string");
            return Inline(Add(std::move(record), offset));
        }
        case RecordType::ArraySinglePrimitive: {
            Record record;
            record.kind = Record::Kind::PrimitiveArray;
            record.id = c_.I32("an array");
            record.length = c_.I32("an array length");
            if (record.length < 0)
                throw FormatError("a negative array length" + At(offset));
            uint8_t primitive = c_.U8("a primitive type");
            if (!ValidPrimitive(primitive) || PrimitiveSize(static_cast<PrimitiveType>(primitive)) == 0)
                throw FormatError("unsupported array element type " + std::to_string(primitive) + At(offset));
            record.elementType = {BinaryType::Primitive, static_cast<PrimitiveType>(primitive)};
            // The elements lie in one block right after the header, so the record is complete
            // before it is added and needs no frame.
            ReadPrimitiveElements(record, offset);
            return Inline(Add(std::move(record), offset));
        }
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
            Record record;
            record.kind = type == RecordType::ArraySingleString ? Record::Kind::StringArray : Record::Kind::ObjectArray;
            record.elementType.binary = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            record.id = c_.I32("an array");
            record.length = c_.I32("an array length");
            if (record.length < 0)
                throw FormatError("a negative array length" + At(offset));
            // Taken before the record is moved away. No slots are reserved for it, because a few
            // bytes can declare a long array filled by one run of nulls; the slots grow only with
            // what is actually read.
            int64_t length = record.length;
            uint32_t index = Add(std::move(record), offset);
            if (length > 0)
                Push(index, length);
            return Inline(index);
        }
        case RecordType::BinaryArray: {
            Record record;
            record.id = c_.I32("an array");
            uint8_t shape = c_.U8("an array shape");
            int32_t rank = c_.I32("an array rank");
            if (shape != 0 || rank != 1)
                throw FormatError("only single-dimension arrays are known" + At(offset));
            record.length = c_.I32("an array length");
            if (record.length < 0)
                throw FormatError("a negative array length" + At(offset));
            BinaryType binary = ReadBinaryType(offset);
            record.elementType = AdditionalInfo(binary, offset);
            // Primitive elements are a bare block of bytes, while those of any other type are
            // records that have to be read slot by slot through a frame.
            if (binary == BinaryType::Primitive)
            {
                if (PrimitiveSize(record.elementType.primitive) == 0)
                    throw FormatError("unsupported array element type" + At(offset));
                record.kind = Record::Kind::PrimitiveArray;
                ReadPrimitiveElements(record, offset);
                return Inline(Add(std::move(record), offset));
            }
            record.kind = Record::Kind::BinaryArray;
            int64_t length = record.length;
            uint32_t index = Add(std::move(record), offset);
            if (length > 0)
                Push(index, length);
            return Inline(index);
        }
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembers:
            // Without member types there is no telling which members are bare bytes and which are
            // records, so the values could not be read.
            throw FormatError("a class without member types" + At(offset));
        default:
            throw FormatError("unexpected record type " + std::to_string(static_cast<int>(type)) + At(offset));
        }
    }

    // Expects elementType and a length of at least 0 to be set. The product is formed in 64 bits
    // and is at most 8 times a 31-bit number, so it cannot overflow there. The elements stay
    // little-endian bytes in the input; booleans get the same 0 or 1 check as single values.
    void ReadPrimitiveElements(Record& record, size_t offset)
    {
        size_t size = PrimitiveSize(record.elementType.primitive);
        record.primitives = c_.View(static_cast<uint64_t>(record.length) * size, "array elements");
        if (record.elementType.primitive == PrimitiveType::Boolean)
        {
            for (char byte : record.primitives)
                if (static_cast<unsigned char>(byte) > 1)
                    throw FormatError("a boolean that is neither 0 nor 1" + At(offset));
        }
    }

    Cursor c_;
    Graph graph_;
    std::vector<Frame> stack_;
    // Ids of objects and libraries together; recordById knows only the objects.
    std::set<int32_t> ids_;
};

} // namespace

// Returns null for an unknown id, and for the id of a library. The pointer is valid only until the
// table of records grows, which matters while parsing.
const Record* Graph::Find(int32_t id) const
{
    auto it = recordById.find(id);
    return it == recordById.end() ? nullptr : &records[it->second];
}

// The cursor hands out views into bytes, so keep that buffer alive for as long as the graph is in
// use.
Graph Parse(std::string_view bytes)
{
    return Parser(bytes).Run();
}

// Cuts at the first comma and drops trailing spaces: "Foo, Culture=neutral" gives "Foo". Without a
// comma, find returns npos and substr keeps the whole text.
std::string_view SimpleAssemblyName(std::string_view assembly)
{
    auto comma = assembly.find(',');
    auto name = assembly.substr(0, comma);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return name;
}

// A result of 0 also means that values of the type cannot be read; the parser tests for it before
// it reads any.
size_t PrimitiveSize(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    default:
        return 0; // Char and Decimal have variable sizes; the game's records hold neither
    }
}

// ---- Binder ----

Binder::Binder(const Graph& graph)
    : graph_(graph), taken_(graph.records.size(), false), stringBudget_(8 * graph.bytes.size() + 4096)
{
}

const Record& Binder::Root()
{
    const Record* root = graph_.Find(graph_.rootId);
    if (!root)
        throw FormatError("the root object is missing");
    return *root;
}

// Resolves a slot to its record, with null for a single null. A run of nulls ends in the default
// case and throws, so code that walks array slots must expand runs itself before it calls this.
const Record* Binder::Follow(const Value& value)
{
    switch (value.kind)
    {
    case Value::Kind::Null:
        return nullptr;
    case Value::Kind::Inline:
        return &graph_.records[value.bits];
    case Value::Kind::Reference: {
        auto id = static_cast<int32_t>(static_cast<uint32_t>(value.bits));
        const Record* target = graph_.Find(id);
        if (!target)
            throw FormatError("a reference to object " + std::to_string(id) + ", which the stream does not hold");
        return target;
    }
    default:
        throw FormatError("a plain value where an object belongs");
    }
}

// The kind is checked first because the layout index has a meaning only for class records.
const ClassMeta& Binder::Meta(const Record& record) const
{
    if (record.kind != Record::Kind::Class)
        throw FormatError("an array or string where an object belongs");
    return graph_.metas[record.meta];
}

std::string_view Binder::ClassName(const Record& record) const
{
    return Meta(record).name;
}

// Gives an empty view for a class without a library, otherwise the name without version and other
// details.
std::string_view Binder::ClassLibrary(const Record& record) const
{
    int32_t library = Meta(record).libraryId;
    if (library == 0)
        return {};
    auto it = graph_.libraries.find(library);
    return it == graph_.libraries.end() ? std::string_view() : SimpleAssemblyName(it->second);
}

const Record* Binder::ExpectClassOrNull(const Value& value, std::string_view name, std::string_view library)
{
    const Record* record = Follow(value);
    if (!record)
        return nullptr;
    if (record->kind != Record::Kind::Class)
        throw FormatError("expected an object of class " + std::string(name));
    const ClassMeta& meta = Meta(*record);
    // An empty library argument demands a class without one; it does not mean that any library
    // will do.
    bool libraryFits = library.empty() ? meta.libraryId == 0 : ClassLibrary(*record) == library;
    if (meta.name != name || !libraryFits)
        throw FormatError("unexpected class " + std::string(meta.name) + " where " + std::string(name) + " belongs");
    // Marks the object as used, so a second reference to it throws. This also stops a caller that
    // descends through these methods from going round a cycle forever.
    Take(*record);
    return record;
}

const Record& Binder::ExpectClass(const Value& value, std::string_view name, std::string_view library)
{
    const Record* record = ExpectClassOrNull(value, name, library);
    if (!record)
        throw FormatError("a null where " + std::string(name) + " belongs");
    return *record;
}

// Records without content may be used repeatedly, as may strings, whose repetition is limited by
// stringBudget_ instead.
void Binder::Take(const Record& record)
{
    bool empty = record.slots.empty() && record.primitives.empty() && record.length == 0;
    if (empty || record.kind == Record::Kind::String)
        return;
    // The index comes from the address, so the record must be an element of the graph's own table;
    // a copy would give a meaningless index.
    auto index = static_cast<size_t>(&record - graph_.records.data());
    if (taken_[index])
        throw FormatError("object " + std::to_string(record.id) + " is used twice");
    taken_[index] = true;
}

// Pairs the expected names with the members whatever their order in the stream, so values_ and
// types_ follow the order of names. If the stream has (b, a) and names is (a, b), values_ points
// to slot 1 and then slot 0. The pointers lead into the graph, which must stay unchanged
// meanwhile.
Binder::Members::Members(Binder& binder, const Record& record, std::span<const std::string_view> names)
{
    const ClassMeta& meta = binder.Meta(record);
    auto fail = [&]
    {
        std::string found;
        for (auto name : meta.memberNames)
            found += (found.empty() ? "" : ", ") + std::string(name);
        throw FormatError("class " + std::string(meta.name) + " has the members (" + found + "), not the known ones");
    };
    // With equal counts and each name matched to a different member, no unknown member can be left
    // over.
    if (meta.memberNames.size() != names.size())
        fail();
    // Lets one member satisfy one name only. For names (a, a) and members (a, b), the second a
    // skips index 0, finds no other and fails.
    std::vector<bool> used(names.size(), false);
    for (auto name : names)
    {
        size_t j = 0;
        while (j < meta.memberNames.size() && (used[j] || meta.memberNames[j] != name))
            ++j;
        if (j == meta.memberNames.size())
            fail();
        used[j] = true;
        values_.push_back(&record.slots[j]);
        types_.push_back(&meta.memberTypes[j]);
    }
}

// Checks the declared type as well as the value. An integer stored in a member declared as object
// is therefore refused, even though its value is a primitive.
int32_t Binder::Int32(const Value& value, const MemberType& type)
{
    if (type.binary != BinaryType::Primitive || type.primitive != PrimitiveType::Int32 ||
        value.kind != Value::Kind::Primitive)
        throw FormatError("expected a 32-bit integer");
    // The stored bits are zero-extended, so the cast down to 32 bits brings the sign back:
    // 0xFFFFFFFF becomes -1.
    return static_cast<int32_t>(static_cast<uint32_t>(value.bits));
}

int64_t Binder::Int64(const Value& value, const MemberType& type)
{
    if (type.binary != BinaryType::Primitive || type.primitive != PrimitiveType::Int64 ||
        value.kind != Value::Kind::Primitive)
        throw FormatError("expected a 64-bit integer");
    return static_cast<int64_t>(value.bits);
}

bool Binder::Boolean(const Value& value, const MemberType& type)
{
    if (type.binary != BinaryType::Primitive || type.primitive != PrimitiveType::Boolean ||
        value.kind != Value::Kind::Primitive)
        throw FormatError("expected a boolean");
    return value.bits != 0;
}

// Returns all 64 bits, including the top two that the parser leaves out of its range check.
uint64_t Binder::DateTimeBits(const Value& value, const MemberType& type)
{
    if (type.binary != BinaryType::Primitive || type.primitive != PrimitiveType::DateTime ||
        value.kind != Value::Kind::Primitive)
        throw FormatError("expected a date and time");
    return value.bits;
}

// Strings may be shared, so they are not marked as used; each call returns a fresh copy and
// charges its length to the budget.
std::optional<std::string> Binder::StringOrNull(const Value& value)
{
    const Record* record = Follow(value);
    if (!record)
        return std::nullopt;
    if (record->kind != Record::Kind::String)
        throw FormatError("expected a string");
    // A short stream can refer to one long string many times, and each copy takes memory. The
    // budget starts at 8 times the stream size plus 4096: for 1000 bytes that is 12096, so a text
    // of 500 bytes can be fetched 24 times, and the 25th call finds 96 left and throws.
    if (record->text.size() > stringBudget_)
        throw FormatError("shared strings add up to far more than the file holds");
    stringBudget_ -= record->text.size();
    return std::string(record->text);
}

std::string Binder::String(const Value& value)
{
    auto text = StringOrNull(value);
    if (!text)
        throw FormatError("a null where a string belongs");
    return std::move(*text);
}

// ---- Writer ----

Writer::Writer()
{
    out_.reserve(256);
}

// Gives the id of an identity, a new one if it has not been seen. The prefixes "string:" and
// "assembly:" used by the callers keep a text and a library of the same name apart.
int32_t Writer::LookUp(const std::string& identity, bool& isNew)
{
    // A repeat of the identity looked up last returns early and leaves the counter alone.
    if (identity == previous_)
    {
        isNew = false;
        return previousId_;
    }
    int32_t id;
    auto it = objectIds_.find(identity);
    if (it == objectIds_.end())
    {
        isNew = true;
        id = nextId_;
        objectIds_.emplace(identity, id);
    }
    else
    {
        isNew = false;
        id = it->second;
    }
    // The counter moves on for known identities too, so ids have gaps. Starting at n, looking up
    // A, B, A, C gives n, n + 1, n and n + 3. Moving this into the branch for new identities would
    // change the ids written.
    ++nextId_;
    previous_ = identity;
    previousId_ = id;
    return id;
}

// Repeated calls are answered from libraryIds_ without LookUp, so they do not advance the id
// counter.
int32_t Writer::LibraryId(const std::string& assembly)
{
    auto it = libraryIds_.find(assembly);
    if (it != libraryIds_.end())
        return it->second;
    bool isNew = false;
    int32_t id = LookUp("assembly:" + assembly, isNew);
    libraryIds_.emplace(assembly, id);
    libraryNames_.emplace(id, assembly);
    return id;
}

// Writes each library once, whichever classes ask for it. Id 0 stands for no library and is
// skipped; any other id must come from LibraryId, or at() throws.
void Writer::WriteLibraries(std::initializer_list<int32_t> libraryIds)
{
    for (int32_t id : libraryIds)
    {
        if (id == 0 || !writtenLibraries_.insert(id).second)
            continue;
        U8(static_cast<uint8_t>(RecordType::BinaryLibrary));
        I32(id);
        LengthPrefixed(libraryNames_.at(id));
    }
}

// Mirrors what Run reads: root id, a header id that Run ignores, then version 1.0. The root id
// must not be 0, or Run refuses the stream.
void Writer::Header(int32_t rootId)
{
    U8(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
    I32(rootId);
    I32(-1);
    I32(1);
    I32(0);
}

// Writes the lowest byte first, the order in which Cursor::Raw reads. The shifts work on the
// unsigned bits, so negative values need no special case.
void Writer::I32(int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k)
        U8(static_cast<uint8_t>(bits >> (8 * k)));
}

void Writer::I64(int64_t value)
{
    auto bits = static_cast<uint64_t>(value);
    for (int k = 0; k < 8; ++k)
        U8(static_cast<uint8_t>(bits >> (8 * k)));
}

// Writes seven bits per byte, low group first, with the high bit set while more follow: 200
// becomes C8 01. The loop runs at least once, so an empty text still gets its zero length byte.
// The length counts bytes, and the text must be UTF-8 for the parser to accept it.
void Writer::LengthPrefixed(std::string_view text)
{
    auto length = static_cast<uint32_t>(text.size());
    do
    {
        uint8_t byte = length & 0x7F;
        length >>= 7;
        U8(length ? (byte | 0x80) : byte);
    } while (length);
    out_.append(text);
}

// Picks the shortest record: one null is a plain null, 2 to 255 have a one-byte count, and 256 or
// more a four-byte count. The parser takes runs only inside arrays, so a class member may be given
// just a count of 1.
void Writer::Nulls(int32_t count)
{
    if (count <= 0)
        return;
    if (count == 1)
        Null();
    else if (count < 256)
    {
        U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
        U8(static_cast<uint8_t>(count));
    }
    else
    {
        U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
        I32(count);
    }
}

void Writer::Reference(int32_t id)
{
    U8(static_cast<uint8_t>(RecordType::MemberReference));
    I32(id);
}

void Writer::StringValue(const std::string& value)
{
    bool isNew = false;
    // Equal texts are one object, as the literals of the game were.
    int32_t id = LookUp("string:" + value, isNew);
    // Only the first use carries the text; later uses are references to its id.
    if (!isNew)
    {
        Reference(id);
        return;
    }
    U8(static_cast<uint8_t>(RecordType::BinaryObjectString));
    I32(id);
    LengthPrefixed(value);
}

// Counterpart of AdditionalInfo: both must treat the same type codes as having extra data, or the
// reader loses its place.
void Writer::TypeInfo(const MemberType& type)
{
    switch (type.binary)
    {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
        U8(static_cast<uint8_t>(type.primitive));
        break;
    case BinaryType::SystemClass:
        LengthPrefixed(type.typeName);
        break;
    case BinaryType::Class:
        LengthPrefixed(type.typeName);
        I32(type.libraryId);
        break;
    default:
        break;
    }
}

// Writes a class record up to its member values, which the caller must append next in the order of
// the shape's members.
void Writer::ClassHeader(int32_t objectId, const Shape& shape)
{
    auto known = metas_.find(shape.name);
    // A known layout is written as a link to the first object that had it. Name and member names
    // are compared but member types are not, so shapes that agree in those names must agree in
    // types too.
    if (known != metas_.end() && known->second.memberNames == shape.memberNames)
    {
        U8(static_cast<uint8_t>(RecordType::ClassWithId));
        I32(objectId);
        I32(known->second.objectId);
        return;
    }
    // The first layout under a name keeps its entry. An object with the same class name but other
    // members is written out in full each time.
    if (known == metas_.end())
        metas_.emplace(shape.name, MetaInfo{objectId, shape.memberNames});

    U8(static_cast<uint8_t>(shape.libraryId ? RecordType::ClassWithMembersAndTypes
                                            : RecordType::SystemClassWithMembersAndTypes));
    I32(objectId);
    LengthPrefixed(shape.name);
    I32(static_cast<int32_t>(shape.memberNames.size()));
    for (auto& name : shape.memberNames)
        LengthPrefixed(name);
    // All type codes come before any extra data, as Create expects when reading.
    for (auto& type : shape.memberTypes)
        U8(static_cast<uint8_t>(type.binary));
    for (auto& type : shape.memberTypes)
        TypeInfo(type);
    // The library id comes last, and only in the record type chosen above for classes with a
    // library. WriteLibraries must already have written that library, or the parser refuses the
    // class.
    if (shape.libraryId)
        I32(shape.libraryId);
}

} // namespace Cretavale::Nrbf
