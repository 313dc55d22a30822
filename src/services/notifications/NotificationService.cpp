/*
 * Forwards the notification calls unchanged to an implementation chosen once in the constructor.
 * That object holds the platform and applies the API level check, so the rules for unsupported
 * levels come from there and no state is kept here.
 */
#include "services/notifications/NotificationService.h"

#include "engine/core/Application.h"
#include "sdk/notifications/DesktopNotificationPlatform.h"
#include "services/notifications/AndroidNotificationService.h"

namespace Notifications
{

// Each call makes a new platform object over the same data folder, so two services built without a
// platform do not share one instance.
std::shared_ptr<sdk::INotificationPlatform> NotificationService::DesktopPlatform()
{
    return std::make_shared<sdk::DesktopNotificationPlatform>(engine::Application::persistentDataPath());
}

// A null platform is replaced here because the implementation throws on null. DesktopPlatform is
// static, so it can run in the initialiser list before any member exists.
NotificationService::NotificationService(const std::string& channelId, const std::string& channelName,
                                         const std::string& channelDescription,
                                         std::shared_ptr<sdk::INotificationPlatform> platform)
    : platformNotificationService_(std::make_unique<AndroidNotificationService>(
          channelId, channelName, channelDescription, platform ? std::move(platform) : DesktopPlatform()))
{
}

void NotificationService::SetLocalNotification(int32_t id, const std::string& title, const std::string& description,
                                               engine::DateTime fireDate, const std::string& smallIcon,
                                               const std::string& largeIcon, int32_t notificationStyle)
{
    platformNotificationService_->SetLocalNotification(id, title, description, fireDate, smallIcon, largeIcon,
                                                       notificationStyle);
}

void NotificationService::CancelLocalNotification(int32_t id)
{
    platformNotificationService_->CancelLocalNotification(id);
}

void NotificationService::CancelAllNotifications()
{
    platformNotificationService_->CancelAllNotifications();
}

void NotificationService::CancelAllScheduledNotifications()
{
    platformNotificationService_->CancelAllScheduledNotifications();
}

std::map<int32_t, int32_t> NotificationService::GetNotificationsStatus(const std::vector<int32_t>& ids)
{
    // The result may hold fewer entries than ids: duplicates merge, and an unsupported level gives
    // an empty map.
    return platformNotificationService_->GetNotificationsStatus(ids);
}

} // namespace Notifications
