/*
 * Checks which local notifications the controller builds from a snapshot of the game, and when
 * each is due. Most tests fill a snapshot around a fixed Now, pass it to BuildNotifications and
 * look at the ids, minutes or texts that come back. The last two go through SetAllNotifications,
 * which takes its snapshot from a callback and schedules through the service into the desktop
 * platform's file, so they read that file back. The fixture runs Init with a service and a config
 * before either path.
 */
#include "engine/core/GameObject.h"
#include "notification-schedule/LocalNotificationsController.h"
#include "sdk/notifications/DesktopNotificationPlatform.h"
#include "services/notifications/NotificationService.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace
{

using Cretavale::NotificationSchedule::GeneralLocalNotificationsConfig;
using Cretavale::NotificationSchedule::LocalNotificationsController;
using Cretavale::NotificationSchedule::Notification;
using Cretavale::NotificationSchedule::NotificationSnapshot;
using Box = NotificationSnapshot::Box;
using State = Box::State;

const engine::DateTime Now(2026, 3, 14, 19, 30, 0);

// Gives each id from 1 to 12 an entry, since a missing one can stop the whole schedule. The
// array's leading 0 is unused and makes an id its own index: id 4 gets 5 and id 5 gets 4, so 5
// wins between them. The braces set the delay first, then the priority.
GeneralLocalNotificationsConfig Config()
{
    GeneralLocalNotificationsConfig config;
    config.CooldownInMinutesBetweenNotifs = 30;
    // Priority by id: the smaller wins. The idle notifications read their delay one entry up.
    const int priorities[] = {0, 1, 2, 3, 5, 4, 1, 2, 6, 7, 8, 9, 10};
    for (int id = 1; id <= 12; ++id)
        config.NotifPriorityDict[id] = {0, priorities[id]};
    config.NotifPriorityDict[10].DelayInMinutesToSend = 240;
    config.NotifPriorityDict[11].DelayInMinutesToSend = 360;
    return config;
}

// A negative finishInMinutes puts the finish before Now, as for a box that ended while the player
// was away. The box holds a single find.
Box MakeBox(State state, double finishInMinutes = 0, int dino = 1, int rarity = 0, bool isNew = false)
{
    Box box;
    box.state = state;
    box.finishTime = Now.AddMinutes(finishInMinutes);
    box.dinoId = dino;
    box.fossils = {{rarity, isNew}};
    return box;
}

// Minutes from now of each notification, by id.
std::map<int, double> Schedule(const std::vector<Notification>& list)
{
    std::map<int, double> minutes;
    for (const Notification& notification : list)
        minutes[notification.Id] = (notification.DeliveryTime - Now).TotalMinutes();
    return minutes;
}

class NotificationScheduleTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        controller = LocalNotificationsController::Instance();
        // Lookups return their own key, so a test can expect a key as the body. Texts are cached,
        // so swapping localize later also needs UpdateCachedLocalizedTexts.
        controller->localize = [](const std::string& key) { return key; };
        controller->dinoName = [](int id) { return id == 2 ? std::string("Stegosaurus") : std::string("Allosaurus"); };
        service = std::make_shared<Notifications::NotificationService>("Cretavale2", "Cretavale2", "Cretavale2");
        controller->Init(service, Config());
    }
    // The base that tests alter: onboarding done, no boxes, and a safe that fills in 95 minutes,
    // which gives notification 7 unless a case resets it.
    NotificationSnapshot State_() const
    {
        NotificationSnapshot state;
        state.now = Now;
        state.onboardingFinished = true;
        state.minutesUntilSafeFull = 95;
        return state;
    }

    LocalNotificationsController* controller = nullptr;
    std::shared_ptr<Notifications::NotificationService> service;
};

// Whole maps are compared, so a case fails on an unexpected id as well as on a missing or mistimed
// one.
TEST_F(NotificationScheduleTest, TheTimesForATableOfStates)
{
    struct Case
    {
        const char* what;
        std::function<void(NotificationSnapshot&)> set;
        std::map<int, double> expected;
    };
    const double day = 24 * 60;
    const std::vector<Case> cases = {
        {"onboarding not finished: nothing", [](NotificationSnapshot& s) { s.onboardingFinished = false; }, {}},
        {"an ad playing: the full safe and the two returns, unspaced",
         [](NotificationSnapshot& s) { s.adPlaying = true; },
         {{7, 95}, {11, day}, {12, 5 * day}}},
        {"empty lab with a free scientist: 5 beats 4, 10 after its delay",
         [](NotificationSnapshot& s) { s.scientistFree = true; },
         {{5, 0}, {7, 95}, {10, 360}, {11, day}, {12, 5 * day}}},
        {"a full safe is due now, and the now of an instant one is pushed 30 minutes on",
         [](NotificationSnapshot& s)
         {
             // Twenty minutes overdue is clamped to 0, so ids 7 and 5 both want minute 0. Id 7 has
             // priority 2 against 4 and keeps it; 5 moves by the cooldown to 30.
             s.minutesUntilSafeFull = -20;
             s.scientistFree = true;
         },
         {{7, 0}, {5, 30}, {10, 360}, {11, day}, {12, 5 * day}}},
        {"the safe full now and a box done in 5 minutes: the less important moves 30 minutes after the other",
         [](NotificationSnapshot& s)
         {
             // Id 6 has priority 1 and keeps minute 5. Id 7, with priority 2, wants minute 0,
             // which is too close, so it lands at 5 + 30 = 35, behind the more important one.
             s.minutesUntilSafeFull = 0;
             s.boxes = {MakeBox(State::InAnalysis, 5)};
         },
         {{6, 5}, {7, 35}, {11, day}, {12, 5 * day}}},
        {"a box that finished while away is due now, never in the past",
         [](NotificationSnapshot& s)
         {
             s.minutesUntilSafeFull.reset();
             s.boxes = {MakeBox(State::InAnalysis, -90)};
         },
         {{6, 0}, {11, day}, {12, 5 * day}}},
        {"boxes waiting with a free scientist: 3 now, 9 after entry 10's delay",
         [](NotificationSnapshot& s)
         {
             s.minutesUntilSafeFull.reset();
             s.scientistFree = true;
             s.boxes = {MakeBox(State::Waiting), MakeBox(State::Waiting)};
         },
         {{3, 0}, {9, 240}, {11, day}, {12, 5 * day}}},
        {"the hurry ad comes back at its refresh date",
         [](NotificationSnapshot& s)
         {
             s.minutesUntilSafeFull.reset();
             s.hurryAdCounter = 2;
             s.hurryAdRefreshDate = Now.AddMinutes(600);
             s.boxes = {MakeBox(State::Finished)};
         },
         {{1, 0}, {8, 600}, {11, day}, {12, 5 * day}}},
    };
    for (const Case& c : cases)
    {
        NotificationSnapshot state = State_();
        c.set(state);
        EXPECT_EQ(Schedule(controller->BuildNotifications(state)), c.expected) << c.what;
        for (const Notification& n : controller->BuildNotifications(state))
            EXPECT_GE(n.DeliveryTime, Now) << c.what << ": notification " << n.Id << " in the past";
    }
}

// Both boxes hold a new find, so rarity decides: 2 beats 0, and dino 2 is the Stegosaurus. In the
// text, {1} takes that name while {0} comes out empty here.
TEST_F(NotificationScheduleTest, EveryBoxFinishedNamesTheDinosaurOfTheBoxWithTheRarestNewFind)
{
    NotificationSnapshot state = State_();
    state.minutesUntilSafeFull.reset();
    state.boxes = {MakeBox(State::Finished, 0, 1, 0, true), MakeBox(State::Finished, 0, 2, 2, true)};
    const auto list = controller->BuildNotifications(state);
    auto all = std::find_if(list.begin(), list.end(), [](const Notification& n) { return n.Id == 1; });
    ASSERT_NE(all, list.end()) << "candidate 1 beats candidate 2";
    EXPECT_EQ(all->Body, "LocalNotificationAllFossilsAnalyzed(Instant)BodyLocaleKey")
        << "the key's text has no placeholders";
    controller->localize = [](const std::string& key)
    { return key.find("AllFossilsAnalyzed(Instant)Body") != std::string::npos ? "{0}Your {1} is ready" : key; };
    // Without this refresh the builder would keep using the texts cached from the earlier
    // localize.
    controller->UpdateCachedLocalizedTexts();
    const auto named = controller->BuildNotifications(state);
    all = std::find_if(named.begin(), named.end(), [](const Notification& n) { return n.Id == 1; });
    ASSERT_NE(all, named.end());
    EXPECT_EQ(all->Body, "Your Stegosaurus is ready");
}

// A field may be absent: the empty object for id 9 reads with a delay of 0. A bad value is
// different, as a single one makes the whole conversion throw. 4294967296 is 2 to the 32nd, which
// a narrowing cast could turn into a plausible 0.
TEST(NotificationSettingsTest, RemoteSettingsReadOnlyWholeIntsAndRefuseTheRest)
{
    auto read = nlohmann::json::parse(
                    R"({"CooldownInMinutesBetweenNotifs": 45, "NotifPriorityDict": {"3": {"Priority": 2}, "9": {}}})")
                    .get<GeneralLocalNotificationsConfig>();
    EXPECT_EQ(read.CooldownInMinutesBetweenNotifs, 45);
    EXPECT_EQ(read.NotifPriorityDict.at(3).Priority, 2);
    EXPECT_EQ(read.NotifPriorityDict.at(9).DelayInMinutesToSend, 0);
    // Cast to an int before, a fraction or a number beyond the range was undefined behaviour; such a value now
    // does not read, and the remote configuration falls back to its default.
    for (const char* text : {R"({"CooldownInMinutesBetweenNotifs": 1e30})", R"({"CooldownInMinutesBetweenNotifs": 2.5})",
                             R"({"NotifPriorityDict": {"1": {"Priority": -3e9}}})",
                             R"({"NotifPriorityDict": {"1": {"DelayInMinutesToSend": 4294967296}}})",
                             R"({"NotifPriorityDict": {"1": []}})", R"([30])"})
        EXPECT_ANY_THROW(nlohmann::json::parse(text).get<GeneralLocalNotificationsConfig>()) << text;
}

// One missing entry stops the whole set: ids whose own settings are complete, such as 7 for the
// safe, are not scheduled either.
TEST_F(NotificationScheduleTest, AConfigurationWithoutAnIdSchedulesNothingThatPause)
{
    GeneralLocalNotificationsConfig config = Config();
    config.NotifPriorityDict.erase(11);
    controller->Init(service, config);
    NotificationSnapshot state = State_();
    controller->snapshot = [state] { return state; }; // empty lab: notification 10 needs entry 11
    controller->SetAllNotifications();
    // A newly built platform loads its schedule from the data folder, so this checks what is on
    // disk, not what the service holds in memory.
    EXPECT_TRUE(sdk::DesktopNotificationPlatform(DataDir()).Schedule().empty());
}

TEST_F(NotificationScheduleTest, LeavingSchedulesIntoTheDesktopFileAndComingBackCancelsEveryOne)
{
    NotificationSnapshot state = State_();
    state.scientistFree = true;
    controller->snapshot = [state] { return state; };
    controller->SetAllNotifications();
    // The five are 5, 7, 10, 11 and 12, as in the table's case of an empty lab with a free
    // scientist.
    EXPECT_EQ(sdk::DesktopNotificationPlatform(DataDir()).Schedule().size(), 5u);
    controller->ClearAllNotifications(); // the player is back
    EXPECT_TRUE(sdk::DesktopNotificationPlatform(DataDir()).Schedule().empty()) << "a cancelled one never fires";
}

} // namespace
