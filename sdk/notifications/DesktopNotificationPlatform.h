#pragma once

#include "sdk/notifications/INotificationPlatform.h"

#include <filesystem>
#include <map>
#include <vector>

namespace sdk
{

// The desktop's notifications: nothing on the desktop delivers them, neither while the game runs nor after it
// has closed, so this keeps the schedule in "notifications.json" in the data folder (written whole to a
// temporary file and renamed over the old one at every change) and logs what it schedules and cancels. The
// schedule is read again at the next start. It reports a supported API level.
class DesktopNotificationPlatform final : public INotificationPlatform
{
public:
    static constexpr const char* FileName = "notifications.json";
    static constexpr int DesktopApiLevel = 34;

    struct Scheduled
    {
        int id = 0;
        std::string channelId;
        LocalNotification notification;
    };

    explicit DesktopNotificationPlatform(std::filesystem::path dataFolder);

    const std::map<int, Scheduled>& Schedule() const { return scheduled_; }
    const std::vector<NotificationChannel>& Channels() const { return channels_; }

    int ApiLevel() const override { return DesktopApiLevel; }
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    engine::Subscription SubscribeNotificationReceived(std::function<void(int id)> handler) override;
    NotificationStatus CheckScheduledNotificationStatus(int id) override;
    void CancelNotification(int id) override;
    void CancelAllNotifications() override;
    void CancelAllScheduledNotifications() override;
    void SendNotificationWithExplicitID(const LocalNotification& notification, const std::string& channelId,
                                        int id) override;
    void UpdateScheduledNotification(int id, const LocalNotification& notification,
                                     const std::string& channelId) override;
    std::optional<int> LastNotificationIntent() const override { return std::nullopt; }

private:
    void Load();
    void Write() const;
    void Put(int id, const LocalNotification& notification, const std::string& channelId, const char* verb);

    std::filesystem::path file_;
    std::map<int, Scheduled> scheduled_;
    std::vector<NotificationChannel> channels_;
    engine::Event<int> received_;
};

} // namespace sdk
