#pragma once

#include "balance/BalanceRecords.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Cretavale
{

// A shipped balance file that is missing or does not read; the start stops with its message.
class BalanceFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The older balance data: digsites, dinosaurs, game constants and store packs from the JSON files shipped in
// the assets' "StreamingAssets" folder, each overridable by a remote-configuration key, and the decorations
// from the remote value "decorations". Each set loads on first use and is kept for the run (in the run's services
// container).
//
// Overrides are built as JSON values (never spliced into text): the remote value is parsed and put under its
// key. One that does not parse, or does not have the record's shape, keeps the file's value with one logged
// error for that key. Main thread only.
class GameBalanceManager
{
public:
    static constexpr const char* DigsiteFile = "Digsite.json";
    static constexpr const char* DinossaursFile = "Dinossaurs.json";
    static constexpr const char* ConstantsFile = "Constants.json";
    static constexpr const char* StoreFile = "Store.json";
    static constexpr const char* Folder = "StreamingAssets";

    // When true every remote override is skipped. Back to false as each run ends.
    static inline bool useOfflineRemoteConfigValues = false;

    // Each loads its set first when it is not loaded yet.
    static GameConstantsBalance GameConstants();
    static const std::vector<DigsiteBalanceData>& Digsites();
    static const std::map<std::string, ::Cretavale::DinossaurBalanceData>& DinossaurBalanceData();
    static StoreBalanceData Store();
    static const std::vector<DecorationBalanceData>& DecorationsBalance();

    // Each reloads unconditionally.
    static void LoadDigsiteBalanceData();
    static void LoadGameConstantsBalanceData();
    static void LoadDinossaurBalanceData();
    static void LoadStoreBalanceData();
    static void LoadDecorationsBalanceData();

    // The start's step: digsites, constants and dinosaurs; the store file is checked as well, so a missing
    // shipped file stops the start with its name instead of failing later in the game.
    static void LoadAtStart();

    // The text of a shipped file; throws BalanceFileError when it is not there.
    static std::string GetJsonFile(const std::string& jsonFilename);
    // The remote override of one key as the object {key: value}; nothing when there is none, when offline values
    // are forced, or when the value does not parse (logged).
    static std::optional<nlohmann::json> GetRemoteConfigValue(const std::string& key);

    // Back to the shipped digsites (a remote array too short for the game's digsites).
    static void ReturnToDefaultExpeditionRemoteConfig();
    // Back to the shipped dinosaurs; names the remote array lacks are added, the others keep their values.
    static void ReturnToDefaultDinosaursRemoteConfig();
    // The shipped props of one digsite (the file is read again); empty, logged, past the file's digsites.
    static std::vector<DigsitePropStats> GetDefaultPropStats(int digsiteIndex);

    // A digsite's record with the fallbacks of its readers: an id past the array restores the shipped array,
    // and an id past that too is logged and gives nothing. Missing or empty props come from the shipped file.
    static std::optional<DigsiteBalanceData> GetDigsite(int expeditionId);
    // A dinosaur's record; a name missing from the (remote) array restores the shipped entries first.
    static std::optional<::Cretavale::DinossaurBalanceData> GetDinossaur(const std::string& name);

    // Back to the state a run starts with.
    static void Reset();

    // The balance data one run loaded; made with each services container, it puts the offline switch back as the
    // run ends.
    struct RunData
    {
        DigsitesBalanceData digsitesData;
        GameConstantsBalance gameConstants;
        DinossaursBalanceData dinossaursData;
        std::vector<DecorationBalanceData> decorationsData;
        StoreBalanceData storeData;
        std::map<std::string, ::Cretavale::DinossaurBalanceData> dinosDict;
        bool digsiteBalanceLoaded = false;
        bool gameConstantsLoaded = false;
        bool dinossaurBalanceLoaded = false;
        bool decorationsBalanceLoaded = false;
        bool storeLoaded = false;

        RunData() = default;
        RunData(const RunData&) = delete;
        RunData& operator=(const RunData&) = delete;
        ~RunData() { useOfflineRemoteConfigValues = false; }
    };

private:
    template <class T> static T ReadFile(const std::string& fileName);
    template <class T> static bool TryOverride(const std::string& key, T& record);
    static void BuildDinosDict(bool keepExisting);


};

} // namespace Cretavale
