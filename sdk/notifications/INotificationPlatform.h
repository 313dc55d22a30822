#pragma once

#include "engine/core/Event.h"
#include "engine/time/DateTime.h"

#include <functional>
#include <optional>
#include <string>

namespace sdk
{

// The platform's status codes of a notification id.
enum class NotificationStatus : int
{
    Unavailable = -1,
    Unknown = 0,
    Scheduled = 1,
    Delivered = 2,
};

enum class NotificationImportance : int
{
    None = 0,
    Low = 2,
    Default = 3,
    High = 4,
};

struct NotificationChannel
{
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification
{
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    // Local date and time of delivery.
    engine::DateTime fireTime;
    int style = 0;
    int number = 0;
    // Dismissed when the player taps it.
    bool shouldAutoCancel = true;
};

// The phone's local notifications: channels, notifications by id, their status, cancelling. Main thread,
// except the received handlers, which run where the platform delivers.
class INotificationPlatform
{
public:
    virtual ~INotificationPlatform() = default;

    virtual int ApiLevel() const = 0;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    // Raised with the id of a notification delivered while the game runs, while the subscription lives.
    virtual engine::Subscription SubscribeNotificationReceived(std::function<void(int id)> handler) = 0;
    virtual NotificationStatus CheckScheduledNotificationStatus(int id) = 0;
    // Scheduled or shown.
    virtual void CancelNotification(int id) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void SendNotificationWithExplicitID(const LocalNotification& notification, const std::string& channelId,
                                                int id) = 0;
    virtual void UpdateScheduledNotification(int id, const LocalNotification& notification,
                                             const std::string& channelId) = 0;
    // The notification the player opened the game from, if any.
    virtual std::optional<int> LastNotificationIntent() const = 0;
};

} // namespace sdk
