/*
 * Turns shipped JSON files and remote values into the balance sets the game reads, one run at a
 * time. A set starts from its shipped file, is laid over with remote values that pass the strict
 * checks, and is then stored in the run's state with its loaded flag. Accessors test that flag and
 * load on demand, so no order of calls is needed between sets. Digsites and dinosaurs are
 * overridden as whole arrays, constants and store packs member by member, and decorations have no
 * shipped file behind them. Lookups by digsite id or dinosaur name fall back to the shipped file
 * when the loaded data lacks the entry.
 */
#include "balance/GameBalanceManager.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/JsonText.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"
#include "ql-manager/QLManager.h"
#include "services/remote-config/IRemoteConfig.h"

#include <functional>

namespace Cretavale
{

namespace
{
// The balance data belongs to the run.
[[maybe_unused]] const bool madeWithEachRun =
    ServiceLocator::ServiceContainer::MadeWithEachRun<GameBalanceManager::RunData>();

// Fetched on every call instead of being kept in a static, because the state belongs to one run
// and goes with it.
GameBalanceManager::RunData& Run() { return ServiceLocator::ServiceContainer::StateOfRun<GameBalanceManager::RunData>(); }
} // namespace

namespace
{
constexpr const char* kChannel = "balance";

// Reads shipped and remote JSON alike. Throwing a JSON type error for a non-object lets the
// callers handle it in the same catch as a wrongly typed member.
template <class T> T Parsed(const nlohmann::json& json)
{
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "the balance data is not a JSON object", &json);
    return json.get<T>();
}

// Remote numbers are read strictly. Before the record is read: no number beyond the 32-bit range (a float
// that large cannot become a whole number of the record without undefined behaviour).
void CheckNumberRange(const nlohmann::json& given, const std::string& path)
{
    // Walks the whole value and builds a path for the error text, such as ".digsites[].depth";
    // array elements are not numbered here. Only floating-point values are tested, since whole
    // numbers that do not fit are found afterwards by CheckKeptAsGiven.
    if (given.is_structured())
    {
        for (auto it = given.begin(); it != given.end(); ++it)
            CheckNumberRange(*it, given.is_object() ? path + "." + it.key() : path + "[]");
        return;
    }
    if (given.is_number_float())
    {
        const double value = given.get<double>();
        // Written as a negated in-range test so that NaN, which fails every comparison, is refused
        // too.
        if (!(value >= -2147483648.0 && value <= 2147483647.0))
            throw nlohmann::json::type_error::create(
                302, path + " holds " + given.dump() + ", beyond the range of the balance numbers", &given);
    }
}

// After it is read: every number and flag the text gave is what the record keeps. A flag is no number and a
// number no flag, a whole number must fit its member, and a member that takes whole numbers takes no fraction.
void CheckKeptAsGiven(const nlohmann::json& given, const nlohmann::json& kept, const std::string& path)
{
    // Only keys present on both sides are compared. An unknown key in the remote text is therefore
    // ignored, and a record member is checked only if its to_json writes it.
    if (given.is_object() && kept.is_object())
    {
        for (auto it = given.begin(); it != given.end(); ++it)
            if (auto found = kept.find(it.key()); found != kept.end())
                CheckKeptAsGiven(*it, *found, path + "." + it.key());
        return;
    }
    if (given.is_array() && kept.is_array() && given.size() == kept.size())
    {
        for (size_t i = 0; i < given.size(); ++i)
            CheckKeptAsGiven(given[i], kept[i], path + "[" + std::to_string(i) + "]");
        return;
    }
    // The JSON library converts a flag to a number without complaint, so true given for an int
    // member would be kept as 1. The mismatch of kinds is what gives it away.
    const bool flagForNumber = given.is_boolean() != kept.is_boolean() && (given.is_number() || kept.is_number());
    bool changed = flagForNumber;
    // Float members are compared after narrowing both sides: 0.1 is kept as about 0.100000001,
    // which differs as a double but is equal as a float. For whole-number members 3.0 passes as 3,
    // 2.5 is refused because 2 is kept, and 4294967297 is refused because it wraps to 1. The sign
    // test is needed for 18446744073709551615: it wraps to -1, which cast back to unsigned equals
    // the given number again.
    if (!changed && given.is_number() && kept.is_number_float())
        changed = static_cast<float>(given.get<double>()) != static_cast<float>(kept.get<double>());
    else if (!changed && given.is_number() && kept.is_number_integer())
        changed = given.is_number_float() ? given.get<double>() != kept.get<double>()
                  : given.is_number_unsigned() ? given.get<uint64_t>() != static_cast<uint64_t>(kept.get<int64_t>()) ||
                                                     kept.get<int64_t>() < 0
                                               : given.get<int64_t>() != kept.get<int64_t>();
    if (changed)
        throw nlohmann::json::type_error::create(
            302, path + " holds " + given.dump() + ", which the balance data would read as " + kept.dump(), &given);
}

template <class T> T ParsedStrictly(const nlohmann::json& json)
{
    // The order matters: the range check must come before the conversion it protects, and the
    // second check needs the finished record, written back to JSON, to compare with the text.
    CheckNumberRange(json, "");
    T record = Parsed<T>(json);
    CheckKeptAsGiven(json, nlohmann::json(record), "");
    return record;
}

// One member of a record and how to copy it from an override that holds only that member.
template <class Record> struct MemberOverride
{
    // Both the remote key and the JSON member name, so one string serves for the lookup and for
    // reading the wrapped value.
    const char* key;
    std::function<void(Record& to, const Record& from)> copy;
};

// The key is the member's spelling in the code, so renaming a record member also changes the
// remote key it answers to.
#define CRETAVALE_MEMBER(Record, member)                                                                               \
    MemberOverride<Record>                                                                                             \
    {                                                                                                                  \
        #member, [](Record& to, const Record& from) { to.member = from.member; }                                      \
    }

// A constant can be overridden remotely only if it is listed here; a new member of the record
// needs its own line. The table is built once, on the first call.
const std::vector<MemberOverride<GameConstantsBalance>>& ConstantOverrides()
{
    static const std::vector<MemberOverride<GameConstantsBalance>> members = {
        CRETAVALE_MEMBER(GameConstantsBalance, fossilRarityMultiplier),
        CRETAVALE_MEMBER(GameConstantsBalance, museumUnlockCost),
        CRETAVALE_MEMBER(GameConstantsBalance, initialSoftCurrency),
        CRETAVALE_MEMBER(GameConstantsBalance, digsiteStartEnergy),
        CRETAVALE_MEMBER(GameConstantsBalance, priceToRefillEnergy),
        CRETAVALE_MEMBER(GameConstantsBalance, rateUsShowPreFlow),
        CRETAVALE_MEMBER(GameConstantsBalance, rateUsMinLevel),
        CRETAVALE_MEMBER(GameConstantsBalance, rateUsDeclineReviewCooldown),
        CRETAVALE_MEMBER(GameConstantsBalance, rateUsBadReviewCooldown),
        CRETAVALE_MEMBER(GameConstantsBalance, surveyVersion),
        CRETAVALE_MEMBER(GameConstantsBalance, surveyLocaleSettings),
        CRETAVALE_MEMBER(GameConstantsBalance, hurryLabRewardedVideoLimit),
        CRETAVALE_MEMBER(GameConstantsBalance, hurryLabTotalMinutes),
    };
    return members;
}

// The store's counterpart of the table above. Sizes and prices are separate keys, so one array of
// a pair can be overridden while the other stays as shipped.
const std::vector<MemberOverride<StoreBalanceData>>& StoreOverrides()
{
    static const std::vector<MemberOverride<StoreBalanceData>> members = {
        CRETAVALE_MEMBER(StoreBalanceData, softCurrencyPackMinutes),
        CRETAVALE_MEMBER(StoreBalanceData, softCurrencyPackCost),
        CRETAVALE_MEMBER(StoreBalanceData, museumCurrencyPack),
        CRETAVALE_MEMBER(StoreBalanceData, museumCurrencyCost),
    };
    return members;
}

#undef CRETAVALE_MEMBER

} // namespace

// ---- files and overrides ----

std::string GameBalanceManager::GetJsonFile(const std::string& jsonFilename)
{
    auto path = std::filesystem::path(engine::AssetPaths::Root()) / Folder / jsonFilename;
    auto text = engine::FileSystem::ReadFile(path);
    if (!text)
        throw BalanceFileError("the shipped balance file \"" + jsonFilename + "\" is missing");
    return *text;
}

// Every way a shipped file can fail ends as a BalanceFileError naming the file. The strict number
// checks are not applied here, only to remote values.
template <class T> T GameBalanceManager::ReadFile(const std::string& fileName)
{
    auto json = engine::ParseJson(GetJsonFile(fileName));
    if (json.is_discarded())
        throw BalanceFileError("the shipped balance file \"" + fileName + "\" is not valid JSON");
    try
    {
        return Parsed<T>(json);
    }
    catch (const nlohmann::json::exception& error)
    {
        throw BalanceFileError("the shipped balance file \"" + fileName + "\" does not fit its record: " +
                               error.what());
    }
}

std::optional<nlohmann::json> GameBalanceManager::GetRemoteConfigValue(const std::string& key)
{
    if (useOfflineRemoteConfigValues)
    {
        engine::Log::Info("Use default value for: " + key, kChannel);
        return std::nullopt;
    }
    auto remoteConfig = QLManager::remoteConfig();
    // An absent remote configuration and an empty value are treated alike: both give a warning and
    // no override.
    std::string raw = remoteConfig ? remoteConfig->GetRemoteValue(key) : std::string();
    if (raw.empty())
    {
        engine::Log::Warning("RemoteConfig key NOT FOUND: " + key, kChannel);
        return std::nullopt;
    }
    auto value = engine::ParseJson(raw);
    if (value.is_discarded())
    {
        engine::Log::Error("[GameBalanceManager] The remote value of \"" + key +
                               "\" is not JSON; the shipped value stays",
                           kChannel);
        return std::nullopt;
    }
    // The wrapping gives a bare value the shape of a record: [0, 500] under "museumUnlockCost"
    // becomes {"museumUnlockCost": [0, 500]}, which the record's own from_json can read.
    nlohmann::json wrapped = nlohmann::json::object();
    wrapped[key] = std::move(value);
    return wrapped;
}

// The record is assigned only after all checks have passed, so on false it is exactly as the
// caller left it.
template <class T> bool GameBalanceManager::TryOverride(const std::string& key, T& record)
{
    auto wrapped = GetRemoteConfigValue(key);
    if (!wrapped)
        return false;
    try
    {
        record = ParsedStrictly<T>(*wrapped);
        return true;
    }
    catch (const nlohmann::json::exception& error)
    {
        engine::Log::Error("[GameBalanceManager] The remote value of \"" + key +
                               "\" does not fit the balance data; the shipped value stays: " + error.what(),
                           kChannel);
        return false;
    }
}

// ---- loading ----

void GameBalanceManager::LoadDigsiteBalanceData()
{
    // Built in a local first: if the shipped file throws, the run keeps its earlier data and flag.
    // A remote array replaces the shipped one whole, with no merging per digsite, so it can be
    // shorter; GetDigsite deals with that.
    auto data = ReadFile<DigsitesBalanceData>(DigsiteFile);
    DigsitesBalanceData remote;
    if (TryOverride("digsites", remote))
        data = std::move(remote);
    Run().digsitesData = std::move(data);
    Run().digsiteBalanceLoaded = true;
}

void GameBalanceManager::LoadDinossaurBalanceData()
{
    auto data = ReadFile<DinossaursBalanceData>(DinossaursFile);
    DinossaursBalanceData remote;
    if (TryOverride("dinossaurs", remote))
        data = std::move(remote);
    Run().dinossaursData = std::move(data);
    Run().dinossaurBalanceLoaded = true;
    // The dictionary holds copies of the records, so it must be rebuilt whenever the array is
    // loaded anew.
    BuildDinosDict(false);
}

// With keepExisting false the dictionary is made afresh and repeated names are logged. With true,
// names already there are expected, so they keep their values silently and only new names are
// added.
void GameBalanceManager::BuildDinosDict(bool keepExisting)
{
    if (!keepExisting)
        Run().dinosDict.clear();
    for (const auto& entry : Run().dinossaursData.dinossaurs)
    {
        // emplace leaves an existing entry alone, which is what makes the first of two equal names
        // win.
        if (!Run().dinosDict.emplace(entry.name, entry).second && !keepExisting)
            engine::Log::Warning("[GameBalanceManager] The dinosaur \"" + entry.name +
                                     "\" stands twice in the balance data; the first entry is kept",
                                 kChannel);
    }
}

void GameBalanceManager::LoadGameConstantsBalanceData()
{
    auto constants = ReadFile<GameConstantsBalance>(ConstantsFile);
    for (const auto& member : ConstantOverrides())
    {
        // A fresh record for each key, from which only the named member is copied; the others are
        // still zero and would wipe the shipped constants. A bad value thus costs only its own
        // override.
        GameConstantsBalance remote;
        if (TryOverride(member.key, remote))
            member.copy(constants, remote);
    }
    Run().gameConstants = std::move(constants);
    Run().gameConstantsLoaded = true;
}

void GameBalanceManager::LoadStoreBalanceData()
{
    auto store = ReadFile<StoreBalanceData>(StoreFile);
    for (const auto& member : StoreOverrides())
    {
        StoreBalanceData remote;
        if (TryOverride(member.key, remote))
            member.copy(store, remote);
    }
    Run().storeData = std::move(store);
    Run().storeLoaded = true;
}

void GameBalanceManager::LoadDecorationsBalanceData()
{
    // With no remote value the list stays empty, and it still counts as loaded, so the remote
    // value is not asked for again until a reload or Reset.
    Run().decorationsData.clear();
    if (auto remoteConfig = QLManager::remoteConfig())
        Run().decorationsData = remoteConfig->GetValue<std::vector<DecorationBalanceData>>("decorations")
                              .value_or(std::vector<DecorationBalanceData>{});
    else
        engine::Log::Error("[GameBalanceManager] No remote configuration to read \"decorations\" from", kChannel);
    Run().decorationsBalanceLoaded = true;
}

// The store and decoration sets are not stored here; their first accessor call loads them.
void GameBalanceManager::LoadAtStart()
{
    LoadDigsiteBalanceData();
    LoadGameConstantsBalanceData();
    LoadDinossaurBalanceData();
    (void)ReadFile<StoreBalanceData>(StoreFile);
}

// ---- accessors ----

GameConstantsBalance GameBalanceManager::GameConstants()
{
    if (!Run().gameConstantsLoaded)
        LoadGameConstantsBalanceData();
    return Run().gameConstants;
}

// The reference is into the run's data: a reload, a return to the shipped digsites or Reset
// invalidates references to its elements.
const std::vector<DigsiteBalanceData>& GameBalanceManager::Digsites()
{
    if (!Run().digsiteBalanceLoaded)
        LoadDigsiteBalanceData();
    return Run().digsitesData.digsites;
}

const std::map<std::string, DinossaurBalanceData>& GameBalanceManager::DinossaurBalanceData()
{
    if (!Run().dinossaurBalanceLoaded)
        LoadDinossaurBalanceData();
    return Run().dinosDict;
}

StoreBalanceData GameBalanceManager::Store()
{
    if (!Run().storeLoaded)
        LoadStoreBalanceData();
    return Run().storeData;
}

const std::vector<DecorationBalanceData>& GameBalanceManager::DecorationsBalance()
{
    if (!Run().decorationsBalanceLoaded)
        LoadDecorationsBalanceData();
    return Run().decorationsData;
}

// ---- back to the shipped values ----

void GameBalanceManager::ReturnToDefaultExpeditionRemoteConfig()
{
    // Replaces the whole array, so remote values of digsites that were present are dropped as
    // well.
    Run().digsitesData.digsites = ReadFile<DigsitesBalanceData>(DigsiteFile).digsites;
    Run().digsiteBalanceLoaded = true;
}

void GameBalanceManager::ReturnToDefaultDinosaursRemoteConfig()
{
    // Loaded first so that the dictionary already holds the remote entries to be kept, and so that
    // a later accessor does not load again and undo the merge.
    if (!Run().dinossaurBalanceLoaded)
        LoadDinossaurBalanceData();
    // From here the array holds the shipped records while the dictionary may still hold remote
    // ones; lookups by name go by the dictionary.
    Run().dinossaursData.dinossaurs = ReadFile<DinossaursBalanceData>(DinossaursFile).dinossaurs;
    BuildDinosDict(true);
}

std::vector<DigsitePropStats> GameBalanceManager::GetDefaultPropStats(int digsiteIndex)
{
    auto shipped = ReadFile<DigsitesBalanceData>(DigsiteFile).digsites;
    if (digsiteIndex < 0 || static_cast<size_t>(digsiteIndex) >= shipped.size())
    {
        engine::Log::Error("[GameBalanceManager] \"Digsite.json\" has no digsite " + std::to_string(digsiteIndex),
                           kChannel);
        return {};
    }
    return shipped[digsiteIndex].propStats;
}

std::optional<DigsiteBalanceData> GameBalanceManager::GetDigsite(int expeditionId)
{
    // Asks for the size anew each time, because the restore below can change it. With 10 remote
    // digsites and 14 shipped, id 12 fails the first test, triggers the restore and then passes
    // the second. A negative id skips the restore, as no array could hold it.
    auto size = [] { return static_cast<int>(Digsites().size()); };
    if (expeditionId >= 0 && expeditionId >= size())
        ReturnToDefaultExpeditionRemoteConfig();
    if (expeditionId < 0 || expeditionId >= size())
    {
        engine::Log::Error("[GameBalanceManager] No balance data for digsite " + std::to_string(expeditionId) +
                               " (there are " + std::to_string(size()) + ")",
                           kChannel);
        return std::nullopt;
    }
    // A copy, so props filled in from the shipped file do not reach the run's data; while the
    // stored list is empty, each call reads the file again.
    DigsiteBalanceData digsite = Digsites()[expeditionId];
    if (digsite.propStats.empty())
        digsite.propStats = GetDefaultPropStats(expeditionId);
    return digsite;
}

std::optional<DinossaurBalanceData> GameBalanceManager::GetDinossaur(const std::string& name)
{
    // Inside the class this name means the accessor, not the record type, and calling it also
    // makes sure the set is loaded. A name that the shipped file lacks too causes a file read on
    // every call and gives nothing, without a log entry.
    if (!DinossaurBalanceData().count(name))
        ReturnToDefaultDinosaursRemoteConfig();
    auto it = Run().dinosDict.find(name);
    if (it == Run().dinosDict.end())
        return std::nullopt;
    return it->second;
}

// Data and flags are cleared together: a flag left set would make its accessor hand out an empty
// set instead of loading. References returned earlier must not be used afterwards.
void GameBalanceManager::Reset()
{
    useOfflineRemoteConfigValues = false;
    auto& run = Run();
    run.digsitesData = {};
    run.gameConstants = {};
    run.dinossaursData = {};
    run.decorationsData.clear();
    run.storeData = {};
    run.dinosDict.clear();
    run.digsiteBalanceLoaded = run.gameConstantsLoaded = run.dinossaurBalanceLoaded = run.decorationsBalanceLoaded =
        run.storeLoaded = false;
}

} // namespace Cretavale
