/*
 * Decides which local notifications to schedule when the player leaves the game, and cancels them
 * when the player returns. SetAllNotifications takes one snapshot of the game, BuildNotifications
 * turns it into a list, and each entry then goes to the service. Inside the build, the lab's
 * candidates are added first, then notifications closer than the cooldown are pushed apart by
 * priority, then past times are raised to now. Init must run first, since it supplies the service,
 * the priorities and the cached texts that the other steps read.
 */
#include "notification-schedule/LocalNotificationsController.h"

#include "engine/log/Log.h"
#include "engine/time/TimeSpan.h"
#include "services/analytics/SendAnalyticsEvent.h"
#include "services/notifications/INotificationService.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace Cretavale::NotificationSchedule
{

namespace
{
constexpr const char* LogChannel = "notifications";

struct TextKeys
{
    int32_t id;
    const char* title;
    const char* body;
};
// The ids tie three things together: these texts, the entries of NotifPriorityDict and the ids
// given to the service. Ids 1 to 5 are made for the present moment and compete for a single place
// in the list; 6 to 12 are each added on their own. An id must appear once, as a second row would
// replace the first in the cache.
constexpr TextKeys Keys[] = {
    {1, "LocalNotificationAllFossilsAnalyzed(Instant)TitleLocaleKey", "LocalNotificationAllFossilsAnalyzed(Instant)BodyLocaleKey"},
    {2, "LocalNotificationSomeFossilsAnalyzed(Instant)TitleLocaleKey", "LocalNotificationSomeFossilsAnalyzed(Instant)BodyLocaleKey"},
    {3, "LocalNotificationFossilsWaiting(Instant)TitleLocaleKey", "LocalNotificationFossilsWaiting(Instant)BodyLocaleKey"},
    {4, "LocalNotificationNoFossilsInLab(Instant)TitleLocaleKey", "LocalNotificationNoFossilsInLab(Instant)BodyLocaleKey"},
    {5, "LocalNotificationIdleScientist(Instant)TitleLocaleKey", "LocalNotificationIdleScientist(Instant)BodyLocaleKey"},
    {6, "LocalNotificationAllFossilsAnalyzed(Timer)TitleLocaleKey", "LocalNotificationAllFossilsAnalyzed(Timer)BodyLocaleKey"},
    {7, "LocalNotificationFullVaultTitleLocaleKey", "LocalNotificationFullVaultBodyLocaleKey"},
    {8, "LocalNotificationHurryLabAvailableTitleLocaleKey", "LocalNotificationHurryLabAvailableBodyLocaleKey"},
    {9, "LocalNotificationFossilsWaiting(Idle)TitleLocaleKey", "LocalNotificationFossilsWaiting(Idle)BodyLocaleKey"},
    {10, "LocalNotificationNoFossilsInLab(Idle)TitleLocaleKey", "LocalNotificationNoFossilsInLab(Idle)BodyLocaleKey"},
    {11, "LocalNotificationReturnToGame1TitleLocaleKey", "LocalNotificationReturnToGame1BodyLocaleKey"},
    {12, "LocalNotificationReturnToGame2TitleLocaleKey", "LocalNotificationReturnToGame2BodyLocaleKey"},
};

engine::DateTime AddMinutes(engine::DateTime time, double minutes)
{
    return time.AddSeconds(minutes * 60.0);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, or the search would match everywhere and never
    // end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
} // namespace

namespace
{
// A member that is a whole number within int32; the fallback when it is absent. Turning a fraction or a number
// beyond the range into an int32 is not defined, so such a value does not read.
int32_t WholeNumber(const nlohmann::json& json, const char* member, int32_t fallback)
{
    auto it = json.find(member);
    if (it == json.end())
        return fallback;
    // Only an absent member gets the fallback. One that is present as null, as text or as 5.0
    // throws.
    if (!it->is_number_integer())
        throw std::invalid_argument(std::string(member) + " is not a whole number: " + it->dump());
    // Unsigned values are compared as unsigned first: read as int64, 18446744073709551615 would
    // wrap to -1 and pass the range check.
    if (it->is_number_unsigned() ? it->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                                 : it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX)
        throw std::out_of_range(std::string(member) + " is out of range: " + it->dump());
    return static_cast<int32_t>(it->get<int64_t>());
}
} // namespace

void from_json(const nlohmann::json& json, LocalNotificationConfig& config)
{
    if (!json.is_object())
        throw std::invalid_argument("a notification's settings are not an object: " + json.dump());
    config.DelayInMinutesToSend = WholeNumber(json, "DelayInMinutesToSend", LocalNotificationConfig{}.DelayInMinutesToSend);
    config.Priority = WholeNumber(json, "Priority", LocalNotificationConfig{}.Priority);
}

void to_json(nlohmann::json& json, const LocalNotificationConfig& config)
{
    json = {{"DelayInMinutesToSend", config.DelayInMinutesToSend}, {"Priority", config.Priority}};
}

void from_json(const nlohmann::json& json, GeneralLocalNotificationsConfig& config)
{
    if (!json.is_object())
        throw std::invalid_argument("\"LocalNotificationsConfig\" is not an object: " + json.dump());
    config.CooldownInMinutesBetweenNotifs = WholeNumber(json, "CooldownInMinutesBetweenNotifs", 30);
    // Cleared so that reading into a config already in use keeps no old entries. Without the
    // member the dictionary stays empty, and Entry then throws for any id asked of it.
    config.NotifPriorityDict.clear();
    if (json.contains("NotifPriorityDict"))
        for (const auto& [key, value] : json.at("NotifPriorityDict").items())
            config.NotifPriorityDict[std::stoi(key)] = value.get<LocalNotificationConfig>();
}

void LocalNotificationsController::Init(std::shared_ptr<Notifications::INotificationService> service,
                                        GeneralLocalNotificationsConfig config)
{
    service_ = std::move(service);
    config_ = std::move(config);
    // `localize` should be set before this, or UpdateCachedLocalizedTexts called again later,
    // because notifications are built from the cached texts and not from the callback.
    UpdateCachedLocalizedTexts();
    // Drops what an earlier run of the game left scheduled.
    ClearAllNotifications();
}

void LocalNotificationsController::UpdateCachedLocalizedTexts()
{
    notifIdToLocalizedTextsDict.clear();
    // Without a localizer the keys themselves serve as the texts.
    for (const TextKeys& keys : Keys)
        notifIdToLocalizedTextsDict[keys.id] = {localize ? localize(keys.title) : keys.title,
                                                localize ? localize(keys.body) : keys.body};
}

// Throws instead of assuming a priority or delay, which makes SetAllNotifications schedule nothing
// at all. The reference points into config_ and lasts until the config is replaced.
const LocalNotificationConfig& LocalNotificationsController::Entry(int32_t id) const
{
    auto found = config_.NotifPriorityDict.find(id);
    if (found == config_.NotifPriorityDict.end())
        throw std::out_of_range("\"LocalNotificationsConfig\" has no entry for notification " + std::to_string(id));
    return found->second;
}

Notification LocalNotificationsController::CreateNotification(engine::DateTime delivery, int32_t id, std::string title,
                                                              std::string body) const
{
    Notification notification;
    notification.Id = id;
    auto texts = notifIdToLocalizedTextsDict.find(id);
    // Title and body fall back separately: a given text wins, an empty one takes the cached text,
    // and an id without cached texts stays empty.
    notification.Title = !title.empty() || texts == notifIdToLocalizedTextsDict.end() ? title : texts->second.first;
    notification.Body = !body.empty() || texts == notifIdToLocalizedTextsDict.end() ? body : texts->second.second;
    notification.DeliveryTime = delivery;
    return notification;
}

// Picks the notification with the lower Priority number; a tie goes to `first`. An Id of -1 marks
// an empty notification, which loses to a real one without any config lookup, so `best` can start
// out empty. Priorities 1 and 2 give the 1, whichever side it is on.
Notification LocalNotificationsController::SelectHighestPriorityNotif(const Notification& first,
                                                                      const Notification& second, bool* firstWon) const
{
    bool wins = true;
    if (first.Id != -1 && second.Id != -1)
        wins = Entry(first.Id).Priority <= Entry(second.Id).Priority;
    else if (first.Id == -1 && second.Id == -1)
        engine::Log::Info("Both notifs passed to SelectHighestPriorityNotif are empty", LogChannel);
    else
        wins = first.Id != -1;
    if (firstWon)
        *firstWon = wins;
    return wins ? first : second;
}

void LocalNotificationsController::CreateAllValidLabNotifications(const NotificationSnapshot& state,
                                                                  std::vector<Notification>& list) const
{
    using State = NotificationSnapshot::Box::State;
    Notification best; // empty
    bool allAnalyzed = true;
    bool waitingMade = false;
    bool someAnalyzedMade = false;
    const NotificationSnapshot::Box* bestBox = nullptr;
    const NotificationSnapshot::Box* latestBox = nullptr;
    bool anyBox = false;
    // One pass over the boxes gathers everything: the instant candidates, the analysis that ends
    // last, and whether all boxes are finished. Each new candidate is passed as `first`, so on
    // equal priority it replaces the current best.
    for (const NotificationSnapshot::Box& box : state.boxes)
    {
        anyBox = true;
        // Waiting boxes matter only while the scientist is free, and only the first one counts.
        // The instant notification competes for `best`, while the delayed one goes straight into
        // the list.
        if (state.scientistFree && !waitingMade && box.state == State::Waiting)
        {
            waitingMade = true;
            best = SelectHighestPriorityNotif(CreateNotification(state.now, 3), best);
            list.push_back(CreateNotification(AddMinutes(state.now, Entry(10).DelayInMinutesToSend), 9));
        }
        else if (box.state == State::InAnalysis)
        {
            // Only the last analysis to end gets a timer notification: boxes ending at 10:00 and
            // 12:00 give one at 12:00.
            if (!latestBox || box.finishTime > latestBox->finishTime)
                latestBox = &box;
        }
        else if (!someAnalyzedMade && box.state == State::Finished)
        {
            someAnalyzedMade = true;
            best = SelectHighestPriorityNotif(CreateNotification(state.now, 2), best);
        }
        // The first unfinished box ends this search for good, since bestBox is used only when
        // every box is finished.
        if (allAnalyzed)
        {
            if (box.state == State::Finished)
            {
                // The box with the rarest new find names the dinosaur.
                if (!bestBox)
                    bestBox = &box;
                else
                {
                    bool better = false;
                    for (const auto& fossil : box.fossils)
                        if (fossil.isNewFind)
                            for (const auto& other : bestBox->fossils)
                                better = better || fossil.rarity > other.rarity;
                    if (better)
                        bestBox = &box;
                }
            }
            else
                allAnalyzed = false;
        }
    }
    // allAnalyzed starts out true and no box has cleared it, so an empty lab has to clear it here.
    if (!anyBox)
    {
        best = SelectHighestPriorityNotif(CreateNotification(state.now, 4), best);
        list.push_back(CreateNotification(AddMinutes(state.now, Entry(11).DelayInMinutesToSend), 10));
        allAnalyzed = false;
    }
    if (state.hurryAdCounter > 0)
        list.push_back(CreateNotification(state.hurryAdRefreshDate, 8));
    if (state.scientistFree)
        best = SelectHighestPriorityNotif(CreateNotification(state.now, 5), best);
    if (allAnalyzed && bestBox)
    {
        Notification all = CreateNotification(state.now, 1);
        // Works on the notification's own copy of the body, so the cached text keeps its
        // placeholders for the next build. {0} is blanked and {1} becomes the dinosaur's name, or
        // nothing without a name source.
        ReplaceAll(all.Body, "{0}", "");
        ReplaceAll(all.Body, "{1}", dinoName ? dinoName(bestBox->dinoId) : "");
        best = SelectHighestPriorityNotif(all, best);
    }
    if (latestBox)
        list.push_back(CreateNotification(latestBox->finishTime, 6));
    // However many instant candidates there were, just the winner is added.
    if (best.Id != -1 && !state.adPlaying)
        list.push_back(best);
}

// Sorts by time, then sweeps from each start, comparing neighbours. Of two closer than the
// cooldown, the one with the better priority goes first and the other is set one cooldown after
// it. With a cooldown of 30, A at minute 0 and B at 10: if A wins, B moves to 30; if B wins, it
// keeps 10 and A moves to 40.
void LocalNotificationsController::AdjustNotificationsScheduling(std::vector<Notification>& list) const
{
    // Stable, so notifications for the same moment keep the order in which they were added.
    std::stable_sort(list.begin(), list.end(),
                     [](const Notification& a, const Notification& b) { return a.DeliveryTime < b.DeliveryTime; });
    const double cooldown = config_.CooldownInMinutesBetweenNotifs;
    for (size_t start = 0; start + 1 < list.size(); ++start)
        for (size_t i = start; i + 1 < list.size(); ++i)
        {
            // Ticks are turned into minutes. The gap can be negative, because the previous step
            // may have pushed list[i] past its neighbour: with equal priorities at 0, 10 and 20,
            // the second moves to 30, the third is then -10 apart and moves to 60.
            const double apart =
                static_cast<double>(list[i + 1].DeliveryTime.Ticks() - list[i].DeliveryTime.Ticks()) / 600'000'000.0;
            // A wide enough gap ends this sweep only; the next start goes on with the rest of the
            // list.
            if (apart >= cooldown)
                break;
            bool firstWon = true;
            SelectHighestPriorityNotif(list[i], list[i + 1], &firstWon);
            if (!firstWon)
                std::swap(list[i], list[i + 1]);
            list[i + 1].DeliveryTime = AddMinutes(list[i].DeliveryTime, cooldown);
        }
}

std::vector<Notification> LocalNotificationsController::BuildNotifications(const NotificationSnapshot& state) const
{
    std::vector<Notification> list;
    if (!state.onboardingFinished)
        return list;
    // A safe that is already full counts as full now, not in the past.
    if (state.minutesUntilSafeFull)
        list.push_back(CreateNotification(AddMinutes(state.now, std::max(0.0, *state.minutesUntilSafeFull)), 7));
    // The two return reminders are added whatever the lab's state.
    list.push_back(CreateNotification(state.now.AddDays(1), 11));
    list.push_back(CreateNotification(state.now.AddDays(5), 12));
    // While an ad plays, the lab's notifications and the spacing are both left out; the safe and
    // return reminders remain.
    if (!state.adPlaying)
    {
        CreateAllValidLabNotifications(state, list);
        AdjustNotificationsScheduling(list);
    }
    // A time already gone by (a box that finished while the game was away, an old refresh date) is now: a
    // notification for the past would be shown at once by one platform and dropped by another.
    for (Notification& notification : list)
        notification.DeliveryTime = std::max(notification.DeliveryTime, state.now);
    return list;
}

void LocalNotificationsController::ClearAllNotifications()
{
    if (service_)
        service_->CancelAllNotifications();
}

void LocalNotificationsController::SetAllNotifications()
{
    if (!service_ || !snapshot)
        return;
    const NotificationSnapshot state = snapshot();
    // Leaves before the cancel below, so what is already scheduled stays untouched until
    // onboarding is finished.
    if (!state.onboardingFinished)
        return;
    // Cancelling first means that a pause followed by a disable does not schedule everything
    // twice.
    ClearAllNotifications();
    std::vector<Notification> list;
    try
    {
        // The whole list is built before the first entry is handed over, so a missing config entry
        // schedules nothing rather than a part of the list.
        list = BuildNotifications(state);
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(std::string("[LocalNotificationsController] Nothing scheduled: ") + error.what(), LogChannel);
        return;
    }
    for (const Notification& notification : list)
    {
        service_->SetLocalNotification(notification.Id, notification.Title, notification.Body,
                                       notification.DeliveryTime, notification.SmallIcon, notification.LargeIcon, 0);
        const engine::TimeSpan span = notification.DeliveryTime - state.now;
        QuillGames::SendAnalyticsEvent("notification_scheduled",
                                       {QuillGames::AnalyticsParameter("id", notification.Id),
                                        QuillGames::AnalyticsParameter("delivery_time_seconds", span.Seconds()),
                                        QuillGames::AnalyticsParameter("delivery_time_minutes", span.Minutes()),
                                        QuillGames::AnalyticsParameter("delivery_time_hours", span.Hours()),
                                        QuillGames::AnalyticsParameter("delivery_time_days", span.Days())});
    }
}

// Notifications are scheduled only for the time away: coming back cancels them, and the next pause
// builds them anew from a fresh snapshot.
void LocalNotificationsController::OnApplicationPause(bool paused)
{
    if (paused)
        SetAllNotifications();
    else
        ClearAllNotifications();
}

void LocalNotificationsController::OnDisable()
{
    SetAllNotifications();
}

} // namespace Cretavale::NotificationSchedule
