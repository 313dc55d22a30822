// Fuzz target for the reader of the older save files: any input either reads as one of the ten records or is
// refused with a FormatError, and whatever reads comes back unchanged through our writer.

#include "legacy-save/LegacyFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace
{

template <class T> void Check(std::string_view bytes)
{
    T record;
    try
    {
        Cretavale::LegacyFormat::Decode(bytes, record);
    }
    catch (const Cretavale::Nrbf::FormatError&)
    {
        return;
    }
    T again = Cretavale::LegacyFormat::Decode<T>(Cretavale::LegacyFormat::Encode(record));
    if (!(again == record))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check<Cretavale::PlayerData>(bytes);
    Check<Cretavale::ExpeditionSaveData>(bytes);
    Check<Cretavale::UpgradeData>(bytes);
    Check<Cretavale::MuseumGridSaveData>(bytes);
    Check<Cretavale::MuseumInventorySaveData>(bytes);
    Check<Cretavale::MuseumUpgradeSaveData>(bytes);
    Check<Cretavale::ExperienceSaveData>(bytes);
    Check<Cretavale::UserInfoSaveData>(bytes);
    Check<Cretavale::InventoryData>(bytes);
    Check<Cretavale::CurrencyData>(bytes);
    return 0;
}
