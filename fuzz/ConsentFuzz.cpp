// Fuzz target for the consent platform's stored answer: any input as its file either reads as an answer (kept
// in memory as the flags say) or as no answer, or does not read, and then the player is asked again and the
// file is kept aside unchanged. A file that reads is never moved.

#include "FuzzTempFolder.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "sdk/consent/LocalConsentPlatform.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz_support::TempFolder folder("fuzz-consent");
    static const bool quiet = [] { engine::Log::SetConsoleEnabled(false); return true; }();
    (void)quiet;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directories(folder.Path());
    const auto file = folder.Path() / sdk::LocalConsentPlatform::FileName;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    auto platform = std::make_shared<sdk::LocalConsentPlatform>(folder.Path(), sdk::LocalConsentPlatform::Options{});
    if (std::filesystem::exists(file))
    {
        auto json = nlohmann::json::parse(bytes, nullptr, false);
        if (json.is_discarded() || !json.is_object())
            std::abort(); // a file that does not read stays where it is
        const bool answered = json.value("answered", false);
        if (platform->CanRequestAds() != (answered && json.value("canRequestAds", false)))
            std::abort();
        return 0;
    }
    auto kept = engine::FileSystem::ReadFile(folder.Path() / (std::string(sdk::LocalConsentPlatform::FileName) + ".bak"));
    if (!kept || *kept != bytes || platform->CanRequestAds())
        std::abort();
    return 0;
}
