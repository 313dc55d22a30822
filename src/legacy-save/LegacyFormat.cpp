/*
 * Converts old save files between bytes and records in NRBF, the binary format of .NET's
 * BinaryFormatter. Each class has one Description whose members carry both their reading and their
 * writing, built from Codecs that nest for lists and dictionaries. Decode parses the bytes into a
 * graph, rejects class records the description does not list, then fills a fresh record. Encode
 * writes the header, the libraries and the root, while Stream queues the objects referred to and
 * Finish writes them out. Known keeps the descriptions for the life of the process, which the
 * references captured inside the codecs depend on.
 */
#include "legacy-save/LegacyFormat.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <functional>
#include <utility>

namespace Cretavale::LegacyFormat
{

using Nrbf::Binder;
using Nrbf::BinaryType;
using Nrbf::FormatError;
using Nrbf::MemberType;
using Nrbf::PrimitiveType;
using Nrbf::Record;
using Nrbf::Value;
using Nrbf::Writer;

namespace
{

// The reader matches libraries by these names, while the writer registers GameAssembly and
// ConsentAssembly; both sets must stand for the same assemblies, or a written file could not be
// read back.
constexpr std::string_view kGame = "Cretavale";
constexpr std::string_view kConsentLibrary = "PrivacyPolicyGDPR";
constexpr std::string_view kSystem = ""; // the class library

// ---- type names as the class library spells them ----

std::string Qualified(std::string_view type, std::string_view assembly)
{
    // Type A of assembly B gives "[A, B]". The list and dictionary names below put this inside
    // brackets of their own, so a list's name ends in "[[A, B]]".
    return "[" + std::string(type) + ", " + std::string(assembly) + "]";
}

// This and the name functions after it keep their text in a function-local static: it is built on
// first use, so start-up order does not matter, and the references and views taken of it stay
// valid.
const std::string& Int32Arg()
{
    static const std::string name = Qualified("System.Int32", ClassLibrary);
    return name;
}
const std::string& StringArg()
{
    static const std::string name = Qualified("System.String", ClassLibrary);
    return name;
}
const std::string& BooleanArg()
{
    static const std::string name = Qualified("System.Boolean", ClassLibrary);
    return name;
}
const std::string& LocationArg()
{
    static const std::string name = Qualified("ExpeditionLocationSaveData", GameAssembly);
    return name;
}
const std::string& GridObjectArg()
{
    static const std::string name = Qualified("MuseumGridObjectSaveData", GameAssembly);
    return name;
}

std::string ListName(const std::string& arg)
{
    // The number in the type's name is its count of type arguments. CheckKnownClasses compares
    // names whole, so a changed space, comma or assembly text makes files with such a list
    // unreadable.
    return "System.Collections.Generic.List`1[" + arg + "]";
}
std::string DictionaryName(const std::string& key, const std::string& value)
{
    return "System.Collections.Generic.Dictionary`2[" + key + "," + value + "]";
}
std::string PairName(const std::string& key, const std::string& value)
{
    return "System.Collections.Generic.KeyValuePair`2[" + key + "," + value + "]";
}
std::string ComparerName(const std::string& key)
{
    // Depends on the key type alone, so dictionaries with the same key type have the same comparer
    // name and can share one comparer object in the file.
    return "System.Collections.Generic.GenericEqualityComparer`1[" + key + "]";
}

// The names of one dictionary type, kept for the life of the process (writer shapes point into them).
struct DictionaryNames
{
    // The order of declaration matters: members are initialised in this order, and pairArray is
    // built from pair. Swapping them would read a string that is not yet constructed.
    std::string dictionary, pair, pairArray, comparer;
    DictionaryNames(const std::string& key, const std::string& value)
        : dictionary(DictionaryName(key, value)), pair(PairName(key, value)), pairArray(pair + "[]"),
          comparer(ComparerName(key))
    {
    }
};

const DictionaryNames& LocationsDictionary()
{
    static const DictionaryNames names(Int32Arg(), LocationArg());
    return names;
}
const DictionaryNames& FoundDictionary()
{
    static const DictionaryNames names(Int32Arg(), BooleanArg());
    return names;
}
const DictionaryNames& UpgradesDictionary()
{
    static const DictionaryNames names(StringArg(), Int32Arg());
    return names;
}
const DictionaryNames& RoomsDictionary()
{
    static const DictionaryNames names(StringArg(), BooleanArg());
    return names;
}
const std::string& StringListName()
{
    static const std::string name = ListName(StringArg());
    return name;
}
const std::string& IntListName()
{
    static const std::string name = ListName(Int32Arg());
    return name;
}
const std::string& GridListName()
{
    static const std::string name = ListName(GridObjectArg());
    return name;
}

// ---- reading ----

struct KnownClass
{
    // Both are views, so they may only be given literals or the static names above, not a
    // temporary string.
    std::string_view name;
    std::string_view library;
};

// Every class record of the stream must be one of the record's own classes, wherever it stands.
void CheckKnownClasses(const Binder& binder, const std::vector<KnownClass>& known)
{
    for (const Record& record : binder.graph().records)
    {
        // Arrays and strings are passed over here; an array's kind and element type are checked by
        // the function that reads the list or dictionary it belongs to.
        if (record.kind != Record::Kind::Class)
            continue;
        auto name = binder.ClassName(record);
        auto library = binder.ClassLibrary(record);
        bool found = false;
        // Name and library have to match in the same entry: a known name from another library is
        // refused. Repeated entries in the list do no harm.
        for (const KnownClass& entry : known)
            found |= entry.name == name && entry.library == library;
        if (!found)
            throw FormatError("unknown class " + std::string(name) +
                              (library.empty() ? "" : " of " + std::string(library)));
    }
}

// A list of the class library: its size and its array record (not taken yet); nothing when the list is null.
struct ListParts
{
    // The number of items in use. The array is often longer, since a list keeps spare capacity: 5
    // items usually stand in an array of 8.
    int32_t size = 0;
    const Record* items = nullptr;
};
std::optional<ListParts> ReadListParts(Binder& b, const Value& value, const std::string& listName)
{
    // A null list gives nullopt, which callers pass up unchanged, so a list that is null and one
    // that is empty stay different in the record and are written differently again.
    const Record* list = b.ExpectClassOrNull(value, listName, kSystem);
    if (!list)
        return std::nullopt;
    Binder::Members m(b, *list, {"_items", "_size", "_version"});
    // The size is not compared with the array here, since the array may still be null; ReadIntList
    // does that itself and the other readers hand the size to Elements. The version is read and
    // dropped.
    int32_t size = b.Int32(m[1], m.Type(1));
    (void)b.Int32(m[2], m.Type(2));
    return ListParts{size, b.Follow(m[0])};
}

std::optional<std::vector<int32_t>> ReadIntList(Binder& b, const Value& value)
{
    auto parts = ReadListParts(b, value, IntListName());
    if (!parts)
        return std::nullopt;
    auto [size, items] = *parts;
    if (!items || items->kind != Record::Kind::PrimitiveArray || items->elementType.primitive != PrimitiveType::Int32)
        throw FormatError("a list of integers without its integer array");
    b.Take(*items);
    // Has to come before the reserve and the loop: a negative size would turn into a huge unsigned
    // one, and one that is too large would index past the stored bytes.
    if (size < 0 || size > items->length)
        throw FormatError("a list's size does not fit its array");
    std::vector<int32_t> out;
    out.reserve(size);
    for (int32_t i = 0; i < size; ++i)
    {
        // Puts the integer together from its lowest byte up, whatever the machine's byte order:
        // bytes 2C 01 00 00 give 0x2C + 0x100 = 300, and four FF bytes give -1. The step through
        // unsigned char keeps a byte of 0x80 or more from being sign-extended and setting the
        // higher bits.
        uint32_t bits = 0;
        for (int k = 0; k < 4; ++k)
            bits |= static_cast<uint32_t>(static_cast<unsigned char>(items->primitives[4 * i + k])) << (8 * k);
        out.push_back(static_cast<int32_t>(bits));
    }
    return out;
}

std::optional<std::vector<std::string>> ReadStringList(Binder& b, const Value& value)
{
    auto parts = ReadListParts(b, value, StringListName());
    if (!parts)
        return std::nullopt;
    auto [size, items] = *parts;
    if (!items || items->kind != Record::Kind::StringArray)
        throw FormatError("a list of strings without its string array");
    b.Take(*items);
    std::vector<std::string> out;
    // The size in use is passed rather than the array's length, because the slots after it are
    // spare capacity and not items.
    b.Elements(*items, size, [&](int32_t, const Value& element) { out.push_back(b.String(element)); });
    return out;
}

// A dictionary of the class library; `pair` reads each key/value record. Null gives false.
bool ReadDictionary(Binder& b, const Value& value, const DictionaryNames& names,
                    const std::function<void(Binder::Members&)>& pair)
{
    // False means only that the dictionary is null; an empty one returns true without calling the
    // pair function, so the caller keeps an empty map instead of nothing.
    const Record* dictionary = b.ExpectClassOrNull(value, names.dictionary, kSystem);
    if (!dictionary)
        return false;
    // A dictionary that never held anything has no pair array at all.
    bool hasPairs = b.Meta(*dictionary).memberNames.size() == 4;
    // Optional only because the list of expected names differs between the two cases; one of the
    // branches below fills it before it is used.
    std::optional<Binder::Members> m;
    if (hasPairs)
        m.emplace(b, *dictionary, std::initializer_list<std::string_view>{"Version", "Comparer", "HashSize", "KeyValuePairs"});
    else
        m.emplace(b, *dictionary, std::initializer_list<std::string_view>{"Version", "Comparer", "HashSize"});
    (void)b.Int32((*m)[0], m->Type(0));
    // Checked for its sign and then dropped. The writer works the size out anew from the number of
    // entries.
    if (b.Int32((*m)[2], m->Type(2)) < 0)
        throw FormatError("a negative dictionary size");
    // A null comparer is accepted; one that is there must be of the type named for the key and is
    // expected to have no members.
    if (const Record* comparer = b.ExpectClassOrNull((*m)[1], names.comparer, kSystem))
        Binder::Members(b, *comparer, {});
    if (!hasPairs)
        return true;
    // The member may be there and still be null, which also counts as an empty dictionary.
    const Record* pairs = b.Follow((*m)[3]);
    if (!pairs)
        return true;
    if (pairs->kind != Record::Kind::BinaryArray || pairs->elementType.binary != BinaryType::SystemClass ||
        pairs->elementType.typeName != names.pair)
        throw FormatError("a dictionary without its array of pairs");
    b.Take(*pairs);
    // The full length is used, unlike for lists: the array of pairs has no spare slots.
    b.Elements(*pairs, pairs->length,
               [&](int32_t, const Value& element)
               {
                   // A pair is a value type in .NET, so each slot holds one and null is not
                   // accepted as it is for the dictionary itself.
                   const Record& entry = b.ExpectClass(element, names.pair, kSystem);
                   Binder::Members members(b, entry, {"key", "value"});
                   pair(members);
               });
    return true;
}

template <class Map, class Key, class Mapped> void AddUnique(Map& map, Key key, Mapped value)
{
    // emplace leaves the map as it is when the key exists. A .NET dictionary cannot hold a key
    // twice, so the file is refused instead of one of the values being dropped in silence.
    if (!map.emplace(std::move(key), std::move(value)).second)
        throw FormatError("a dictionary key stands twice");
}

engine::DateTime ReadDateTime(Binder& b, const Value& value, const MemberType& type)
{
    uint64_t bits = b.DateTimeBits(value, type);
    // The lower 62 bits are the ticks and the upper two the kind. The mask is 62 ones, so bits of
    // 0x4000000000000064 give 100 ticks, and the shift below gives kind 1, Utc.
    auto ticks = static_cast<int64_t>(bits & ((uint64_t{1} << 62) - 1));
    // Kind 3 is local time inside the repeated hour of a daylight-saving change.
    static constexpr engine::DateTimeKind kinds[] = {engine::DateTimeKind::Unspecified, engine::DateTimeKind::Utc,
                                                     engine::DateTimeKind::Local, engine::DateTimeKind::Local};
    // The shift leaves a number from 0 to 3, which is why the table needs four entries although
    // there are three kinds.
    return engine::DateTime(ticks, kinds[bits >> 62]);
}

// ---- writing ----

MemberType Primitive(PrimitiveType type)
{
    return {BinaryType::Primitive, type};
}
// A class-library type is described by its name alone; types of the game use BinaryType::Class
// elsewhere and carry a library id as well.
MemberType SystemClass(const std::string& name)
{
    return {BinaryType::SystemClass, PrimitiveType::None, name};
}
MemberType StringMember()
{
    return {BinaryType::String};
}

// The serializer's queue of referenced objects: each is written after the object that named it.
class Stream
{
public:
    explicit Stream(const std::string& rootName)
    {
        bool isNew = false;
        // The root's id is needed before anything is written, since the header names it. It is
        // asked for under an identity of its own, so no scheduled object is taken for it.
        root = w.LookUp("root:" + rootName, isNew);
        gameLibrary = w.LibraryId(GameAssembly);
    }

    // A reference slot to an object written later; nothing when it is null.
    void Schedule(const std::string& identity, std::function<void(int32_t)> write)
    {
        // Only the reference is written now; the object follows from Finish. One identity gives
        // one id, and only its first use queues the object, so later uses are plain references.
        // The write function runs after the caller has returned: what it captures by reference or
        // pointer must live until Finish ends.
        bool isNew = false;
        int32_t id = w.LookUp(identity, isNew);
        w.Reference(id);
        if (isNew)
            queue_.emplace_back([id, write = std::move(write)] { write(id); });
    }

    // The running number makes each identity differ ("list:1", "array:2"), so two objects with
    // equal content are still written as two and not merged into one.
    std::string Unique(std::string_view kind) { return std::string(kind) + ":" + std::to_string(++unique_); }

    std::string Finish()
    {
        // Running an entry may queue more, as a list queues its array, so the loop goes on until
        // nothing is left. The entry is moved out and removed before it runs. First in, first out:
        // all objects named by one record come before those that they name in turn.
        while (!queue_.empty())
        {
            auto next = std::move(queue_.front());
            queue_.pop_front();
            next();
        }
        w.End();
        return w.Take();
    }

    Writer w;
    int32_t root = 0;
    int32_t gameLibrary = 0;

private:
    std::deque<std::function<void()>> queue_;
    int unique_ = 0;
};

Writer::Shape ListShape(const std::string& name, MemberType items)
{
    // The 0 takes the place of a library id, as in the other class-library shapes. The values must
    // be written in the order of these names.
    return {name, 0, {"_items", "_size", "_version"}, {items, Primitive(PrimitiveType::Int32),
                                                       Primitive(PrimitiveType::Int32)}};
}

// A list's record and, after it, its item array (the shared empty array when it has no items).
template <class Item>
void WriteList(Stream& s, const std::optional<std::vector<Item>>& list, const std::string& name, MemberType itemsType,
               std::string_view elementKey, std::function<void(int32_t, const std::vector<Item>&)> writeItems)
{
    if (!list)
    {
        s.w.Null();
        return;
    }
    // A pointer into the caller's record, not a copy. It is used only when the queue runs, which
    // works because EncodeFile finishes the stream before it returns and the record is gone.
    const std::vector<Item>* items = &*list;
    s.Schedule(s.Unique("list"),
               [&s, items, name, itemsType, elementKey = std::string(elementKey), writeItems](int32_t id)
               {
                   s.w.ClassHeader(id, ListShape(name, itemsType));
                   // Empty lists of one element type share a single array object, as .NET lists do
                   // with their static empty array; a list with items gets an array of its own.
                   // The reference written here fills the "_items" member, so it has to come
                   // before the two numbers.
                   std::string identity = items->empty() ? "empty-array:" + elementKey : s.Unique("array");
                   s.Schedule(identity, [items, writeItems](int32_t arrayId) { writeItems(arrayId, *items); });
                   s.w.I32(static_cast<int32_t>(items->size()));
                   s.w.I32(static_cast<int32_t>(items->size())); // one change per item added
               });
}

void WriteIntItems(Stream& s, int32_t id, const std::vector<int32_t>& items)
{
    // The array is written at the list's capacity, not its count: 5 integers give a length of 8
    // and three zeros at the end, and no items give a length of 0.
    int32_t capacity = ListCapacity(static_cast<int32_t>(items.size()));
    s.w.U8(static_cast<uint8_t>(Nrbf::RecordType::ArraySinglePrimitive));
    s.w.I32(id);
    s.w.I32(capacity);
    s.w.U8(static_cast<uint8_t>(PrimitiveType::Int32));
    for (int32_t value : items)
        s.w.I32(value);
    for (size_t i = items.size(); i < static_cast<size_t>(capacity); ++i)
        s.w.I32(0);
}

void WriteStringItems(Stream& s, int32_t id, const std::vector<std::string>& items)
{
    int32_t capacity = ListCapacity(static_cast<int32_t>(items.size()));
    s.w.U8(static_cast<uint8_t>(Nrbf::RecordType::ArraySingleString));
    s.w.I32(id);
    s.w.I32(capacity);
    for (const std::string& value : items)
        s.w.StringValue(value);
    // Unused string slots are null: 5 strings leave 8 - 5 = 3 of them, and a full array leaves 0.
    s.w.Nulls(capacity - static_cast<int32_t>(items.size()));
}

void WriteIntList(Stream& s, const std::optional<std::vector<int32_t>>& list)
{
    WriteList<int32_t>(s, list, IntListName(), {BinaryType::PrimitiveArray, PrimitiveType::Int32}, "Int32",
                       [&s](int32_t id, const std::vector<int32_t>& items) { WriteIntItems(s, id, items); });
}

void WriteStringList(Stream& s, const std::optional<std::vector<std::string>>& list)
{
    WriteList<std::string>(s, list, StringListName(), {BinaryType::StringArray}, "String",
                           [&s](int32_t id, const std::vector<std::string>& items) { WriteStringItems(s, id, items); });
}

// A dictionary's record, its comparer and its array of pairs, each pair written inline by `writePair`.
template <class Map>
void WriteDictionary(Stream& s, const std::optional<Map>& map, const DictionaryNames& names,
                     std::string_view keyKind, MemberType keyType, MemberType valueType,
                     std::function<void(const typename Map::value_type&)> writePair)
{
    if (!map)
    {
        s.w.Null();
        return;
    }
    const Map* entries = &*map;
    s.Schedule(
        s.Unique("dictionary"),
        [&s, entries, &names, keyKind = std::string(keyKind), keyType, valueType, writePair](int32_t id)
        {
            auto count = static_cast<int32_t>(entries->size());
            Writer::Shape shape{names.dictionary,
                                0,
                                {"Version", "Comparer", "HashSize"},
                                {Primitive(PrimitiveType::Int32), SystemClass(names.comparer),
                                 Primitive(PrimitiveType::Int32)}};
            // An empty dictionary is written with three members and no pair array, the case
            // ReadDictionary recognises by its count of names. Name and type are added together,
            // as the two lists run in step.
            if (count > 0)
            {
                shape.memberNames.push_back("KeyValuePairs");
                shape.memberTypes.push_back(SystemClass(names.pairArray));
            }
            s.w.ClassHeader(id, shape);
            s.w.I32(count); // one change per entry added
            // Shared by key type: the outer dictionary of an expedition file and the ones inside
            // its locations all have integer keys, so the comparer is written once and referred to
            // after that. It has no members, so its header is the whole object.
            s.Schedule("comparer:" + keyKind,
                       [&s, &names](int32_t comparerId)
                       { s.w.ClassHeader(comparerId, {names.comparer, 0, {}, {}}); });
            s.w.I32(DictionaryHashSize(count));
            if (count == 0)
                return;
            s.Schedule(s.Unique("pairs"),
                       [&s, entries, &names, keyType, valueType, writePair](int32_t arrayId)
                       {
                           s.w.U8(static_cast<uint8_t>(Nrbf::RecordType::BinaryArray));
                           s.w.I32(arrayId);
                           s.w.U8(0); // single
                           s.w.I32(1);
                           s.w.I32(static_cast<int32_t>(entries->size()));
                           s.w.U8(static_cast<uint8_t>(BinaryType::SystemClass));
                           s.w.LengthPrefixed(names.pair);
                           Writer::Shape pairShape{names.pair, 0, {"key", "value"}, {keyType, valueType}};
                           // The entries come from a sorted map, so pairs are written in key
                           // order. A file that had them in another order is not reproduced byte
                           // for byte when it is read and written again.
                           for (const auto& entry : *entries)
                           {
                               // Pairs stand inside the array and nothing refers to them, so their
                               // ids come from ValueTypeId instead of an identity in the queue.
                               s.w.ClassHeader(s.w.ValueTypeId(), pairShape);
                               writePair(entry);
                           }
                       });
        });
}

void WriteDateTime(Writer& w, const engine::DateTime& value)
{
    // The reverse of ReadDateTime: the kind's number goes into the two top bits above the ticks.
    // The enum's numbers therefore have to agree with the table there, 0 for Unspecified, 1 for
    // Utc and 2 for Local.
    auto kind = static_cast<uint64_t>(value.Kind());
    w.I64(static_cast<int64_t>(static_cast<uint64_t>(value.Ticks()) | (kind << 62)));
}

} // namespace

int32_t ListCapacity(int32_t count)
{
    if (count <= 0)
        return 0;
    // The capacity a .NET list reaches when items are added one at a time, 4 at first and then
    // doubled: 1 to 4 items give 4, 5 give 8, 8 stay at 8 and 9 give 16.
    return std::max<int32_t>(4, static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(count))));
}

// Repeats the growth of a .NET dictionary filled one entry at a time, rather than taking the
// nearest prime. For 10 entries the size goes from 3 to the first prime from 6 on, 7, then to the
// first from 14 on, 17, and stops. The nearest listed prime, 11, would be a different file. 3
// entries still fit the first size.
int32_t DictionaryHashSize(int32_t count)
{
    if (count <= 0)
        return 0;
    static constexpr int32_t primes[] = {
        3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
        131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
        1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
        12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
        108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
        968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    auto isPrime = [](int64_t candidate)
    {
        // Even numbers are settled here, so the loop can try odd divisors only, up to the square
        // root. The 64-bit type keeps the square from overflowing.
        if (candidate % 2 == 0)
            return candidate == 2;
        for (int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2)
            if (candidate % divisor == 0)
                return false;
        return true;
    };
    // Gives the first listed prime that is large enough. With the doubling below, the list serves
    // up to 5,999,471 entries; twice that is past its end, and the search takes over. The search
    // starts on an odd number, steps by 2, and passes over primes that are one more than a
    // multiple of 101.
    auto getPrime = [&](int64_t minimum) -> int64_t
    {
        for (int32_t prime : primes)
            if (prime >= minimum)
                return prime;
        for (int64_t candidate = minimum | 1; candidate < INT32_MAX; candidate += 2)
            if (isPrime(candidate) && (candidate - 1) % 101 != 0)
                return candidate;
        return minimum;
    };
    // Starts at the smallest prime and doubles to the next prime whenever a new entry finds it full.
    int64_t size = 3;
    while (size < count)
        size = getPrime(2 * size);
    return static_cast<int32_t>(size);
}

namespace
{

void WriteOptionalString(Writer& w, const std::optional<std::string>& text)
{
    // An empty text is written as a text and only a missing one as null, so the two stay apart in
    // the file.
    if (text)
        w.StringValue(*text);
    else
        w.Null();
}

// A list of a game class: its array holds the records (inline), or references to them with nulls for the unused
// capacity.
template <class Item, class ReadItem>
std::optional<std::vector<Item>> ReadClassList(Binder& b, const Value& value, const std::string& listName,
                                               std::string_view itemClass, ReadItem readItem)
{
    auto parts = ReadListParts(b, value, listName);
    if (!parts)
        return std::nullopt;
    auto [size, items] = *parts;
    // Only the element's class name is compared here; its library is checked for each item, when
    // ReadClass expects the class in the game's library.
    if (!items || items->kind != Record::Kind::BinaryArray || items->elementType.binary != BinaryType::Class ||
        items->elementType.typeName != itemClass)
        throw FormatError("a list of " + std::string(itemClass) + " without its array");
    b.Take(*items);
    std::vector<Item> out;
    // With inline items the spare slots hold complete default records that look like real ones, so
    // the list's size is the only thing that tells them from items. Reading by the array's length
    // would add blank entries.
    b.Elements(*items, size, [&](int32_t, const Value& element) { out.push_back(readItem(b, element)); });
    return out;
}

// ---- one description per record ----

// One member of a record of type R: its name, its type in the class header, how its value is read and written,
// and the classes its value may hold.
template <class R> struct Member
{
    std::string_view name;
    // A function and not a fixed value, because a type of the game includes a library id, which
    // exists only once there is a stream.
    std::function<MemberType(Stream&)> type;
    std::function<void(Binder&, const Value&, const MemberType&, R&)> read;
    std::function<void(Stream&, const R&)> write;
    std::vector<KnownClass> classes;
};

// A class of the game's assembly: its name and its members in file order.
template <class R> struct Description
{
    std::string_view name;
    std::vector<Member<R>> members;

    std::vector<KnownClass> Classes() const
    {
        // The class itself, then whatever its members may hold. Nested classes are included, since
        // the codecs pass on the lists of the classes inside them; the same class may appear more
        // than once.
        std::vector<KnownClass> classes{{name, kGame}};
        for (const Member<R>& member : members)
            classes.insert(classes.end(), member.classes.begin(), member.classes.end());
        return classes;
    }
};

// The members of a record of `description` into `out`.
template <class R> void ReadMembers(Binder& b, const Record& record, const Description<R>& description, R& out)
{
    // One index stands for the same member in the description, in these names and in the bound
    // values, so members must be described in the order in which the file has them.
    std::vector<std::string_view> names;
    for (const Member<R>& member : description.members)
        names.push_back(member.name);
    Binder::Members m(b, record, names);
    for (size_t i = 0; i < description.members.size(); ++i)
        description.members[i].read(b, m[i], m.Type(i), out);
}

template <class R> R ReadClass(Binder& b, const Value& value, const Description<R>& description)
{
    R out;
    ReadMembers(b, b.ExpectClass(value, description.name, kGame), description, out);
    return out;
}

template <class R> void WriteClass(Stream& s, int32_t id, const Description<R>& description, const R& record)
{
    // The header lists names and types and the values follow without any names, so both loops must
    // run over the same members in the same order. A member that is a separate object writes only
    // its reference here.
    Writer::Shape shape{std::string(description.name), s.gameLibrary, {}, {}};
    for (const Member<R>& member : description.members)
    {
        shape.memberNames.emplace_back(member.name);
        shape.memberTypes.push_back(member.type(s));
    }
    s.w.ClassHeader(id, shape);
    for (const Member<R>& member : description.members)
        member.write(s, record);
}

// A whole file holding one record, of the description `choose` picks from the root record.
template <class R, class Choose> void DecodeFile(std::string_view bytes, Choose&& choose, R& out)
{
    Nrbf::Graph graph = Nrbf::Parse(bytes);
    Binder binder(graph);
    const Record& root = binder.Root();
    // ExpectClass works on a value, so the root record is wrapped as a reference to its own id and
    // gets the same check of name and library as a nested class.
    Value rootValue{Value::Kind::Reference, PrimitiveType::None, static_cast<uint32_t>(graph.rootId)};
    const Description<R>& description = choose(binder, root);
    binder.ExpectClass(rootValue, description.name, kGame);
    // Done before any member is read, so a stray class is refused even when no member leads to it.
    CheckKnownClasses(binder, description.Classes());
    // Filled apart from the caller's object, which keeps its old content when reading throws
    // halfway.
    R record;
    ReadMembers(binder, root, description, record);
    out = std::move(record);
}

template <class R> void DecodeFile(std::string_view bytes, const Description<R>& description, R& out)
{
    // The return type is spelt out because a lambda without it would return a copy, and the
    // reference kept by the other overload would dangle.
    DecodeFile(bytes, [&description](const Binder&, const Record&) -> const Description<R>& { return description; },
               out);
}

// `libraries`: the assemblies besides the game's that the record's classes come from, in the order of their ids.
template <class R>
std::string EncodeFile(const Description<R>& description, const R& record,
                       std::initializer_list<const char*> libraries = {})
{
    // Ids for the extra libraries are asked for right after those of the root and the game, before
    // any member can ask for one, so they do not depend on what the record contains.
    Stream s{std::string(description.name)};
    for (const char* library : libraries)
        s.w.LibraryId(library);
    // A class record refers to its library by id, and the format wants the library declared first;
    // so the libraries come before the root. The second LibraryId call, like the one in
    // ConsentMember, counts on getting the id given out above.
    s.w.Header(s.root);
    s.w.WriteLibraries({s.gameLibrary});
    for (const char* library : libraries)
        s.w.WriteLibraries({s.w.LibraryId(library)});
    WriteClass(s, s.root, description, record);
    return s.Finish();
}

// How a dictionary's keys or values are typed, read and written.
template <class T> struct Codec
{
    // Works on a bare value without knowing the record around it, so one codec serves as a field,
    // a dictionary key or a dictionary value.
    std::function<MemberType(Stream&)> type;
    std::function<T(Binder&, const Value&, const MemberType&)> read;
    std::function<void(Stream&, const T&)> write;
    std::vector<KnownClass> classes;
};

Codec<int32_t> Int32Codec()
{
    // The last, empty list says that the value brings no class records, as for the other numbers,
    // dates and texts below.
    return {[](Stream&) { return Primitive(PrimitiveType::Int32); },
            [](Binder& b, const Value& value, const MemberType& type) { return b.Int32(value, type); },
            [](Stream& s, const int32_t& value) { s.w.I32(value); },
            {}};
}
Codec<int64_t> Int64Codec()
{
    return {[](Stream&) { return Primitive(PrimitiveType::Int64); },
            [](Binder& b, const Value& value, const MemberType& type) { return b.Int64(value, type); },
            [](Stream& s, const int64_t& value) { s.w.I64(value); },
            {}};
}
Codec<bool> BooleanCodec()
{
    return {[](Stream&) { return Primitive(PrimitiveType::Boolean); },
            [](Binder& b, const Value& value, const MemberType& type) { return b.Boolean(value, type); },
            [](Stream& s, const bool& value) { s.w.Bool(value); },
            {}};
}
Codec<engine::DateTime> DateTimeCodec()
{
    return {[](Stream&) { return Primitive(PrimitiveType::DateTime); }, &ReadDateTime,
            [](Stream& s, const engine::DateTime& value) { WriteDateTime(s.w, value); }, {}};
}
// A key text: never null.
Codec<std::string> StringCodec()
{
    return {[](Stream&) { return StringMember(); },
            [](Binder& b, const Value& value, const MemberType&) { return b.String(value); },
            [](Stream& s, const std::string& value) { s.w.StringValue(value); },
            {}};
}
Codec<std::optional<std::string>> TextCodec()
{
    return {[](Stream&) { return StringMember(); },
            [](Binder& b, const Value& value, const MemberType&) { return b.StringOrNull(value); },
            [](Stream& s, const std::optional<std::string>& value) { WriteOptionalString(s.w, value); },
            {}};
}
Codec<std::optional<std::vector<int32_t>>> IntListCodec()
{
    // Only the list's own class is named; its array needs no entry, because CheckKnownClasses
    // looks at class records alone.
    return {[](Stream&) { return SystemClass(IntListName()); },
            [](Binder& b, const Value& value, const MemberType&) { return ReadIntList(b, value); },
            [](Stream& s, const std::optional<std::vector<int32_t>>& list) { WriteIntList(s, list); },
            {{IntListName(), kSystem}}};
}
Codec<std::optional<std::vector<std::string>>> StringListCodec()
{
    return {[](Stream&) { return SystemClass(StringListName()); },
            [](Binder& b, const Value& value, const MemberType&) { return ReadStringList(b, value); },
            [](Stream& s, const std::optional<std::vector<std::string>>& list) { WriteStringList(s, list); },
            {{StringListName(), kSystem}}};
}

// A record of the game written inline, as a dictionary's value.
template <class T> Codec<T> InlineClassCodec(const Description<T>& description)
{
    // The description is captured by reference and must outlive the codec, and its Classes are
    // copied right here, so it must already be filled. The value is written in place under an id
    // from ValueTypeId, with no reference and no entry in the queue.
    return {[&description](Stream& s)
            { return MemberType{BinaryType::Class, PrimitiveType::None, description.name, s.gameLibrary}; },
            [&description](Binder& b, const Value& value, const MemberType&) { return ReadClass(b, value, description); },
            [&description](Stream& s, const T& value) { WriteClass(s, s.w.ValueTypeId(), description, value); },
            description.Classes()};
}

// A dictionary of the class library; the pairs are written inline, the key first.
template <class K, class V>
Codec<std::optional<std::map<K, V>>> DictionaryCodec(const DictionaryNames& names, std::string_view keyKind,
                                                     Codec<K> key, Codec<V> value)
{
    using Map = std::map<K, V>;
    // A dictionary brings three classes of its own besides those of its values. The key's are not
    // added: the keys used here are integers and texts, which have none.
    std::vector<KnownClass> classes{{names.dictionary, kSystem}, {names.pair, kSystem}, {names.comparer, kSystem}};
    classes.insert(classes.end(), value.classes.begin(), value.classes.end());
    return {[&names](Stream&) { return SystemClass(names.dictionary); },
            [&names, key, value](Binder& b, const Value& dictionary, const MemberType&) -> std::optional<Map>
            {
                Map entries;
                // The pair function runs before ReadDictionary returns, so capturing by reference
                // is enough. A repeated key throws from AddUnique and ends the whole decode.
                if (!ReadDictionary(b, dictionary, names,
                                    [&](Binder::Members& pair)
                                    {
                                        K k = key.read(b, pair[0], pair.Type(0));
                                        V v = value.read(b, pair[1], pair.Type(1));
                                        AddUnique(entries, std::move(k), std::move(v));
                                    }))
                    return std::nullopt;
                return entries;
            },
            [&names, keyKind, key, value](Stream& s, const std::optional<Map>& map)
            {
                // Here the codecs are captured by value, since the pair writer runs later from the
                // stream's queue, when this call and its locals are gone. The key must be written
                // before the value, as in the pair's shape.
                WriteDictionary<Map>(s, map, names, keyKind, key.type(s), value.type(s),
                                     [&s, key, value](const typename Map::value_type& entry)
                                     {
                                         key.write(s, entry.first);
                                         value.write(s, entry.second);
                                     });
            },
            classes};
}

// A list of a game class. `arrayClass` is "<class>[]", a literal, since the writer keeps a view of it. Inline
// items fill the unused capacity with default records; referenced ones are written after the list, one record
// each, with nulls for the unused capacity.
template <class Item>
Codec<std::optional<std::vector<Item>>> ClassListCodec(const std::string& listName, const Description<Item>& item,
                                                       const char* arrayClass, bool inlineItems)
{
    using List = std::optional<std::vector<Item>>;
    std::vector<KnownClass> classes = item.Classes();
    classes.push_back({listName, kSystem});
    // The list's name is kept by reference, so callers pass one of the static names and not the
    // result of a call to ListName.
    return {[&listName](Stream&) { return SystemClass(listName); },
            [&listName, &item](Binder& b, const Value& value, const MemberType&) -> List
            {
                return ReadClassList<Item>(b, value, listName, item.name,
                                           [&item](Binder& binder, const Value& element)
                                           { return ReadClass(binder, element, item); });
            },
            [&listName, &item, arrayClass, inlineItems](Stream& s, const List& list)
            {
                const int32_t library = s.gameLibrary;
                // The element key is a temporary text here; WriteList copies it into the queued
                // function, so nothing refers to it after this statement.
                WriteList<Item>(
                    s, list, listName, {BinaryType::Class, PrimitiveType::None, arrayClass, library},
                    std::string(item.name),
                    [&s, &item, library, inlineItems](int32_t id, const std::vector<Item>& items)
                    {
                        int32_t capacity = ListCapacity(static_cast<int32_t>(items.size()));
                        s.w.U8(static_cast<uint8_t>(Nrbf::RecordType::BinaryArray));
                        s.w.I32(id);
                        s.w.U8(0); // single
                        s.w.I32(1);
                        s.w.I32(capacity);
                        s.w.U8(static_cast<uint8_t>(BinaryType::Class));
                        // The array record names the class of one element, without the brackets
                        // that arrayClass has as the type of the "_items" member.
                        s.w.LengthPrefixed(item.name);
                        s.w.I32(library);
                        if (inlineItems)
                        {
                            // 5 items give 8 records, the last three with default values. Those
                            // defaults are temporaries that are gone before the queue runs, so an
                            // item class written inline must not have a list or dictionary member,
                            // whose writing keeps a pointer. The grid object has only texts,
                            // numbers and a flag.
                            for (const Item& entry : items)
                                WriteClass(s, s.w.ValueTypeId(), item, entry);
                            for (size_t i = items.size(); i < static_cast<size_t>(capacity); ++i)
                                WriteClass(s, s.w.ValueTypeId(), item, Item{});
                            return;
                        }
                        for (const Item& entry : items)
                        {
                            // Points at the element in the caller's vector, which stays in place
                            // until the stream is finished. Only the reference goes into the
                            // array; each record gets an identity of its own, so equal items are
                            // not merged.
                            const Item* pointer = &entry;
                            s.Schedule(s.Unique(item.name), [&s, &item, pointer](int32_t itemId)
                                       { WriteClass(s, itemId, item, *pointer); });
                        }
                        s.w.Nulls(capacity - static_cast<int32_t>(items.size()));
                    });
            },
            classes};
}

// The member `field` of R, as `codec` types, reads and writes it. R is named by the caller, so a member of a
// base class serves its derived records.
template <class R, class T> Member<R> Field(std::string_view name, T R::*field, Codec<T> codec)
{
    // The member pointer ties the codec to one field: what the codec reads is assigned there, and
    // what it writes is taken from there.
    return {name, codec.type,
            [field, read = codec.read](Binder& b, const Value& value, const MemberType& type, R& record)
            { record.*field = read(b, value, type); },
            [field, write = codec.write](Stream& s, const R& record) { write(s, record.*field); }, codec.classes};
}

// ---- the records ----

// The player record. Versions before 1.21.3 kept the tutorial's progress in it, between `firstTapUpgrades` and
// `consentStatus`; versions before the privacy package typed the answer "ConsentStatus" in the game's own
// assembly.
const char* ConsentClass(ConsentType consentType)
{
    return consentType == ConsentType::GameLibrary ? "ConsentStatus" : "QuillGames.ConsentStatus";
}

Member<PlayerData> ConsentMember(ConsentType consentType)
{
    // Worked out for each stream, as library ids belong to one file; the older type lies in the
    // game's own library and needs no other.
    auto library = [consentType](Stream& s)
    { return consentType == ConsentType::GameLibrary ? s.gameLibrary : s.w.LibraryId(ConsentAssembly); };
    return {"consentStatus",
            [consentType, library](Stream& s)
            { return MemberType{BinaryType::Class, PrimitiveType::None, ConsentClass(consentType), library(s)}; },
            [](Binder& b, const Value& value, const MemberType&, PlayerData& record)
            {
                // Reading accepts either type whatever consentType says; that argument decides
                // only how the answer is written. The name picks the spelling, and ExpectClass
                // then also checks the library that goes with it. A null lands in the second case
                // and is not accepted as an answer.
                const Record* consent = b.Follow(value);
                bool old = consent && consent->kind == Record::Kind::Class && b.ClassName(*consent) == "ConsentStatus";
                const Record& status = old ? b.ExpectClass(value, "ConsentStatus", kGame)
                                           : b.ExpectClass(value, "QuillGames.ConsentStatus", kConsentLibrary);
                // A .NET enum is stored as a class with the single field "value__". Its number is
                // cast as it stands, without a check that it is one of the listed answers.
                Binder::Members m(b, status, {"value__"});
                record.consentStatus = static_cast<QuillGames::ConsentStatus>(b.Int32(m[0], m.Type(0)));
            },
            [consentType, library](Stream& s, const PlayerData& record)
            {
                s.w.ClassHeader(s.w.ValueTypeId(),
                                {ConsentClass(consentType), library(s), {"value__"}, {Primitive(PrimitiveType::Int32)}});
                s.w.I32(static_cast<int32_t>(record.consentStatus));
            },
            {{"QuillGames.ConsentStatus", kConsentLibrary}, {"ConsentStatus", kGame}}};
}

// A member of the tutorial's progress, kept in the player record.
template <class T> Member<PlayerData> TutorialField(std::string_view name, T OldTutorialData::*field, Codec<T> codec)
{
    // Builds the plain member for OldTutorialData first and wraps it, so the codec's work is not
    // repeated here.
    Member<OldTutorialData> member = Field<OldTutorialData>(name, field, codec);
    return {name, member.type,
            [read = member.read](Binder& b, const Value& value, const MemberType& type, PlayerData& record)
            {
                // The first tutorial member read creates the part and the later ones add to it;
                // creating it each time would wipe what was read before. Writing uses the part
                // without a test, which holds because Encode picks a description with these
                // members only when the part is there.
                if (!record.tutorialBefore1213)
                    record.tutorialBefore1213.emplace();
                read(b, value, type, *record.tutorialBefore1213);
            },
            [write = member.write](Stream& s, const PlayerData& record) { write(s, *record.tutorialBefore1213); },
            member.classes};
}

Description<PlayerData> PlayerRecord(bool withTutorial, ConsentType consentType)
{
    using P = PlayerData;
    using T = OldTutorialData;
    Description<P> description{"PlayerData",
                               {Field<P>("playerName", &P::playerName, TextCodec()),
                                Field<P>("firstSessionPassed", &P::firstSessionPassed, BooleanCodec()),
                                Field<P>("gotBetterQualityFossil", &P::gotBetterQualityFossil, BooleanCodec()),
                                Field<P>("gotRepeatedFossil", &P::gotRepeatedFossil, BooleanCodec()),
                                Field<P>("gotRepeatedFossil2", &P::gotRepeatedFossil2, BooleanCodec()),
                                Field<P>("firstTapUpgrades", &P::firstTapUpgrades, BooleanCodec())}};
    // The five tutorial members go after the first six and before the consent, which is added last
    // in both cases. That makes 12 members with the tutorial and 7 without; another order would
    // not match the files.
    if (withTutorial)
        description.members.insert(
            description.members.end(),
            {TutorialField("tutorialPart", &T::tutorialPart, Int32Codec()),
             TutorialField("currentTutorialSectionName", &T::currentTutorialSectionName, TextCodec()),
             TutorialField("shouldResetTutorialFossilTimer", &T::shouldResetTutorialFossilTimer, BooleanCodec()),
             TutorialField("currentTutorialPartRestarts", &T::currentTutorialPartRestarts, Int32Codec()),
             TutorialField("tutorialDone", &T::tutorialDone, BooleanCodec())});
    description.members.push_back(ConsentMember(consentType));
    return description;
}

// Fossils and ambers of the older inventory share their first nine members.
template <class R> std::vector<Member<R>> CollectableFields(std::initializer_list<Member<R>> own)
{
    using C = LegacyCollectableData;
    // The casts are needed because &C::revealed and its like point to members of the base class,
    // while Field has to deduce its type from a pointer to a member of R. The class's own members
    // follow the nine.
    std::vector<Member<R>> members{
        Field<R>("totalTimeToRevealInSeconds", static_cast<int32_t R::*>(&C::totalTimeToRevealInSeconds), Int32Codec()),
        Field<R>("startAnalysisTimeTicks", static_cast<int64_t R::*>(&C::startAnalysisTimeTicks), Int64Codec()),
        Field<R>("timeFoundTicks", static_cast<int64_t R::*>(&C::timeFoundTicks), Int64Codec()),
        Field<R>("waitingToAnalysis", static_cast<bool R::*>(&C::waitingToAnalysis), BooleanCodec()),
        Field<R>("inAnalysis", static_cast<bool R::*>(&C::inAnalysis), BooleanCodec()),
        Field<R>("finishedAnalysis", static_cast<bool R::*>(&C::finishedAnalysis), BooleanCodec()),
        Field<R>("revealed", static_cast<bool R::*>(&C::revealed), BooleanCodec()),
        Field<R>("analysisState", static_cast<int32_t R::*>(&C::analysisState), Int32Codec()),
        Field<R>("originalExpeditionId", static_cast<int32_t R::*>(&C::originalExpeditionId), Int32Codec())};
    members.insert(members.end(), own.begin(), own.end());
    return members;
}

const std::string& FossilListName()
{
    // Static for the same reason as the names above: the list's codec keeps a reference to it.
    static const std::string name = ListName(Qualified("FossilData", GameAssembly));
    return name;
}
const std::string& AmberListName()
{
    static const std::string name = ListName(Qualified("AmberData", GameAssembly));
    return name;
}

using Location = ExpeditionLocationSaveData;
using Expedition = ExpeditionSaveData;
using Upgrade = UpgradeData;
using GridObject = MuseumGridObjectSaveData;
using Grid = MuseumGridSaveData;
using MuseumInventory = MuseumInventorySaveData;
using MuseumUpgrade = MuseumUpgradeSaveData;
using Experience = ExperienceSaveData;
using Currency = CurrencyData;
using UserInfo = UserInfoSaveData;
using Fossil = LegacyFossilData;
using Amber = LegacyAmberData;
using Inventory = InventoryData;

// Every class of the format, each described once, in file member order; a class that holds another comes after it.
struct Records
{
    // The order of these members is a rule of the language too: a codec for a nested class takes a
    // reference to its description and copies its class list at once, so that description must be
    // constructed first. For the same references, a Records object must not be copied and the
    // original dropped.
    Description<Location> location{
        "ExpeditionLocationSaveData",
        {Field<Location>("dinossaurIdFoundDict", &Location::dinossaurIdFoundDict,
                         DictionaryCodec(FoundDictionary(), "Int32", Int32Codec(), BooleanCodec())),
         Field<Location>("isUnlocked", &Location::isUnlocked, BooleanCodec())}};
    Description<Expedition> expedition{
        "ExpeditionSaveData",
        {Field<Expedition>("locationSaveDict", &Expedition::locationSaveDict,
                           DictionaryCodec(LocationsDictionary(), "Int32", Int32Codec(), InlineClassCodec(location)))}};
    // The two lists and the dictionary are read and written each for itself; nothing here checks
    // that they agree.
    Description<Upgrade> upgrade{
        "UpgradeData",
        {Field<Upgrade>("upgradeKeys", &Upgrade::upgradeKeys, StringListCodec()),
         Field<Upgrade>("upgradeValues", &Upgrade::upgradeValues, IntListCodec()),
         Field<Upgrade>("upgrades", &Upgrade::upgrades,
                        DictionaryCodec(UpgradesDictionary(), "String", StringCodec(), Int32Codec()))}};
    Description<GridObject> gridObject{"MuseumGridObjectSaveData",
                                       {Field<GridObject>("uniqueId", &GridObject::uniqueId, TextCodec()),
                                        Field<GridObject>("objectId", &GridObject::objectId, TextCodec()),
                                        Field<GridObject>("roomId", &GridObject::roomId, TextCodec()),
                                        Field<GridObject>("rotation", &GridObject::rotation, Int32Codec()),
                                        Field<GridObject>("isDecoration", &GridObject::isDecoration, BooleanCodec()),
                                        Field<GridObject>("x", &GridObject::x, Int32Codec()),
                                        Field<GridObject>("z", &GridObject::z, Int32Codec())}};
    // The last argument puts the grid objects directly into the array, as .NET does with structs,
    // instead of references to separate records.
    Description<Grid> grid{
        "MuseumGridSaveData",
        {Field<Grid>("museumObjectsList", &Grid::museumObjectsList,
                     ClassListCodec(GridListName(), gridObject, "MuseumGridObjectSaveData[]", true)),
         Field<Grid>("isInitialized", &Grid::isInitialized, BooleanCodec())}};
    Description<MuseumInventory> museumInventory{
        "MuseumInventorySaveData",
        {Field<MuseumInventory>("museumInventoryIdList", &MuseumInventory::museumInventoryIdList, StringListCodec()),
         Field<MuseumInventory>("isInitialized", &MuseumInventory::isInitialized, BooleanCodec())}};
    Description<MuseumUpgrade> museumUpgrade{
        "MuseumUpgradeSaveData",
        {Field<MuseumUpgrade>("museumUpgradeUnlockStatusDict", &MuseumUpgrade::museumUpgradeUnlockStatusDict,
                              DictionaryCodec(RoomsDictionary(), "String", StringCodec(), BooleanCodec())),
         Field<MuseumUpgrade>("isInitialized", &MuseumUpgrade::isInitialized, BooleanCodec())}};
    Description<Experience> experience{"ExperienceSaveData",
                                       {Field<Experience>("currentXP", &Experience::currentXP, Int32Codec()),
                                        Field<Experience>("currentLevelIndex", &Experience::currentLevelIndex,
                                                          Int32Codec())}};
    Description<Currency> currency{CurrencyData::TypeName,
                                   {Field<Currency>("softCurrency", &Currency::softCurrency, Int32Codec()),
                                    Field<Currency>("researchCurrency", &Currency::researchCurrency, Int32Codec()),
                                    Field<Currency>("hardCurrency", &Currency::hardCurrency, Int32Codec())}};
    // When both popup lists are empty, they are two list objects that refer to one shared empty
    // array of integers; with items, each has its own.
    Description<UserInfo> userInfo{
        "UserInfoSaveData",
        {Field<UserInfo>("lastSessionDate", &UserInfo::lastSessionDate, DateTimeCodec()),
         Field<UserInfo>("inAppReviewShowDate", &UserInfo::inAppReviewShowDate, DateTimeCodec()),
         Field<UserInfo>("hurryAdRefreshDate", &UserInfo::hurryAdRefreshDate, DateTimeCodec()),
         Field<UserInfo>("hurryAdCounter", &UserInfo::hurryAdCounter, Int32Codec()),
         Field<UserInfo>("sessionsPlayed", &UserInfo::sessionsPlayed, Int32Codec()),
         Field<UserInfo>("daysPlayed", &UserInfo::daysPlayed, Int32Codec()),
         Field<UserInfo>("totalRewardedVideosWatched", &UserInfo::totalRewardedVideosWatched, Int32Codec()),
         Field<UserInfo>("totalInterstitialsWatched", &UserInfo::totalInterstitialsWatched, Int32Codec()),
         Field<UserInfo>("hasNoAds", &UserInfo::hasNoAds, BooleanCodec()),
         Field<UserInfo>("hasGivenGoodReview", &UserInfo::hasGivenGoodReview, BooleanCodec()),
         Field<UserInfo>("isInitialized", &UserInfo::isInitialized, BooleanCodec()),
         Field<UserInfo>("dinosThatHaveShownPosePopup", &UserInfo::dinosThatHaveShownPosePopup, IntListCodec()),
         Field<UserInfo>("dinosThatHaveShownSkinPopup", &UserInfo::dinosThatHaveShownSkinPopup, IntListCodec()),
         Field<UserInfo>("lastSessionStartTime", &UserInfo::lastSessionStartTime, DateTimeCodec())}};
    // Without and with the tutorial's members, each with the newer and the older consent type.
    Description<PlayerData> player[4] = {
        PlayerRecord(false, ConsentType::PrivacyPackage), PlayerRecord(false, ConsentType::GameLibrary),
        PlayerRecord(true, ConsentType::PrivacyPackage), PlayerRecord(true, ConsentType::GameLibrary)};
    Description<Fossil> fossil{"FossilData",
                               CollectableFields<Fossil>({Field<Fossil>("dinossaur", &Fossil::dinossaur, TextCodec()),
                                                          Field<Fossil>("dinossaurId", &Fossil::dinossaurId, Int32Codec()),
                                                          Field<Fossil>("nameString", &Fossil::nameString, TextCodec()),
                                                          Field<Fossil>("fossil", &Fossil::fossil, TextCodec()),
                                                          Field<Fossil>("fossilMeshNames", &Fossil::fossilMeshNames,
                                                                        StringListCodec()),
                                                          Field<Fossil>("rarity", &Fossil::rarity, Int32Codec())})};
    Description<Amber> amber{"AmberData",
                             CollectableFields<Amber>({Field<Amber>("dinossaurId", &Amber::dinossaurId, Int32Codec())})};
    // Fossils and ambers are written as references, so a null or spare slot is possible in their
    // arrays and the records follow later from the queue.
    Description<Inventory> inventory{
        "InventoryData",
        {Field<Inventory>("fossilCollected", &Inventory::fossilCollected,
                          ClassListCodec(FossilListName(), fossil, "FossilData[]", false)),
         Field<Inventory>("amberCollected", &Inventory::amberCollected,
                          ClassListCodec(AmberListName(), amber, "AmberData[]", false)),
         Field<Inventory>("dinossaurUnlocked", &Inventory::dinossaurUnlocked, StringListCodec())}};

    const Description<PlayerData>& Player(bool withTutorial, ConsentType consentType) const
    {
        // The tutorial counts 2 and the older consent type 1, so a record with both is number 3.
        // The array above has to keep this order.
        return player[(withTutorial ? 2 : 0) + (consentType == ConsentType::GameLibrary ? 1 : 0)];
    }
};

const Records& Known()
{
    // Built once, on first use, and not destroyed before the program ends, so the captured
    // references stay good.
    static const Records records;
    return records;
}

} // namespace

void Decode(std::string_view bytes, PlayerData& out)
{
    // Which of the two player records the file holds shows in its members.
    DecodeFile(
        bytes,
        [](const Binder& b, const Record& root) -> const Description<PlayerData>&
        {
            const auto& names = b.Meta(root).memberNames;
            // One member is enough to tell, as the tutorial's five are described together. The
            // consent type need not be found out: its member reads both types and lists both as
            // known, so either description would do.
            bool withTutorial = std::find(names.begin(), names.end(), "tutorialPart") != names.end();
            return Known().Player(withTutorial, ConsentType::PrivacyPackage);
        },
        out);
}

void Decode(std::string_view bytes, OldTutorialData& out)
{
    PlayerData player;
    Decode(bytes, player);
    // Reads the whole player file, then takes this part of it. Without the part it throws, and the
    // caller's object stays as it was.
    if (!player.tutorialBefore1213)
        throw FormatError("a player file without the tutorial's members");
    out = *player.tutorialBefore1213;
}

// These have one layout each, so the description is fixed; a file whose root is another class is
// refused in DecodeFile.
void Decode(std::string_view bytes, ExpeditionSaveData& out) { DecodeFile(bytes, Known().expedition, out); }
void Decode(std::string_view bytes, UpgradeData& out) { DecodeFile(bytes, Known().upgrade, out); }
void Decode(std::string_view bytes, MuseumGridSaveData& out) { DecodeFile(bytes, Known().grid, out); }
void Decode(std::string_view bytes, MuseumInventorySaveData& out) { DecodeFile(bytes, Known().museumInventory, out); }
void Decode(std::string_view bytes, MuseumUpgradeSaveData& out) { DecodeFile(bytes, Known().museumUpgrade, out); }
void Decode(std::string_view bytes, ExperienceSaveData& out) { DecodeFile(bytes, Known().experience, out); }
void Decode(std::string_view bytes, UserInfoSaveData& out) { DecodeFile(bytes, Known().userInfo, out); }
void Decode(std::string_view bytes, InventoryData& out) { DecodeFile(bytes, Known().inventory, out); }
void Decode(std::string_view bytes, CurrencyData& out) { DecodeFile(bytes, Known().currency, out); }

std::string Encode(const PlayerData& record, ConsentType consentType)
{
    // Whether the tutorial's part is set decides the layout, so a player file read with it is
    // written with it again. The consent type is not kept in the record, and the caller has to
    // name it.
    const auto& description = Known().Player(record.tutorialBefore1213.has_value(), consentType);
    // The older consent type lies in the game's library, so no second library is declared; the
    // newer one needs its own assembly among the libraries.
    if (consentType == ConsentType::GameLibrary)
        return EncodeFile(description, record);
    return EncodeFile(description, record, {ConsentAssembly});
}

// No extra libraries here or below: these records use classes of the game and the class library
// only.
std::string Encode(const ExpeditionSaveData& record) { return EncodeFile(Known().expedition, record); }
std::string Encode(const UpgradeData& record) { return EncodeFile(Known().upgrade, record); }
std::string Encode(const MuseumGridSaveData& record) { return EncodeFile(Known().grid, record); }
std::string Encode(const MuseumInventorySaveData& record) { return EncodeFile(Known().museumInventory, record); }
std::string Encode(const MuseumUpgradeSaveData& record) { return EncodeFile(Known().museumUpgrade, record); }
std::string Encode(const ExperienceSaveData& record) { return EncodeFile(Known().experience, record); }
std::string Encode(const UserInfoSaveData& record) { return EncodeFile(Known().userInfo, record); }
std::string Encode(const InventoryData& record) { return EncodeFile(Known().inventory, record); }
std::string Encode(const CurrencyData& record) { return EncodeFile(Known().currency, record); }

} // namespace Cretavale::LegacyFormat
