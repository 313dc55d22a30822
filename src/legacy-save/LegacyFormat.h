#pragma once

// The eight records in the binary format of the older save files, and the two older files only migrations read: exactly
// these classes and members, as the .NET serializer of earlier versions wrote them (assembly "Cretavale", the consent
// type in assembly "PrivacyPolicyGDPR", the class library's generic list and dictionary forms).

#include "legacy-save/LegacyCurrencyData.h"
#include "legacy-save/LegacyInventoryData.h"
#include "legacy-save/LegacyRecords.h"
#include "legacy-save/Nrbf.h"

#include <string>
#include <string_view>

namespace Cretavale::LegacyFormat
{

inline constexpr const char* GameAssembly = "Cretavale, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* ConsentAssembly =
    "PrivacyPolicyGDPR, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* ClassLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Read a whole file; throw Nrbf::FormatError when it is not exactly one such record.
void Decode(std::string_view bytes, PlayerData& record);
void Decode(std::string_view bytes, ExpeditionSaveData& record);
void Decode(std::string_view bytes, UpgradeData& record);
void Decode(std::string_view bytes, MuseumGridSaveData& record);
void Decode(std::string_view bytes, MuseumInventorySaveData& record);
void Decode(std::string_view bytes, MuseumUpgradeSaveData& record);
void Decode(std::string_view bytes, ExperienceSaveData& record);
void Decode(std::string_view bytes, UserInfoSaveData& record);
// The tutorial's members of a player file of a version before 1.21.3; a later player file has none and throws.
void Decode(std::string_view bytes, OldTutorialData& record);
// The older inventory ("InventoryData" with its "FossilData" and "AmberData" lists); read by its migration.
void Decode(std::string_view bytes, InventoryData& record);
// The older currency file ("CurrencyData" with three whole amounts); read by its migration.
void Decode(std::string_view bytes, CurrencyData& record);

template <class T> T Decode(std::string_view bytes)
{
    T record;
    Decode(bytes, record);
    return record;
}

// How the consent member is typed. Versions before the privacy package named it "ConsentStatus" in the game's
// own assembly.
enum class ConsentType
{
    PrivacyPackage,
    GameLibrary,
};

// The record as it stands (callers write the ForFile() form where a record has one). A player record holding
// `tutorialBefore1213` is written as versions before 1.21.3 wrote it: the tutorial's five members between
// `firstTapUpgrades` and `consentStatus`.
std::string Encode(const PlayerData& record, ConsentType consentType = ConsentType::PrivacyPackage);
std::string Encode(const ExpeditionSaveData& record);
std::string Encode(const UpgradeData& record);
std::string Encode(const MuseumGridSaveData& record);
std::string Encode(const MuseumInventorySaveData& record);
std::string Encode(const MuseumUpgradeSaveData& record);
std::string Encode(const ExperienceSaveData& record);
std::string Encode(const UserInfoSaveData& record);
std::string Encode(const InventoryData& record);
std::string Encode(const CurrencyData& record);

// The capacity a .NET list reaches when `count` items are added one by one, and the bucket count of a
// dictionary after `count` additions; both are part of what the files hold.
int32_t ListCapacity(int32_t count);
int32_t DictionaryHashSize(int32_t count);

} // namespace Cretavale::LegacyFormat
