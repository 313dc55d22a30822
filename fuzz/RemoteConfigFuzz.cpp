// Fuzz target for remote configuration as it arrives: the fetched document is read into key texts (or refused),
// and every text is checked against the shipped schemas, under its own key and under each schema's key. Nothing
// may crash, whatever the nesting or the content.

#include "engine/log/Log.h"
#include "sdk/remote-config/LocalRemoteConfigPlatform.h"
#include "services/remote-config/RemoteConfigValidator.h"
#include "services/remote-config/TextResources.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
const QuillGames::RemoteConfigValidator& Validator()
{
    static const auto* validator = []
    {
        engine::Log::SetConsoleEnabled(false); // every rejection is an error line
        QuillGames::TextResources::SetRoot(CRETAVALE_ASSETS_DIR);
        auto* made = new QuillGames::RemoteConfigValidator();
        made->Init();
        return made;
    }();
    return *validator;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& validator = Validator();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> values;
    try
    {
        values = sdk::LocalRemoteConfigPlatform::ToValueTexts(text);
    }
    catch (const std::exception&)
    {
        // A refused fetch: the defaults serve. The raw text is still checked as one value.
        values = {{"AdAvailabilityConfig", text}, {"MuseumSafeCapacityConfig", text}};
    }
    std::vector<std::string> keys;
    for (const auto& [key, value] : values)
        keys.push_back(key);
    (void)validator.Validate(keys, [&](const std::string& key) { return values.at(key); });
    for (const char* schemaKey : {"AdAvailabilityConfig", "MuseumSafeCapacityConfig"})
    {
        for (const auto& [key, value] : values)
        {
            std::vector<std::string> errors;
            (void)validator.ValidateValue(schemaKey, value, errors);
        }
    }
    return 0;
}
