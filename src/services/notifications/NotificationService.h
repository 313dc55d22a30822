#pragma once

#include "services/notifications/INotificationService.h"

#include <memory>

namespace sdk
{
class INotificationPlatform;
}

namespace Notifications
{

// The game's notification service: every operation goes to the platform implementation made for the
// channel. Without a platform the desktop's is used (its schedule file in the data folder).
class NotificationService final : public INotificationService
{
public:
    NotificationService(const std::string& channelId, const std::string& channelName,
                        const std::string& channelDescription,
                        std::shared_ptr<sdk::INotificationPlatform> platform = nullptr);

    void SetLocalNotification(int32_t id, const std::string& title, const std::string& description,
                              engine::DateTime fireDate, const std::string& smallIcon, const std::string& largeIcon,
                              int32_t notificationStyle) override;
    void CancelLocalNotification(int32_t id) override;
    void CancelAllNotifications() override;
    void CancelAllScheduledNotifications() override;
    std::map<int32_t, int32_t> GetNotificationsStatus(const std::vector<int32_t>& ids) override;

    // The desktop's platform in the data folder.
    static std::shared_ptr<sdk::INotificationPlatform> DesktopPlatform();

private:
    std::unique_ptr<INotificationService> platformNotificationService_;
};

} // namespace Notifications
