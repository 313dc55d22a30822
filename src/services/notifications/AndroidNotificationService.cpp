/*
 * Puts each notification request through one support check made at construction, then on to the
 * platform. The constructor registers the channel and subscribes to arrivals only on a supported
 * level, and the later operations test the same flag. Scheduling first asks for the state of the
 * id, because a shown, a pending and an unknown notification each need a different call.
 */
#include "services/notifications/AndroidNotificationService.h"

#include <stdexcept>

namespace Notifications
{

AndroidNotificationService::AndroidNotificationService(const std::string& channelId, const std::string& channelName,
                                                       const std::string& channelDescription,
                                                       std::shared_ptr<sdk::INotificationPlatform> platform)
    : channelId_(channelId), channel_{channelId, channelName, channelDescription, sdk::NotificationImportance::Default},
      platform_(std::move(platform))
{
    // Checked before the first use, since the API level is read from the platform next.
    if (!platform_)
        throw std::invalid_argument("The notification service needs a notification platform");
    // Fixed for the life of the service: levels 25 and 32 pass, 24 and 31 do not.
    isAPIVersionSupported_ = IsSupportedApiLevel(platform_->ApiLevel());
    if (!isAPIVersionSupported_)
        return;
    // The channel is registered before anything can be sent, as each send and update names it by
    // channelId_.
    platform_->RegisterNotificationChannel(channel_);
    // The handler only cancels; it holds the platform weakly so it never keeps it alive.
    std::weak_ptr<sdk::INotificationPlatform> weak = platform_;
    // The subscription is kept in a member so that it lasts as long as the service rather than
    // ending with the constructor.
    receivedSubscription_ = platform_->SubscribeNotificationReceived(
        [weak](int id)
        {
            if (auto receiver = weak.lock())
                receiver->CancelNotification(id);
        });
}

void AndroidNotificationService::SetLocalNotification(int32_t id, const std::string& title,
                                                      const std::string& description, engine::DateTime fireDate,
                                                      const std::string& smallIcon, const std::string& largeIcon,
                                                      int32_t notificationStyle)
{
    if (!isAPIVersionSupported_)
        return;
    sdk::LocalNotification notification;
    notification.title = title;
    notification.text = description;
    notification.smallIcon = smallIcon;
    notification.largeIcon = largeIcon;
    notification.fireTime = fireDate;
    notification.style = notificationStyle;
    notification.number = 0;
    notification.shouldAutoCancel = true;

    // Delivered is cancelled before the resend under the same id; Scheduled is updated without a
    // cancel; other states, including unavailable, go straight to a send.
    switch (platform_->CheckScheduledNotificationStatus(id))
    {
    case sdk::NotificationStatus::Delivered:
        platform_->CancelNotification(id);
        platform_->SendNotificationWithExplicitID(notification, channelId_, id);
        break;
    case sdk::NotificationStatus::Scheduled:
        platform_->UpdateScheduledNotification(id, notification, channelId_);
        break;
    default:
        platform_->SendNotificationWithExplicitID(notification, channelId_, id);
        break;
    }
}

void AndroidNotificationService::CancelLocalNotification(int32_t id)
{
    if (isAPIVersionSupported_)
        platform_->CancelNotification(id);
}

void AndroidNotificationService::CancelAllNotifications()
{
    if (isAPIVersionSupported_)
        platform_->CancelAllNotifications();
}

void AndroidNotificationService::CancelAllScheduledNotifications()
{
    if (isAPIVersionSupported_)
        platform_->CancelAllScheduledNotifications();
}

std::map<int32_t, int32_t> AndroidNotificationService::GetNotificationsStatus(const std::vector<int32_t>& ids)
{
    std::map<int32_t, int32_t> statuses;
    if (!isAPIVersionSupported_)
        return statuses;
    // Repeated ids share one entry: {7, 7, 9} asks three times but returns two. On an unsupported
    // level the map is empty, so callers must not expect an entry for each id.
    for (int32_t id : ids)
        statuses[id] = static_cast<int32_t>(platform_->CheckScheduledNotificationStatus(id));
    return statuses;
}

} // namespace Notifications
