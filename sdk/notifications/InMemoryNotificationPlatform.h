#pragma once

#include "sdk/notifications/INotificationPlatform.h"

#include <map>
#include <vector>

namespace sdk
{

// Notifications in memory, for tests: statuses per id, a settable API level, and deliveries on request.
class InMemoryNotificationPlatform final : public INotificationPlatform
{
public:
    struct Entry
    {
        LocalNotification notification;
        std::string channelId;
        NotificationStatus status = NotificationStatus::Scheduled;
    };

    explicit InMemoryNotificationPlatform(int apiLevel = 33) : apiLevel_(apiLevel) {}

    // The notification's time has come: it shows in the tray, and while the game runs the received handlers
    // hear of it.
    void Deliver(int id, bool gameRunning);
    void SetLastNotificationIntent(std::optional<int> id) { lastIntent_ = id; }

    const std::map<int, Entry>& Notifications() const { return notifications_; }
    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    // Every call that changes something or asks for a status, in order: "channel <id>", "status <id>",
    // "send <id>", "update <id>", "cancel <id>", "cancel all", "cancel scheduled".
    const std::vector<std::string>& Calls() const { return calls_; }
    size_t ReceivedHandlerCount() const { return received_.Count(); }

    int ApiLevel() const override { return apiLevel_; }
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
    std::optional<int> LastNotificationIntent() const override { return lastIntent_; }

private:
    int apiLevel_;
    std::map<int, Entry> notifications_;
    std::vector<NotificationChannel> channels_;
    std::vector<std::string> calls_;
    engine::Event<int> received_;
    std::optional<int> lastIntent_;
};

} // namespace sdk
