/*
 * Keeps notification channels and scheduled notifications in a JSON file, and logs changes instead
 * of delivering anything. The constructor loads the file into channels_ and scheduled_; after that
 * a change is made in memory first and Write then saves the whole state. Reading is all or
 * nothing: the helpers throw on a bad value, and Load catches that, tries to move the file aside
 * and starts empty. No lock is taken here, so calls must not overlap on several threads.
 */
#include "sdk/notifications/DesktopNotificationPlatform.h"

#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace sdk
{

namespace
{

constexpr const char* Channel = "notifications";

// The member names must match those FromJson looks up. "fireTime" is not among them, so editing it
// by hand in the file changes nothing.
nlohmann::json ToJson(const DesktopNotificationPlatform::Scheduled& entry)
{
    const LocalNotification& n = entry.notification;
    return {{"id", entry.id},
            {"channel", entry.channelId},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            // Ticks are what is read back; the text is for people looking at the file.
            {"fireTicks", n.fireTime.Ticks()},
            {"fireTime", n.fireTime.ToString("s")},
            {"style", n.style},
            {"number", n.number},
            {"autoCancel", n.shouldAutoCancel}};
}

// A whole number of the file that fits an int; the fallback when it is absent and there is one. Anything else
// (a fraction, a number beyond the range, another kind) does not read: turning it into an int is not defined.
int WholeNumber(const nlohmann::json& json, const char* member, std::optional<int> fallback = std::nullopt)
{
    auto it = json.find(member);
    if (it == json.end() && fallback)
        return *fallback;
    // The fallback covers a missing member, not a bad one: a null or 1.5 throws even where a
    // fallback is given.
    if (it == json.end() || !it->is_number_integer())
        throw std::invalid_argument(std::string(member) + " is not a whole number");
    // The parser keeps non-negative integers as unsigned, so they are compared as unsigned. Read
    // as a signed 64-bit number, 18446744073709551615 would become -1 and pass the range check.
    // 3000000000 is refused because it exceeds 2147483647.
    if (it->is_number_unsigned() ? it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                                 : it->get<int64_t>() < std::numeric_limits<int>::min() ||
                                       it->get<int64_t>() > std::numeric_limits<int>::max())
        throw std::out_of_range(std::string(member) + " is out of range");
    return static_cast<int>(it->get<int64_t>());
}

// The fire time's ticks, from 0 to the latest date. The range is checked on the number as the file has it: turning
// a number beyond 64 bits (or a fraction beyond them) into one is not defined.
int64_t FireTicks(const nlohmann::json& json)
{
    const nlohmann::json& value = json.at("fireTicks");
    const int64_t latest = engine::DateTime::MaxValue().Ticks();
    // The latest date is far below 2^62 ticks, and any number below 2^62 converts to 64 bits without overflow.
    const bool converts = value.is_number_unsigned() ? value.get<uint64_t>() < (uint64_t{1} << 62)
                          : value.is_number_integer() ? true
                          : value.is_number_float()   ? value.get<double>() > -1 && value.get<double>() < 0x1p62
                                                      : true; // no number: get() below throws as before
    // This stops numbers such as 1e300 before the conversion. Fractions above -1 get through and
    // are cut toward zero, so 1.5 becomes 1 and -0.5 becomes 0.
    if (!converts)
        throw std::out_of_range("fireTicks out of range");
    const int64_t ticks = value.get<int64_t>();
    // Negative integers pass the check above, since they convert without trouble, and are refused
    // here.
    if (ticks < 0 || ticks > latest)
        throw std::out_of_range("fireTicks out of range");
    return ticks;
}

// The id, channel, title, text and fire ticks are required, and a missing one throws. The other
// members have defaults, so an entry without them still reads.
DesktopNotificationPlatform::Scheduled FromJson(const nlohmann::json& json)
{
    DesktopNotificationPlatform::Scheduled entry;
    entry.id = WholeNumber(json, "id");
    entry.channelId = json.at("channel").get<std::string>();
    LocalNotification& n = entry.notification;
    n.title = json.at("title").get<std::string>();
    n.text = json.at("text").get<std::string>();
    n.smallIcon = json.value("smallIcon", "");
    n.largeIcon = json.value("largeIcon", "");
    // The file holds ticks without their kind, so every fire time comes back as local time.
    n.fireTime = engine::DateTime(FireTicks(json), engine::DateTimeKind::Local);
    n.style = WholeNumber(json, "style", 0);
    n.number = WholeNumber(json, "number", 0);
    n.shouldAutoCancel = json.value("autoCancel", true);
    return entry;
}

} // namespace

DesktopNotificationPlatform::DesktopNotificationPlatform(std::filesystem::path dataFolder)
    : file_(std::move(dataFolder) / FileName)
{
    Load();
}

void DesktopNotificationPlatform::Load()
{
    auto text = engine::FileSystem::ReadFile(file_);
    if (!text)
        return;
    try
    {
        // Unlike a parse with exceptions turned off, this one throws on malformed text, which
        // leads to the same handler as a bad member.
        auto json = nlohmann::json::parse(*text);
        // Both lists are built in locals and moved into the members once everything has been read.
        // A bad last entry therefore cannot leave half a schedule behind.
        std::vector<NotificationChannel> channels;
        for (const auto& channel : json.at("channels"))
            channels.push_back({channel.at("id").get<std::string>(), channel.value("name", ""),
                                channel.value("description", ""),
                                static_cast<NotificationImportance>(WholeNumber(channel, "importance", 3))});
        std::map<int, Scheduled> scheduled;
        for (const auto& entry : json.at("scheduled"))
        {
            auto read = FromJson(entry);
            // If an id occurs twice, the later entry wins. std::move is just a cast, so read.id is
            // still intact when it is used as the key.
            scheduled[read.id] = std::move(read);
        }
        channels_ = std::move(channels);
        scheduled_ = std::move(scheduled);
    }
    catch (const std::exception& error)
    {
        std::string kept;
        // A failed move is swallowed so that the constructor still completes; the error below is
        // logged either way.
        try
        {
            kept = "; it is kept as " + engine::FileSystem::MoveAside(file_, ".bak").filename().string();
        }
        catch (const std::exception&)
        {
        }
        engine::Log::Error("The notification schedule " + file_.string() + " does not read (" + error.what() +
                               "); it starts empty" + kept,
                           Channel);
    }
}

void DesktopNotificationPlatform::Write() const
{
    // An explicit array makes an empty list come out as [] instead of null.
    nlohmann::json channels = nlohmann::json::array();
    for (const auto& channel : channels_)
        channels.push_back({{"id", channel.id},
                            {"name", channel.name},
                            {"description", channel.description},
                            {"importance", static_cast<int>(channel.importance)}});
    nlohmann::json scheduled = nlohmann::json::array();
    for (const auto& [id, entry] : scheduled_)
        scheduled.push_back(ToJson(entry));
    // dump() is inside the try as well, because it throws on strings that are not valid UTF-8.
    // After a failure the change stays in memory, and the next successful Write saves it.
    try
    {
        engine::FileSystem::WriteFileAtomic(file_,
                                            nlohmann::json{{"channels", channels}, {"scheduled", scheduled}}.dump(2));
    }
    catch (const std::exception& error)
    {
        engine::Log::Warning(std::string("Could not write the notification schedule: ") + error.what(), Channel);
    }
}

void DesktopNotificationPlatform::RegisterNotificationChannel(const NotificationChannel& channel)
{
    // Removing the old entry first keeps one channel per id; registering a known id again replaces
    // its details and moves it to the end.
    std::erase_if(channels_, [&](const NotificationChannel& known) { return known.id == channel.id; });
    channels_.push_back(channel);
    Write();
}

engine::Subscription DesktopNotificationPlatform::SubscribeNotificationReceived(std::function<void(int id)> handler)
{
    return received_.Subscribe(std::move(handler));
}

NotificationStatus DesktopNotificationPlatform::CheckScheduledNotificationStatus(int id)
{
    // The fire time is not compared, so an entry whose time has passed still reports Scheduled
    // until it is cancelled.
    return scheduled_.count(id) ? NotificationStatus::Scheduled : NotificationStatus::Unknown;
}

// Inserts or replaces, whichever public method called it: updating an unknown id creates the
// entry, and sending with a known id overwrites it. The verb affects nothing but the log line.
void DesktopNotificationPlatform::Put(int id, const LocalNotification& notification, const std::string& channelId,
                                      const char* verb)
{
    scheduled_[id] = Scheduled{id, channelId, notification};
    Write();
    engine::Log::Info(std::string(verb) + " notification " + std::to_string(id) + " for " +
                          notification.fireTime.ToString("s") + " on channel \"" + channelId +
                          "\": " + notification.title + " (the desktop does not deliver it)",
                      Channel);
}

void DesktopNotificationPlatform::SendNotificationWithExplicitID(const LocalNotification& notification,
                                                                 const std::string& channelId, int id)
{
    Put(id, notification, channelId, "Scheduled");
}

void DesktopNotificationPlatform::UpdateScheduledNotification(int id, const LocalNotification& notification,
                                                              const std::string& channelId)
{
    Put(id, notification, channelId, "Updated");
}

void DesktopNotificationPlatform::CancelNotification(int id)
{
    // An unknown id changes nothing, so the file is not rewritten and nothing is logged.
    if (scheduled_.erase(id) == 0)
        return;
    Write();
    engine::Log::Info("Cancelled notification " + std::to_string(id), Channel);
}

void DesktopNotificationPlatform::CancelAllNotifications()
{
    if (scheduled_.empty())
        return;
    // The registered channels are kept and written out again with the empty schedule.
    scheduled_.clear();
    Write();
    engine::Log::Info("Cancelled every notification", Channel);
}

void DesktopNotificationPlatform::CancelAllScheduledNotifications()
{
    // Scheduled entries are the one kind of notification held here, so both ways of cancelling do
    // the same.
    CancelAllNotifications();
}

} // namespace sdk
