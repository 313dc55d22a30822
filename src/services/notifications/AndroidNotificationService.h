#pragma once

#include "sdk/notifications/INotificationPlatform.h"
#include "services/notifications/INotificationService.h"

#include <memory>

namespace Notifications
{

// Notifications through the platform on one channel of default importance. Platforms whose API level is 24
// or lower, or exactly 31, are not supported: then nothing is registered and every operation does nothing.
// A notification that arrives while the game runs is cancelled at once, so it does not stay in the tray.
class AndroidNotificationService final : public INotificationService
{
public:
    AndroidNotificationService(const std::string& channelId, const std::string& channelName,
                               const std::string& channelDescription,
                               std::shared_ptr<sdk::INotificationPlatform> platform);
    AndroidNotificationService(const AndroidNotificationService&) = delete;
    AndroidNotificationService& operator=(const AndroidNotificationService&) = delete;

    static bool IsSupportedApiLevel(int level) { return level > 24 && level != 31; }
    bool IsAPIVersionSupported() const { return isAPIVersionSupported_; }

    void SetLocalNotification(int32_t id, const std::string& title, const std::string& description,
                              engine::DateTime fireDate, const std::string& smallIcon, const std::string& largeIcon,
                              int32_t notificationStyle) override;
    void CancelLocalNotification(int32_t id) override;
    void CancelAllNotifications() override;
    void CancelAllScheduledNotifications() override;
    std::map<int32_t, int32_t> GetNotificationsStatus(const std::vector<int32_t>& ids) override;

private:
    std::string channelId_;
    sdk::NotificationChannel channel_;
    bool isAPIVersionSupported_ = false;
    std::shared_ptr<sdk::INotificationPlatform> platform_;
    engine::Subscription receivedSubscription_;
};

} // namespace Notifications
