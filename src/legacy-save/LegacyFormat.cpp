#include "legacy-save/LegacyFormat.h"

#include <algorithm>
#include <array>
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

constexpr std::string_view kGame = "Cretavale";
constexpr std::string_view kConsentLibrary = "PrivacyPolicyGDPR";
constexpr std::string_view kSystem = ""; // the class library

// ---- type names as the class library spells them ----

std::string Qualified(std::string_view type, std::string_view assembly)
{
    return "[" + std::string(type) + ", " + std::string(assembly) + "]";
}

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
    return "System.Collections.Generic.GenericEqualityComparer`1[" + key + "]";
}

// The names of one dictionary type, kept for the life of the process (writer shapes point into them).
struct DictionaryNames
{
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
    std::string_view name;
    std::string_view library;
};

// Every class record of the stream must be one of the record's own classes, wherever it stands.
void CheckKnownClasses(const Binder& binder, std::initializer_list<KnownClass> known)
{
    for (const Record& record : binder.graph().records)
    {
        if (record.kind != Record::Kind::Class)
            continue;
        auto name = binder.ClassName(record);
        auto library = binder.ClassLibrary(record);
        bool found = false;
        for (const KnownClass& entry : known)
            found |= entry.name == name && entry.library == library;
        if (!found)
            throw FormatError("unknown class " + std::string(name) +
                              (library.empty() ? "" : " of " + std::string(library)));
    }
}

std::optional<std::vector<int32_t>> ReadIntList(Binder& b, const Value& value)
{
    const Record* list = b.ExpectClassOrNull(value, IntListName(), kSystem);
    if (!list)
        return std::nullopt;
    Binder::Members m(b, *list, {"_items", "_size", "_version"});
    int32_t size = b.Int32(m[1], m.Type(1));
    (void)b.Int32(m[2], m.Type(2));
    const Record* items = b.Follow(m[0]);
    if (!items || items->kind != Record::Kind::PrimitiveArray || items->elementType.primitive != PrimitiveType::Int32)
        throw FormatError("a list of integers without its integer array");
    b.Take(*items);
    if (size < 0 || size > items->length)
        throw FormatError("a list's size does not fit its array");
    std::vector<int32_t> out;
    out.reserve(size);
    for (int32_t i = 0; i < size; ++i)
    {
        uint32_t bits = 0;
        for (int k = 0; k < 4; ++k)
            bits |= static_cast<uint32_t>(static_cast<unsigned char>(items->primitives[4 * i + k])) << (8 * k);
        out.push_back(static_cast<int32_t>(bits));
    }
    return out;
}

std::optional<std::vector<std::string>> ReadStringList(Binder& b, const Value& value)
{
    const Record* list = b.ExpectClassOrNull(value, StringListName(), kSystem);
    if (!list)
        return std::nullopt;
    Binder::Members m(b, *list, {"_items", "_size", "_version"});
    int32_t size = b.Int32(m[1], m.Type(1));
    (void)b.Int32(m[2], m.Type(2));
    const Record* items = b.Follow(m[0]);
    if (!items || items->kind != Record::Kind::StringArray)
        throw FormatError("a list of strings without its string array");
    b.Take(*items);
    std::vector<std::string> out;
    b.Elements(*items, size, [&](int32_t, const Value& element) { out.push_back(b.String(element)); });
    return out;
}

// A dictionary of the class library; `pair` reads each key/value record. Null gives false.
bool ReadDictionary(Binder& b, const Value& value, const DictionaryNames& names,
                    const std::function<void(Binder::Members&)>& pair)
{
    const Record* dictionary = b.ExpectClassOrNull(value, names.dictionary, kSystem);
    if (!dictionary)
        return false;
    // A dictionary that never held anything has no pair array at all.
    bool hasPairs = b.Meta(*dictionary).memberNames.size() == 4;
    std::optional<Binder::Members> m;
    if (hasPairs)
        m.emplace(b, *dictionary, std::initializer_list<std::string_view>{"Version", "Comparer", "HashSize", "KeyValuePairs"});
    else
        m.emplace(b, *dictionary, std::initializer_list<std::string_view>{"Version", "Comparer", "HashSize"});
    (void)b.Int32((*m)[0], m->Type(0));
    if (b.Int32((*m)[2], m->Type(2)) < 0)
        throw FormatError("a negative dictionary size");
    if (const Record* comparer = b.ExpectClassOrNull((*m)[1], names.comparer, kSystem))
        Binder::Members(b, *comparer, {});
    if (!hasPairs)
        return true;
    const Record* pairs = b.Follow((*m)[3]);
    if (!pairs)
        return true;
    if (pairs->kind != Record::Kind::BinaryArray || pairs->elementType.binary != BinaryType::SystemClass ||
        pairs->elementType.typeName != names.pair)
        throw FormatError("a dictionary without its array of pairs");
    b.Take(*pairs);
    b.Elements(*pairs, pairs->length,
               [&](int32_t, const Value& element)
               {
                   const Record& entry = b.ExpectClass(element, names.pair, kSystem);
                   Binder::Members members(b, entry, {"key", "value"});
                   pair(members);
               });
    return true;
}

template <class Map, class Key, class Mapped> void AddUnique(Map& map, Key key, Mapped value)
{
    if (!map.emplace(std::move(key), std::move(value)).second)
        throw FormatError("a dictionary key stands twice");
}

engine::DateTime ReadDateTime(Binder& b, const Value& value, const MemberType& type)
{
    uint64_t bits = b.DateTimeBits(value, type);
    auto ticks = static_cast<int64_t>(bits & ((uint64_t{1} << 62) - 1));
    // Kind 3 is local time inside the repeated hour of a daylight-saving change.
    static constexpr engine::DateTimeKind kinds[] = {engine::DateTimeKind::Unspecified, engine::DateTimeKind::Utc,
                                                     engine::DateTimeKind::Local, engine::DateTimeKind::Local};
    return engine::DateTime(ticks, kinds[bits >> 62]);
}

ExpeditionLocationSaveData ReadLocation(Binder& b, const Value& value)
{
    const Record& record = b.ExpectClass(value, "ExpeditionLocationSaveData", kGame);
    Binder::Members m(b, record, {"dinossaurIdFoundDict", "isUnlocked"});
    ExpeditionLocationSaveData location;
    std::map<int32_t, bool> found;
    if (ReadDictionary(b, m[0], FoundDictionary(),
                       [&](Binder::Members& pair)
                       { AddUnique(found, b.Int32(pair[0], pair.Type(0)), b.Boolean(pair[1], pair.Type(1))); }))
        location.dinossaurIdFoundDict = std::move(found);
    location.isUnlocked = b.Boolean(m[1], m.Type(1));
    return location;
}

MuseumGridObjectSaveData ReadGridObject(Binder& b, const Value& value)
{
    const Record& record = b.ExpectClass(value, "MuseumGridObjectSaveData", kGame);
    Binder::Members m(b, record, {"uniqueId", "objectId", "roomId", "rotation", "isDecoration", "x", "z"});
    MuseumGridObjectSaveData object;
    object.uniqueId = b.StringOrNull(m[0]);
    object.objectId = b.StringOrNull(m[1]);
    object.roomId = b.StringOrNull(m[2]);
    object.rotation = b.Int32(m[3], m.Type(3));
    object.isDecoration = b.Boolean(m[4], m.Type(4));
    object.x = b.Int32(m[5], m.Type(5));
    object.z = b.Int32(m[6], m.Type(6));
    return object;
}

// Parses the stream and hands the root record of class `name` to `read`.
template <class F> void ReadRoot(std::string_view bytes, std::string_view name, std::initializer_list<KnownClass> known,
                                 F&& read)
{
    Nrbf::Graph graph = Nrbf::Parse(bytes);
    Binder binder(graph);
    const Record& root = binder.Root();
    Value rootValue{Value::Kind::Reference, PrimitiveType::None, static_cast<uint32_t>(graph.rootId)};
    binder.ExpectClass(rootValue, name, kGame);
    CheckKnownClasses(binder, known);
    read(binder, root);
}

// ---- writing ----

MemberType Primitive(PrimitiveType type)
{
    return {BinaryType::Primitive, type};
}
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
        root = w.LookUp("root:" + rootName, isNew);
        gameLibrary = w.LibraryId(GameAssembly);
    }

    // A reference slot to an object written later; nothing when it is null.
    void Schedule(const std::string& identity, std::function<void(int32_t)> write)
    {
        bool isNew = false;
        int32_t id = w.LookUp(identity, isNew);
        w.Reference(id);
        if (isNew)
            queue_.emplace_back([id, write = std::move(write)] { write(id); });
    }

    std::string Unique(std::string_view kind) { return std::string(kind) + ":" + std::to_string(++unique_); }

    std::string Finish()
    {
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
    const std::vector<Item>* items = &*list;
    s.Schedule(s.Unique("list"),
               [&s, items, name, itemsType, elementKey = std::string(elementKey), writeItems](int32_t id)
               {
                   s.w.ClassHeader(id, ListShape(name, itemsType));
                   std::string identity = items->empty() ? "empty-array:" + elementKey : s.Unique("array");
                   s.Schedule(identity, [items, writeItems](int32_t arrayId) { writeItems(arrayId, *items); });
                   s.w.I32(static_cast<int32_t>(items->size()));
                   s.w.I32(static_cast<int32_t>(items->size())); // one change per item added
               });
}

void WriteIntItems(Stream& s, int32_t id, const std::vector<int32_t>& items)
{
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
            if (count > 0)
            {
                shape.memberNames.push_back("KeyValuePairs");
                shape.memberTypes.push_back(SystemClass(names.pairArray));
            }
            s.w.ClassHeader(id, shape);
            s.w.I32(count); // one change per entry added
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
                           for (const auto& entry : *entries)
                           {
                               s.w.ClassHeader(s.w.ValueTypeId(), pairShape);
                               writePair(entry);
                           }
                       });
        });
}

void WriteFoundDictionary(Stream& s, const std::optional<std::map<int32_t, bool>>& found)
{
    WriteDictionary<std::map<int32_t, bool>>(s, found, FoundDictionary(), "Int32", Primitive(PrimitiveType::Int32),
                                             Primitive(PrimitiveType::Boolean),
                                             [&s](const std::pair<const int32_t, bool>& entry)
                                             {
                                                 s.w.I32(entry.first);
                                                 s.w.Bool(entry.second);
                                             });
}

void WriteDateTime(Writer& w, const engine::DateTime& value)
{
    auto kind = static_cast<uint64_t>(value.Kind());
    w.I64(static_cast<int64_t>(static_cast<uint64_t>(value.Ticks()) | (kind << 62)));
}

void WriteGridObject(Stream& s, const MuseumGridObjectSaveData& object)
{
    static const Writer::Shape shape{"MuseumGridObjectSaveData",
                                     0,
                                     {"uniqueId", "objectId", "roomId", "rotation", "isDecoration", "x", "z"},
                                     {StringMember(), StringMember(), StringMember(), Primitive(PrimitiveType::Int32),
                                      Primitive(PrimitiveType::Boolean), Primitive(PrimitiveType::Int32),
                                      Primitive(PrimitiveType::Int32)}};
    Writer::Shape own = shape;
    own.libraryId = s.gameLibrary;
    s.w.ClassHeader(s.w.ValueTypeId(), own);
    for (const auto* text : {&object.uniqueId, &object.objectId, &object.roomId})
    {
        if (*text)
            s.w.StringValue(**text);
        else
            s.w.Null();
    }
    s.w.I32(object.rotation);
    s.w.Bool(object.isDecoration);
    s.w.I32(object.x);
    s.w.I32(object.z);
}

} // namespace

int32_t ListCapacity(int32_t count)
{
    if (count <= 0)
        return 0;
    return std::max<int32_t>(4, static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(count))));
}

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
        if (candidate % 2 == 0)
            return candidate == 2;
        for (int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2)
            if (candidate % divisor == 0)
                return false;
        return true;
    };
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

// ---- the records ----

namespace
{
bool HasMember(const Binder& b, const Record& record, std::string_view name)
{
    const auto& names = b.Meta(record).memberNames;
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Versions before 1.21.3 kept the tutorial's progress in the player record.
bool HasTutorialMembers(const Binder& b, const Record& root)
{
    return HasMember(b, root, "tutorialPart");
}

Binder::Members PlayerMembers(Binder& b, const Record& root)
{
    if (HasTutorialMembers(b, root))
        return Binder::Members(b, root,
                               {"playerName", "firstSessionPassed", "gotBetterQualityFossil", "gotRepeatedFossil",
                                "gotRepeatedFossil2", "firstTapUpgrades", "consentStatus", "tutorialPart",
                                "currentTutorialSectionName", "shouldResetTutorialFossilTimer",
                                "currentTutorialPartRestarts", "tutorialDone"});
    return Binder::Members(b, root,
                           {"playerName", "firstSessionPassed", "gotBetterQualityFossil", "gotRepeatedFossil",
                            "gotRepeatedFossil2", "firstTapUpgrades", "consentStatus"});
}

PlayerData ReadPlayer(Binder& b, const Binder::Members& m)
{
    PlayerData record;
    record.playerName = b.StringOrNull(m[0]);
    record.firstSessionPassed = b.Boolean(m[1], m.Type(1));
    record.gotBetterQualityFossil = b.Boolean(m[2], m.Type(2));
    record.gotRepeatedFossil = b.Boolean(m[3], m.Type(3));
    record.gotRepeatedFossil2 = b.Boolean(m[4], m.Type(4));
    record.firstTapUpgrades = b.Boolean(m[5], m.Type(5));
    // Older files typed the answer "ConsentStatus" in the game's own assembly.
    const Record* consent = b.Follow(m[6]);
    bool old = consent && consent->kind == Record::Kind::Class && b.ClassName(*consent) == "ConsentStatus";
    const Record& status = old ? b.ExpectClass(m[6], "ConsentStatus", kGame)
                               : b.ExpectClass(m[6], "QuillGames.ConsentStatus", kConsentLibrary);
    Binder::Members value(b, status, {"value__"});
    record.consentStatus = static_cast<QuillGames::ConsentStatus>(b.Int32(value[0], value.Type(0)));
    return record;
}

OldTutorialData ReadTutorial(Binder& b, const Binder::Members& m)
{
    OldTutorialData tutorial;
    tutorial.tutorialPart = b.Int32(m[7], m.Type(7));
    tutorial.currentTutorialSectionName = b.StringOrNull(m[8]);
    tutorial.shouldResetTutorialFossilTimer = b.Boolean(m[9], m.Type(9));
    tutorial.currentTutorialPartRestarts = b.Int32(m[10], m.Type(10));
    tutorial.tutorialDone = b.Boolean(m[11], m.Type(11));
    return tutorial;
}
} // namespace

void Decode(std::string_view bytes, PlayerData& out)
{
    ReadRoot(bytes, "PlayerData",
             {{"PlayerData", kGame}, {"QuillGames.ConsentStatus", kConsentLibrary}, {"ConsentStatus", kGame}},
             [&](Binder& b, const Record& root)
             {
                 Binder::Members m = PlayerMembers(b, root);
                 PlayerData record = ReadPlayer(b, m);
                 if (m.Count() > 7)
                     record.tutorialBefore1213 = ReadTutorial(b, m);
                 out = std::move(record);
             });
}

void Decode(std::string_view bytes, OldTutorialData& out)
{
    PlayerData player;
    Decode(bytes, player);
    if (!player.tutorialBefore1213)
        throw FormatError("a player file without the tutorial's members");
    out = *player.tutorialBefore1213;
}

void Decode(std::string_view bytes, ExpeditionSaveData& out)
{
    ReadRoot(bytes, "ExpeditionSaveData",
             {{"ExpeditionSaveData", kGame},
              {"ExpeditionLocationSaveData", kGame},
              {LocationsDictionary().dictionary, kSystem},
              {LocationsDictionary().pair, kSystem},
              {LocationsDictionary().comparer, kSystem},
              {FoundDictionary().dictionary, kSystem},
              {FoundDictionary().pair, kSystem}},
             [&](Binder& b, const Record& root)
             {
                 Binder::Members m(b, root, {"locationSaveDict"});
                 ExpeditionSaveData record;
                 std::map<int32_t, ExpeditionLocationSaveData> locations;
                 if (ReadDictionary(b, m[0], LocationsDictionary(),
                                    [&](Binder::Members& pair)
                                    { AddUnique(locations, b.Int32(pair[0], pair.Type(0)), ReadLocation(b, pair[1])); }))
                     record.locationSaveDict = std::move(locations);
                 out = std::move(record);
             });
}

void Decode(std::string_view bytes, UpgradeData& out)
{
    ReadRoot(bytes, "UpgradeData",
             {{"UpgradeData", kGame},
              {StringListName(), kSystem},
              {IntListName(), kSystem},
              {UpgradesDictionary().dictionary, kSystem},
              {UpgradesDictionary().pair, kSystem},
              {UpgradesDictionary().comparer, kSystem}},
             [&](Binder& b, const Record& root)
             {
                 Binder::Members m(b, root, {"upgradeKeys", "upgradeValues", "upgrades"});
                 UpgradeData record;
                 record.upgradeKeys = ReadStringList(b, m[0]);
                 record.upgradeValues = ReadIntList(b, m[1]);
                 std::map<std::string, int32_t> upgrades;
                 if (ReadDictionary(b, m[2], UpgradesDictionary(),
                                    [&](Binder::Members& pair)
                                    { AddUnique(upgrades, b.String(pair[0]), b.Int32(pair[1], pair.Type(1))); }))
                     record.upgrades = std::move(upgrades);
                 out = std::move(record);
             });
}

void Decode(std::string_view bytes, MuseumGridSaveData& out)
{
    ReadRoot(bytes, "MuseumGridSaveData",
             {{"MuseumGridSaveData", kGame}, {"MuseumGridObjectSaveData", kGame}, {GridListName(), kSystem}},
             [&](Binder& b, const Record& root)
             {
                 Binder::Members m(b, root, {"museumObjectsList", "isInitialized"});
                 MuseumGridSaveData record;
                 if (const Record* list = b.ExpectClassOrNull(m[0], GridListName(), kSystem))
                 {
                     Binder::Members lm(b, *list, {"_items", "_size", "_version"});
                     int32_t size = b.Int32(lm[1], lm.Type(1));
                     (void)b.Int32(lm[2], lm.Type(2));
                     const Record* items = b.Follow(lm[0]);
                     if (!items || items->kind != Record::Kind::BinaryArray ||
                         items->elementType.binary != BinaryType::Class ||
                         items->elementType.typeName != "MuseumGridObjectSaveData")
                         throw FormatError("a list of museum objects without its array");
                     b.Take(*items);
                     std::vector<MuseumGridObjectSaveData> objects;
                     b.Elements(*items, size,
                                [&](int32_t, const Value& element) { objects.push_back(ReadGridObject(b, element)); });
                     record.museumObjectsList = std::move(objects);
                 }
                 record.isInitialized = b.Boolean(m[1], m.Type(1));
                 out = std::move(record);
             });
}

void Decode(std::string_view bytes, MuseumInventorySaveData& out)
{
    ReadRoot(bytes, "MuseumInventorySaveData", {{"MuseumInventorySaveData", kGame}, {StringListName(), kSystem}},
             [&](Binder& b, const Record& root)
             {
                 Binder::Members m(b, root, {"museumInventoryIdList", "isInitialized"});
                 MuseumInventorySaveData record;
                 record.museumInventoryIdList = ReadStringList(b, m[0]);
                 record.isInitialized = b.Boolean(m[1], m.Type(1));
                 out = std::move(record);
             });
}

void Decode(std::string_view bytes, MuseumUpgradeSaveData& out)
{
    ReadRoot(bytes, "MuseumUpgradeSaveData",
             {{"MuseumUpgradeSaveData", kGame},
              {RoomsDictionary().dictionary, kSystem},
              {RoomsDictionary().pair, kSystem},
              {RoomsDictionary().comparer, kSystem}},
             [&](Binder& b, const Record& root)
             {
                 Binder::Members m(b, root, {"museumUpgradeUnlockStatusDict", "isInitialized"});
                 MuseumUpgradeSaveData record;
                 std::map<std::string, bool> rooms;
                 if (ReadDictionary(b, m[0], RoomsDictionary(),
                                    [&](Binder::Members& pair)
                                    { AddUnique(rooms, b.String(pair[0]), b.Boolean(pair[1], pair.Type(1))); }))
                     record.museumUpgradeUnlockStatusDict = std::move(rooms);
                 record.isInitialized = b.Boolean(m[1], m.Type(1));
                 out = std::move(record);
             });
}

void Decode(std::string_view bytes, ExperienceSaveData& out)
{
    ReadRoot(bytes, "ExperienceSaveData", {{"ExperienceSaveData", kGame}},
             [&](Binder& b, const Record& root)
             {
                 Binder::Members m(b, root, {"currentXP", "currentLevelIndex"});
                 ExperienceSaveData record;
                 record.currentXP = b.Int32(m[0], m.Type(0));
                 record.currentLevelIndex = b.Int32(m[1], m.Type(1));
                 out = record;
             });
}

void Decode(std::string_view bytes, CurrencyData& out)
{
    ReadRoot(bytes, CurrencyData::TypeName, {{CurrencyData::TypeName, kGame}},
             [&](Binder& b, const Record& root)
             {
                 Binder::Members m(b, root, {"softCurrency", "researchCurrency", "hardCurrency"});
                 CurrencyData record;
                 record.softCurrency = b.Int32(m[0], m.Type(0));
                 record.researchCurrency = b.Int32(m[1], m.Type(1));
                 record.hardCurrency = b.Int32(m[2], m.Type(2));
                 out = record;
             });
}

void Decode(std::string_view bytes, UserInfoSaveData& out)
{
    ReadRoot(bytes, "UserInfoSaveData", {{"UserInfoSaveData", kGame}, {IntListName(), kSystem}},
             [&](Binder& b, const Record& root)
             {
                 Binder::Members m(b, root,
                                   {"lastSessionDate", "inAppReviewShowDate", "hurryAdRefreshDate", "hurryAdCounter",
                                    "sessionsPlayed", "daysPlayed", "totalRewardedVideosWatched",
                                    "totalInterstitialsWatched", "hasNoAds", "hasGivenGoodReview", "isInitialized",
                                    "dinosThatHaveShownPosePopup", "dinosThatHaveShownSkinPopup",
                                    "lastSessionStartTime"});
                 UserInfoSaveData record;
                 record.lastSessionDate = ReadDateTime(b, m[0], m.Type(0));
                 record.inAppReviewShowDate = ReadDateTime(b, m[1], m.Type(1));
                 record.hurryAdRefreshDate = ReadDateTime(b, m[2], m.Type(2));
                 record.hurryAdCounter = b.Int32(m[3], m.Type(3));
                 record.sessionsPlayed = b.Int32(m[4], m.Type(4));
                 record.daysPlayed = b.Int32(m[5], m.Type(5));
                 record.totalRewardedVideosWatched = b.Int32(m[6], m.Type(6));
                 record.totalInterstitialsWatched = b.Int32(m[7], m.Type(7));
                 record.hasNoAds = b.Boolean(m[8], m.Type(8));
                 record.hasGivenGoodReview = b.Boolean(m[9], m.Type(9));
                 record.isInitialized = b.Boolean(m[10], m.Type(10));
                 record.dinosThatHaveShownPosePopup = ReadIntList(b, m[11]);
                 record.dinosThatHaveShownSkinPopup = ReadIntList(b, m[12]);
                 record.lastSessionStartTime = ReadDateTime(b, m[13], m.Type(13));
                 out = std::move(record);
             });
}

std::string Encode(const PlayerData& record, ConsentType consentType)
{
    const OldTutorialData* tutorial = record.tutorialBefore1213 ? &*record.tutorialBefore1213 : nullptr;
    Stream s("PlayerData");
    bool old = consentType == ConsentType::GameLibrary;
    int32_t consentLibrary = old ? s.gameLibrary : s.w.LibraryId(ConsentAssembly);
    const char* consentName = old ? "ConsentStatus" : "QuillGames.ConsentStatus";
    s.w.Header(s.root);
    s.w.WriteLibraries({s.gameLibrary, consentLibrary});
    MemberType boolean = Primitive(PrimitiveType::Boolean);
    MemberType int32 = Primitive(PrimitiveType::Int32);
    MemberType consentMember = {BinaryType::Class, PrimitiveType::None, consentName, consentLibrary};
    Writer::Shape shape{"PlayerData",
                        s.gameLibrary,
                        {"playerName", "firstSessionPassed", "gotBetterQualityFossil", "gotRepeatedFossil",
                         "gotRepeatedFossil2", "firstTapUpgrades"},
                        {StringMember(), boolean, boolean, boolean, boolean, boolean}};
    if (tutorial)
    {
        for (const char* name : {"tutorialPart", "currentTutorialSectionName", "shouldResetTutorialFossilTimer",
                                 "currentTutorialPartRestarts", "tutorialDone"})
            shape.memberNames.push_back(name);
        for (const MemberType& type : {int32, StringMember(), boolean, int32, boolean})
            shape.memberTypes.push_back(type);
    }
    shape.memberNames.push_back("consentStatus");
    shape.memberTypes.push_back(consentMember);
    s.w.ClassHeader(s.root, shape);
    auto text = [&s](const std::optional<std::string>& value)
    {
        if (value)
            s.w.StringValue(*value);
        else
            s.w.Null();
    };
    text(record.playerName);
    for (bool flag : {record.firstSessionPassed, record.gotBetterQualityFossil, record.gotRepeatedFossil,
                      record.gotRepeatedFossil2, record.firstTapUpgrades})
        s.w.Bool(flag);
    if (tutorial)
    {
        s.w.I32(tutorial->tutorialPart);
        text(tutorial->currentTutorialSectionName);
        s.w.Bool(tutorial->shouldResetTutorialFossilTimer);
        s.w.I32(tutorial->currentTutorialPartRestarts);
        s.w.Bool(tutorial->tutorialDone);
    }
    s.w.ClassHeader(s.w.ValueTypeId(), {consentName, consentLibrary, {"value__"}, {int32}});
    s.w.I32(static_cast<int32_t>(record.consentStatus));
    return s.Finish();
}

std::string Encode(const ExpeditionSaveData& record)
{
    Stream s("ExpeditionSaveData");
    s.w.Header(s.root);
    s.w.WriteLibraries({s.gameLibrary});
    s.w.ClassHeader(s.root, {"ExpeditionSaveData",
                             s.gameLibrary,
                             {"locationSaveDict"},
                             {SystemClass(LocationsDictionary().dictionary)}});
    const int32_t library = s.gameLibrary;
    WriteDictionary<std::map<int32_t, ExpeditionLocationSaveData>>(
        s, record.locationSaveDict, LocationsDictionary(), "Int32", Primitive(PrimitiveType::Int32),
        {BinaryType::Class, PrimitiveType::None, "ExpeditionLocationSaveData", library},
        [&s, library](const std::pair<const int32_t, ExpeditionLocationSaveData>& entry)
        {
            s.w.I32(entry.first);
            s.w.ClassHeader(s.w.ValueTypeId(), {"ExpeditionLocationSaveData",
                                                library,
                                                {"dinossaurIdFoundDict", "isUnlocked"},
                                                {SystemClass(FoundDictionary().dictionary),
                                                 Primitive(PrimitiveType::Boolean)}});
            WriteFoundDictionary(s, entry.second.dinossaurIdFoundDict);
            s.w.Bool(entry.second.isUnlocked);
        });
    return s.Finish();
}

std::string Encode(const UpgradeData& record)
{
    Stream s("UpgradeData");
    s.w.Header(s.root);
    s.w.WriteLibraries({s.gameLibrary});
    s.w.ClassHeader(s.root, {"UpgradeData",
                             s.gameLibrary,
                             {"upgradeKeys", "upgradeValues", "upgrades"},
                             {SystemClass(StringListName()), SystemClass(IntListName()),
                              SystemClass(UpgradesDictionary().dictionary)}});
    WriteStringList(s, record.upgradeKeys);
    WriteIntList(s, record.upgradeValues);
    WriteDictionary<std::map<std::string, int32_t>>(s, record.upgrades, UpgradesDictionary(), "String", StringMember(),
                                                    Primitive(PrimitiveType::Int32),
                                                    [&s](const std::pair<const std::string, int32_t>& entry)
                                                    {
                                                        s.w.StringValue(entry.first);
                                                        s.w.I32(entry.second);
                                                    });
    return s.Finish();
}

std::string Encode(const MuseumGridSaveData& record)
{
    Stream s("MuseumGridSaveData");
    s.w.Header(s.root);
    s.w.WriteLibraries({s.gameLibrary});
    s.w.ClassHeader(s.root, {"MuseumGridSaveData",
                             s.gameLibrary,
                             {"museumObjectsList", "isInitialized"},
                             {SystemClass(GridListName()), Primitive(PrimitiveType::Boolean)}});
    const int32_t library = s.gameLibrary;
    WriteList<MuseumGridObjectSaveData>(
        s, record.museumObjectsList, GridListName(),
        {BinaryType::Class, PrimitiveType::None, "MuseumGridObjectSaveData[]", library}, "MuseumGridObjectSaveData",
        [&s, library](int32_t id, const std::vector<MuseumGridObjectSaveData>& items)
        {
            int32_t capacity = ListCapacity(static_cast<int32_t>(items.size()));
            s.w.U8(static_cast<uint8_t>(Nrbf::RecordType::BinaryArray));
            s.w.I32(id);
            s.w.U8(0); // single
            s.w.I32(1);
            s.w.I32(capacity);
            s.w.U8(static_cast<uint8_t>(BinaryType::Class));
            s.w.LengthPrefixed("MuseumGridObjectSaveData");
            s.w.I32(library);
            for (const auto& object : items)
                WriteGridObject(s, object);
            // The unused capacity holds default entries.
            for (size_t i = items.size(); i < static_cast<size_t>(capacity); ++i)
                WriteGridObject(s, MuseumGridObjectSaveData{});
        });
    s.w.Bool(record.isInitialized);
    return s.Finish();
}

std::string Encode(const MuseumInventorySaveData& record)
{
    Stream s("MuseumInventorySaveData");
    s.w.Header(s.root);
    s.w.WriteLibraries({s.gameLibrary});
    s.w.ClassHeader(s.root, {"MuseumInventorySaveData",
                             s.gameLibrary,
                             {"museumInventoryIdList", "isInitialized"},
                             {SystemClass(StringListName()), Primitive(PrimitiveType::Boolean)}});
    WriteStringList(s, record.museumInventoryIdList);
    s.w.Bool(record.isInitialized);
    return s.Finish();
}

std::string Encode(const MuseumUpgradeSaveData& record)
{
    Stream s("MuseumUpgradeSaveData");
    s.w.Header(s.root);
    s.w.WriteLibraries({s.gameLibrary});
    s.w.ClassHeader(s.root, {"MuseumUpgradeSaveData",
                             s.gameLibrary,
                             {"museumUpgradeUnlockStatusDict", "isInitialized"},
                             {SystemClass(RoomsDictionary().dictionary), Primitive(PrimitiveType::Boolean)}});
    WriteDictionary<std::map<std::string, bool>>(s, record.museumUpgradeUnlockStatusDict, RoomsDictionary(), "String",
                                                 StringMember(), Primitive(PrimitiveType::Boolean),
                                                 [&s](const std::pair<const std::string, bool>& entry)
                                                 {
                                                     s.w.StringValue(entry.first);
                                                     s.w.Bool(entry.second);
                                                 });
    s.w.Bool(record.isInitialized);
    return s.Finish();
}

std::string Encode(const ExperienceSaveData& record)
{
    Stream s("ExperienceSaveData");
    s.w.Header(s.root);
    s.w.WriteLibraries({s.gameLibrary});
    s.w.ClassHeader(s.root, {"ExperienceSaveData",
                             s.gameLibrary,
                             {"currentXP", "currentLevelIndex"},
                             {Primitive(PrimitiveType::Int32), Primitive(PrimitiveType::Int32)}});
    s.w.I32(record.currentXP);
    s.w.I32(record.currentLevelIndex);
    return s.Finish();
}

std::string Encode(const CurrencyData& record)
{
    Stream s(CurrencyData::TypeName);
    s.w.Header(s.root);
    s.w.WriteLibraries({s.gameLibrary});
    s.w.ClassHeader(
        s.root, {CurrencyData::TypeName,
                 s.gameLibrary,
                 {"softCurrency", "researchCurrency", "hardCurrency"},
                 {Primitive(PrimitiveType::Int32), Primitive(PrimitiveType::Int32), Primitive(PrimitiveType::Int32)}});
    s.w.I32(record.softCurrency);
    s.w.I32(record.researchCurrency);
    s.w.I32(record.hardCurrency);
    return s.Finish();
}

std::string Encode(const UserInfoSaveData& record)
{
    Stream s("UserInfoSaveData");
    s.w.Header(s.root);
    s.w.WriteLibraries({s.gameLibrary});
    MemberType date = Primitive(PrimitiveType::DateTime);
    MemberType integer = Primitive(PrimitiveType::Int32);
    MemberType boolean = Primitive(PrimitiveType::Boolean);
    s.w.ClassHeader(s.root, {"UserInfoSaveData",
                             s.gameLibrary,
                             {"lastSessionDate", "inAppReviewShowDate", "hurryAdRefreshDate", "hurryAdCounter",
                              "sessionsPlayed", "daysPlayed", "totalRewardedVideosWatched",
                              "totalInterstitialsWatched", "hasNoAds", "hasGivenGoodReview", "isInitialized",
                              "dinosThatHaveShownPosePopup", "dinosThatHaveShownSkinPopup", "lastSessionStartTime"},
                             {date, date, date, integer, integer, integer, integer, integer, boolean, boolean, boolean,
                              SystemClass(IntListName()), SystemClass(IntListName()), date}});
    WriteDateTime(s.w, record.lastSessionDate);
    WriteDateTime(s.w, record.inAppReviewShowDate);
    WriteDateTime(s.w, record.hurryAdRefreshDate);
    for (int32_t value : {record.hurryAdCounter, record.sessionsPlayed, record.daysPlayed,
                          record.totalRewardedVideosWatched, record.totalInterstitialsWatched})
        s.w.I32(value);
    for (bool flag : {record.hasNoAds, record.hasGivenGoodReview, record.isInitialized})
        s.w.Bool(flag);
    WriteIntList(s, record.dinosThatHaveShownPosePopup);
    WriteIntList(s, record.dinosThatHaveShownSkinPopup);
    WriteDateTime(s.w, record.lastSessionStartTime);
    return s.Finish();
}


// ---- the older inventory ----

namespace
{

const std::string& FossilListName()
{
    static const std::string name = ListName(Qualified("FossilData", GameAssembly));
    return name;
}
const std::string& AmberListName()
{
    static const std::string name = ListName(Qualified("AmberData", GameAssembly));
    return name;
}

constexpr std::array<std::string_view, 9> kCommonMembers = {
    "totalTimeToRevealInSeconds", "startAnalysisTimeTicks", "timeFoundTicks", "waitingToAnalysis", "inAnalysis",
    "finishedAnalysis", "revealed", "analysisState", "originalExpeditionId"};

// The members of both kinds stand first; m[0..8].
void ReadCommon(Binder& b, const Binder::Members& m, LegacyCollectableData& out)
{
    out.totalTimeToRevealInSeconds = b.Int32(m[0], m.Type(0));
    out.startAnalysisTimeTicks = b.Int64(m[1], m.Type(1));
    out.timeFoundTicks = b.Int64(m[2], m.Type(2));
    out.waitingToAnalysis = b.Boolean(m[3], m.Type(3));
    out.inAnalysis = b.Boolean(m[4], m.Type(4));
    out.finishedAnalysis = b.Boolean(m[5], m.Type(5));
    out.revealed = b.Boolean(m[6], m.Type(6));
    out.analysisState = b.Int32(m[7], m.Type(7));
    out.originalExpeditionId = b.Int32(m[8], m.Type(8));
}

std::vector<std::string_view> Members(std::initializer_list<std::string_view> extra)
{
    std::vector<std::string_view> names(kCommonMembers.begin(), kCommonMembers.end());
    names.insert(names.end(), extra.begin(), extra.end());
    return names;
}

LegacyFossilData ReadFossil(Binder& b, const Value& value)
{
    const Record& record = b.ExpectClass(value, "FossilData", kGame);
    static const auto names =
        Members({"dinossaur", "dinossaurId", "nameString", "fossil", "fossilMeshNames", "rarity"});
    Binder::Members m(b, record,
                      {names[0], names[1], names[2], names[3], names[4], names[5], names[6], names[7], names[8],
                       names[9], names[10], names[11], names[12], names[13], names[14]});
    LegacyFossilData fossil;
    ReadCommon(b, m, fossil);
    fossil.dinossaur = b.StringOrNull(m[9]);
    fossil.dinossaurId = b.Int32(m[10], m.Type(10));
    fossil.nameString = b.StringOrNull(m[11]);
    fossil.fossil = b.StringOrNull(m[12]);
    fossil.fossilMeshNames = ReadStringList(b, m[13]);
    fossil.rarity = b.Int32(m[14], m.Type(14));
    return fossil;
}

LegacyAmberData ReadAmber(Binder& b, const Value& value)
{
    const Record& record = b.ExpectClass(value, "AmberData", kGame);
    static const auto names = Members({"dinossaurId"});
    Binder::Members m(b, record,
                      {names[0], names[1], names[2], names[3], names[4], names[5], names[6], names[7], names[8],
                       names[9]});
    LegacyAmberData amber;
    ReadCommon(b, m, amber);
    amber.dinossaurId = b.Int32(m[9], m.Type(9));
    return amber;
}

// A list of a game class: its array holds references to the records, the unused capacity nulls.
template <class Item, class ReadItem>
std::optional<std::vector<Item>> ReadClassList(Binder& b, const Value& value, const std::string& listName,
                                               std::string_view itemClass, ReadItem readItem)
{
    const Record* list = b.ExpectClassOrNull(value, listName, kSystem);
    if (!list)
        return std::nullopt;
    Binder::Members m(b, *list, {"_items", "_size", "_version"});
    int32_t size = b.Int32(m[1], m.Type(1));
    (void)b.Int32(m[2], m.Type(2));
    const Record* items = b.Follow(m[0]);
    if (!items || items->kind != Record::Kind::BinaryArray || items->elementType.binary != BinaryType::Class ||
        items->elementType.typeName != itemClass)
        throw FormatError("a list of " + std::string(itemClass) + " without its array");
    b.Take(*items);
    std::vector<Item> out;
    b.Elements(*items, size, [&](int32_t, const Value& element) { out.push_back(readItem(b, element)); });
    return out;
}

Writer::Shape CommonShape(std::string name, int32_t library)
{
    MemberType integer = Primitive(PrimitiveType::Int32);
    MemberType wide = Primitive(PrimitiveType::Int64);
    MemberType boolean = Primitive(PrimitiveType::Boolean);
    Writer::Shape shape{std::move(name), library, {}, {integer, wide, wide, boolean, boolean, boolean, boolean, integer, integer}};
    for (auto member : kCommonMembers)
        shape.memberNames.emplace_back(member);
    return shape;
}

void WriteCommon(Writer& w, const LegacyCollectableData& data)
{
    w.I32(data.totalTimeToRevealInSeconds);
    w.I64(data.startAnalysisTimeTicks);
    w.I64(data.timeFoundTicks);
    for (bool flag : {data.waitingToAnalysis, data.inAnalysis, data.finishedAnalysis, data.revealed})
        w.Bool(flag);
    w.I32(data.analysisState);
    w.I32(data.originalExpeditionId);
}

void WriteOptionalString(Writer& w, const std::optional<std::string>& text)
{
    if (text)
        w.StringValue(*text);
    else
        w.Null();
}

// A list of a game class: the list record, then its array, then each item record (references in the array).
// `arrayClass` is "<itemClass>[]"; a literal, since the writer keeps a view of it.
template <class Item>
void WriteClassList(Stream& s, const std::optional<std::vector<Item>>& list, const std::string& listName,
                    const std::string& itemClass, const char* arrayClass,
                    std::function<void(int32_t, const Item&)> writeItem)
{
    const int32_t library = s.gameLibrary;
    WriteList<Item>(
        s, list, listName, {BinaryType::Class, PrimitiveType::None, arrayClass, library}, itemClass,
        [&s, itemClass, library, writeItem](int32_t id, const std::vector<Item>& items)
        {
            int32_t capacity = ListCapacity(static_cast<int32_t>(items.size()));
            s.w.U8(static_cast<uint8_t>(Nrbf::RecordType::BinaryArray));
            s.w.I32(id);
            s.w.U8(0); // single
            s.w.I32(1);
            s.w.I32(capacity);
            s.w.U8(static_cast<uint8_t>(BinaryType::Class));
            s.w.LengthPrefixed(itemClass);
            s.w.I32(library);
            for (const Item& item : items)
            {
                const Item* entry = &item;
                s.Schedule(s.Unique(itemClass), [entry, writeItem](int32_t itemId) { writeItem(itemId, *entry); });
            }
            s.w.Nulls(capacity - static_cast<int32_t>(items.size()));
        });
}

} // namespace

void Decode(std::string_view bytes, InventoryData& out)
{
    ReadRoot(bytes, "InventoryData",
             {{"InventoryData", kGame},
              {"FossilData", kGame},
              {"AmberData", kGame},
              {FossilListName(), kSystem},
              {AmberListName(), kSystem},
              {StringListName(), kSystem}},
             [&](Binder& b, const Record& root)
             {
                 Binder::Members m(b, root, {"fossilCollected", "amberCollected", "dinossaurUnlocked"});
                 InventoryData record;
                 record.fossilCollected =
                     ReadClassList<LegacyFossilData>(b, m[0], FossilListName(), "FossilData", &ReadFossil);
                 record.amberCollected = ReadClassList<LegacyAmberData>(b, m[1], AmberListName(), "AmberData", &ReadAmber);
                 record.dinossaurUnlocked = ReadStringList(b, m[2]);
                 out = std::move(record);
             });
}

std::string Encode(const InventoryData& record)
{
    Stream s("InventoryData");
    s.w.Header(s.root);
    s.w.WriteLibraries({s.gameLibrary});
    s.w.ClassHeader(s.root, {"InventoryData",
                             s.gameLibrary,
                             {"fossilCollected", "amberCollected", "dinossaurUnlocked"},
                             {SystemClass(FossilListName()), SystemClass(AmberListName()), SystemClass(StringListName())}});
    const int32_t library = s.gameLibrary;
    WriteClassList<LegacyFossilData>(
        s, record.fossilCollected, FossilListName(), "FossilData", "FossilData[]",
        [&s, library](int32_t id, const LegacyFossilData& fossil)
        {
            Writer::Shape shape = CommonShape("FossilData", library);
            for (const char* name : {"dinossaur", "dinossaurId", "nameString", "fossil", "fossilMeshNames", "rarity"})
                shape.memberNames.emplace_back(name);
            shape.memberTypes.insert(shape.memberTypes.end(),
                                     {StringMember(), Primitive(PrimitiveType::Int32), StringMember(), StringMember(),
                                      SystemClass(StringListName()), Primitive(PrimitiveType::Int32)});
            s.w.ClassHeader(id, shape);
            WriteCommon(s.w, fossil);
            WriteOptionalString(s.w, fossil.dinossaur);
            s.w.I32(fossil.dinossaurId);
            WriteOptionalString(s.w, fossil.nameString);
            WriteOptionalString(s.w, fossil.fossil);
            WriteStringList(s, fossil.fossilMeshNames);
            s.w.I32(fossil.rarity);
        });
    WriteClassList<LegacyAmberData>(s, record.amberCollected, AmberListName(), "AmberData", "AmberData[]",
                                    [&s, library](int32_t id, const LegacyAmberData& amber)
                                    {
                                        Writer::Shape shape = CommonShape("AmberData", library);
                                        shape.memberNames.emplace_back("dinossaurId");
                                        shape.memberTypes.push_back(Primitive(PrimitiveType::Int32));
                                        s.w.ClassHeader(id, shape);
                                        WriteCommon(s.w, amber);
                                        s.w.I32(amber.dinossaurId);
                                    });
    WriteStringList(s, record.dinossaurUnlocked);
    return s.Finish();
}

} // namespace Cretavale::LegacyFormat
