// Fuzz target for the notification schedule:
// - the desktop's schedule file: any input either reads, and then is written and read back with the same
//   notifications, or does not read, and then the schedule starts empty and the file is kept aside unchanged;
// - the remote schedule settings ("LocalNotificationsConfig"): read as their record or refused with an error.

#include "FuzzTempFolder.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "notification-schedule/LocalNotificationsController.h"
#include "sdk/notifications/DesktopNotificationPlatform.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
using sdk::DesktopNotificationPlatform;

const fuzz_support::TempFolder& Folder()
{
    static const fuzz_support::TempFolder folder("fuzz-notification-schedule");
    static const bool quiet = [] { engine::Log::SetConsoleEnabled(false); return true; }();
    (void)quiet;
    return folder;
}

bool SameSchedule(const DesktopNotificationPlatform& a, const DesktopNotificationPlatform& b)
{
    if (a.Schedule().size() != b.Schedule().size() || a.Channels().size() != b.Channels().size())
        return false;
    for (const auto& [id, entry] : a.Schedule())
    {
        auto it = b.Schedule().find(id);
        if (it == b.Schedule().end())
            return false;
        const auto& x = entry.notification;
        const auto& y = it->second.notification;
        if (entry.channelId != it->second.channelId || x.title != y.title || x.text != y.text ||
            x.fireTime.Ticks() != y.fireTime.Ticks() || x.style != y.style || x.number != y.number ||
            x.shouldAutoCancel != y.shouldAutoCancel)
            return false;
    }
    return true;
}

void ScheduleFile(const std::string& bytes)
{
    const auto& folder = Folder().Path();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / DesktopNotificationPlatform::FileName;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    DesktopNotificationPlatform platform(folder);
    if (!std::filesystem::exists(file))
    {
        // Refused: nothing read, and the file kept aside as it was.
        auto kept = engine::FileSystem::ReadFile(folder / (std::string(DesktopNotificationPlatform::FileName) + ".bak"));
        if (!kept || *kept != bytes || !platform.Schedule().empty() || !platform.Channels().empty())
            std::abort();
        return;
    }
    for (const auto& [id, entry] : platform.Schedule())
        if (entry.id != id)
            std::abort();
    // A change writes the whole schedule; the next start reads the same.
    sdk::LocalNotification probe;
    probe.title = "probe";
    platform.SendNotificationWithExplicitID(probe, "probe", -1);
    platform.CancelNotification(-1);
    DesktopNotificationPlatform again(folder);
    if (!std::filesystem::exists(file) || !SameSchedule(platform, again))
        std::abort();
}

void Settings(const std::string& bytes)
{
    auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded())
        return;
    try
    {
        (void)json.get<Cretavale::NotificationSchedule::GeneralLocalNotificationsConfig>();
    }
    catch (const std::exception&)
    {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    ScheduleFile(bytes);
    Settings(bytes);
    return 0;
}
