#pragma once

#include "engine/core/Behaviour.h"
#include "engine/time/DateTime.h"
#include "framework/Singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Notifications
{
class INotificationService;
}

namespace Cretavale::NotificationSchedule
{

// One local notification to schedule; id -1 is an empty candidate.
struct Notification
{
    int32_t Id = -1;
    std::string Title, Body;
    engine::DateTime DeliveryTime; // local time
    std::string SmallIcon = "icon_0";
    std::string LargeIcon = "icon_1";
};

struct LocalNotificationConfig
{
    int32_t DelayInMinutesToSend = 0;
    int32_t Priority = 0; // the smaller, the more important
};
// A member left out keeps its default; a number that is not a whole int (a fraction, beyond the range) does not read.
void from_json(const nlohmann::json& json, LocalNotificationConfig& config);
void to_json(nlohmann::json& json, const LocalNotificationConfig& config);

// Remote value "LocalNotificationsConfig".
struct GeneralLocalNotificationsConfig
{
    static constexpr const char* Key = "LocalNotificationsConfig";
    int32_t CooldownInMinutesBetweenNotifs = 30;
    std::map<int32_t, LocalNotificationConfig> NotifPriorityDict;
};
void from_json(const nlohmann::json& json, GeneralLocalNotificationsConfig& config);

// The museum safe's fill time, from the safe when it is there. Without one no full-safe reminder is made.
class IMuseumSafeFillTime
{
public:
    virtual ~IMuseumSafeFillTime() = default;
    virtual double GetMinutesUntilVaultIsFull() const = 0;
};

// The game as the schedule sees it when the player leaves.
struct NotificationSnapshot
{
    struct Fossil
    {
        int rarity = 0;
        bool isNewFind = false; // a new dinosaur or a new fossil
    };
    struct Box
    {
        enum class State
        {
            Waiting,
            InAnalysis,
            Finished,
            Other
        } state = State::Other;
        engine::DateTime finishTime; // local, for a box in analysis
        int dinoId = -1;             // the dinosaur of its first fossil
        std::vector<Fossil> fossils;
    };
    engine::DateTime now; // local
    bool onboardingFinished = false;
    bool adPlaying = false;
    bool scientistFree = false;
    std::vector<Box> boxes;
    std::optional<double> minutesUntilSafeFull;
    int32_t hurryAdCounter = 0;
    engine::DateTime hurryAdRefreshDate; // local
};

// The notifications the player gets while away: back after one and five days, the full museum safe, the hurry
// advertisement back, and the most important lab notification. The list is built whenever the game goes to the
// background, spaced by the cooldown, and scheduled; everything is cancelled when the player comes back.
// Nothing is ever scheduled in the past: a time that has gone by is now.
class LocalNotificationsController final : public QuillGames::Singleton<LocalNotificationsController>
{
public:
    static constexpr const char* Channel = "Cretavale2";

    // The texts by key and the dinosaurs' names, the configuration, the service; cancels everything.
    void Init(std::shared_ptr<Notifications::INotificationService> service, GeneralLocalNotificationsConfig config);
    void UpdateCachedLocalizedTexts();

    // The whole list for a state of the game, spaced and clamped to now (throws for an id the configuration
    // lacks, as the pause step's failure).
    std::vector<Notification> BuildNotifications(const NotificationSnapshot& state) const;
    // Built from the game now and scheduled; nothing before the guided tutorial's end.
    void SetAllNotifications();
    void ClearAllNotifications();

    // The game's state (set by the start); tests put their own.
    std::function<NotificationSnapshot()> snapshot;
    std::function<std::string(const std::string& key)> localize;
    std::function<std::string(int dinoId)> dinoName;

    bool IsInitialized() const { return service_ != nullptr; }

protected:
    void OnApplicationPause(bool paused) override;
    void OnDisable() override;

private:
    Notification CreateNotification(engine::DateTime delivery, int32_t id, std::string title = {},
                                    std::string body = {}) const;
    const LocalNotificationConfig& Entry(int32_t id) const;
    // The winner of two candidates; `firstWon` tells whether it was the first.
    Notification SelectHighestPriorityNotif(const Notification& first, const Notification& second,
                                            bool* firstWon = nullptr) const;
    void CreateAllValidLabNotifications(const NotificationSnapshot& state, std::vector<Notification>& list) const;
    void AdjustNotificationsScheduling(std::vector<Notification>& list) const;

    std::shared_ptr<Notifications::INotificationService> service_;
    GeneralLocalNotificationsConfig config_;
    std::map<int32_t, std::pair<std::string, std::string>> notifIdToLocalizedTextsDict;
};

// The start's row: the controller over the game's notification service (channel "Cretavale2") and the remote value,
// reading the lab, the safe (IMuseumSafeFillTime, when registered) and the older session record when the player
// leaves.
void StartLocalNotifications();

} // namespace Cretavale::NotificationSchedule
