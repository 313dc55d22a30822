/*
 * Keeps notifications in a map by id and moves them between statuses only when told to; the fire
 * time is not consulted here. An entry is Scheduled once sent or updated and becomes Delivered
 * through Deliver. Apart from Deliver and subscribing, each method here logs its call first, so a
 * call with an unknown id is logged too.
 */
#include "sdk/notifications/InMemoryNotificationPlatform.h"

namespace sdk
{

void InMemoryNotificationPlatform::Deliver(int id, bool gameRunning)
{
    auto found = notifications_.find(id);
    if (found == notifications_.end())
        return;
    found->second.status = NotificationStatus::Delivered;
    // The status is set before the handlers run, so a handler that asks for it already sees
    // Delivered.
    if (gameRunning)
        received_.Invoke(id);
}

void InMemoryNotificationPlatform::RegisterNotificationChannel(const NotificationChannel& channel)
{
    calls_.push_back("channel " + channel.id);
    // Ids stay unique: registering a known id drops the old channel and puts the new one at the
    // end.
    std::erase_if(channels_, [&](const NotificationChannel& known) { return known.id == channel.id; });
    channels_.push_back(channel);
}

engine::Subscription InMemoryNotificationPlatform::SubscribeNotificationReceived(std::function<void(int id)> handler)
{
    return received_.Subscribe(std::move(handler));
}

NotificationStatus InMemoryNotificationPlatform::CheckScheduledNotificationStatus(int id)
{
    calls_.push_back("status " + std::to_string(id));
    auto found = notifications_.find(id);
    return found == notifications_.end() ? NotificationStatus::Unknown : found->second.status;
}

void InMemoryNotificationPlatform::CancelNotification(int id)
{
    calls_.push_back("cancel " + std::to_string(id));
    notifications_.erase(id);
}

void InMemoryNotificationPlatform::CancelAllNotifications()
{
    calls_.push_back("cancel all");
    notifications_.clear();
}

void InMemoryNotificationPlatform::CancelAllScheduledNotifications()
{
    calls_.push_back("cancel scheduled");
    // Delivered entries stay: of {1: Scheduled, 2: Delivered} only 2 is left.
    std::erase_if(notifications_,
                  [](const auto& entry) { return entry.second.status == NotificationStatus::Scheduled; });
}

void InMemoryNotificationPlatform::SendNotificationWithExplicitID(const LocalNotification& notification,
                                                                  const std::string& channelId, int id)
{
    calls_.push_back("send " + std::to_string(id));
    notifications_[id] = Entry{notification, channelId, NotificationStatus::Scheduled};
}

void InMemoryNotificationPlatform::UpdateScheduledNotification(int id, const LocalNotification& notification,
                                                               const std::string& channelId)
{
    calls_.push_back("update " + std::to_string(id));
    // An unknown id is added, and a delivered one goes back to Scheduled.
    notifications_[id] = Entry{notification, channelId, NotificationStatus::Scheduled};
}

} // namespace sdk
