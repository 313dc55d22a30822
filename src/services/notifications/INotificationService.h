#pragma once

#include "engine/time/DateTime.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Notifications
{

// Local notifications on one channel, by an id the caller chooses. Main thread.
class INotificationService
{
public:
    virtual ~INotificationService() = default;

    // Schedules `id` for `fireDate` (local time), replacing what the id held: a shown notification is sent
    // afresh, a pending one is changed in place.
    virtual void SetLocalNotification(int32_t id, const std::string& title, const std::string& description,
                                      engine::DateTime fireDate, const std::string& smallIcon,
                                      const std::string& largeIcon, int32_t notificationStyle) = 0;
    virtual void CancelLocalNotification(int32_t id) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    // id -> the platform's status code: -1 unavailable, 0 no status, 1 scheduled, 2 delivered.
    virtual std::map<int32_t, int32_t> GetNotificationsStatus(const std::vector<int32_t>& ids) = 0;
};

} // namespace Notifications
