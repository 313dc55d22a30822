/*
 * Tests the notification service over two platforms: one in memory that records the calls it gets,
 * and the desktop one that keeps its schedule in a JSON file. With the first, tests compare the
 * exact order of calls and play the system's part through Deliver; with the second, they restart
 * the engine or plant a file and see what loads. The service registers its channel when built and
 * asks for an id's status before it sends. Statuses read 0 for unknown, 1 for scheduled and 2 for
 * shown.
 */
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "sdk/notifications/DesktopNotificationPlatform.h"
#include "sdk/notifications/InMemoryNotificationPlatform.h"
#include "services/notifications/AndroidNotificationService.h"
#include "services/notifications/NotificationService.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using Notifications::NotificationService;
using sdk::InMemoryNotificationPlatform;
using sdk::NotificationStatus;
using Calls = std::vector<std::string>;

const engine::DateTime Evening(2026, 3, 14, 19, 30, 0, 0, engine::DateTimeKind::Local);

void Schedule(Notifications::INotificationService& service, int id, const std::string& title,
              engine::DateTime when = Evening)
{
    service.SetLocalNotification(id, title, title + " body", when, "icon_0", "icon_1", 0);
}

struct ApiLevelCase
{
    int level;
    bool supported;
};

class NotificationApiLevelTest : public ::testing::TestWithParam<ApiLevelCase>
{
};

// On an unsupported level the service stays silent: no channel, no handler, no platform call, and
// an empty status map rather than a 0 for the id asked about.
TEST_P(NotificationApiLevelTest, OnlySupportedLevelsRegisterScheduleAndCancel)
{
    const auto [level, supported] = GetParam();
    auto platform = std::make_shared<InMemoryNotificationPlatform>(level);
    {
        // The inner scope destroys the service while the test still holds the platform, so the
        // handler count can be read after the destructor has run.
        NotificationService service("Cretavale2", "Cretavale2", "Cretavale2", platform);
        Schedule(service, 3, "Fossils waiting");
        auto statuses = service.GetNotificationsStatus({3});
        service.CancelLocalNotification(9);
        service.CancelAllScheduledNotifications();
        service.CancelAllNotifications();

        if (supported)
        {
            ASSERT_EQ(platform->Channels().size(), 1u);
            const auto& channel = platform->Channels().front();
            EXPECT_EQ(channel.id, "Cretavale2");
            EXPECT_EQ(channel.name, "Cretavale2");
            EXPECT_EQ(channel.description, "Cretavale2");
            EXPECT_EQ(static_cast<int>(channel.importance), 3);
            EXPECT_EQ(statuses, (std::map<int32_t, int32_t>{{3, 1}}));
            // "status 3" appears twice: the first is the check made before sending, the second the
            // test's own query.
            EXPECT_EQ(platform->Calls(), (Calls{"channel Cretavale2", "status 3", "send 3", "status 3", "cancel 9",
                                                "cancel scheduled", "cancel all"}));
            EXPECT_EQ(platform->ReceivedHandlerCount(), 1u);
        }
        else
        {
            EXPECT_TRUE(platform->Channels().empty());
            EXPECT_TRUE(statuses.empty());
            EXPECT_TRUE(platform->Calls().empty());
            EXPECT_EQ(platform->ReceivedHandlerCount(), 0u);
        }
    }
    // The service's received handler goes with it.
    EXPECT_EQ(platform->ReceivedHandlerCount(), 0u);
}

// The levels sit on both sides of each change: 24 is refused and 25 accepted, and 31 is refused
// between the accepted 30 and 32.
INSTANTIATE_TEST_SUITE_P(Levels, NotificationApiLevelTest,
                         ::testing::Values(ApiLevelCase{1, false}, ApiLevelCase{24, false}, ApiLevelCase{25, true},
                                           ApiLevelCase{30, true}, ApiLevelCase{31, false}, ApiLevelCase{32, true},
                                           ApiLevelCase{34, true}),
                         [](const auto& level) { return "Level" + std::to_string(level.param.level); });

// The status read first decides what scheduling does: an unknown id is sent, a pending one
// updated, and a shown one cancelled and then sent again.
TEST(NotificationServiceTest, APendingIdIsUpdatedInPlaceAndAShownOneIsSentAfresh)
{
    auto platform = std::make_shared<InMemoryNotificationPlatform>();
    NotificationService service("Cretavale2", "Cretavale2", "Cretavale2", platform);
    Schedule(service, 11, "Come back");
    Schedule(service, 11, "Come back soon", Evening.AddDays(1));
    ASSERT_EQ(platform->Notifications().size(), 1u);
    const auto& pending = platform->Notifications().at(11);
    EXPECT_EQ(pending.notification.title, "Come back soon");
    EXPECT_EQ(pending.notification.text, "Come back soon body");
    EXPECT_EQ(pending.notification.fireTime, Evening.AddDays(1));
    EXPECT_EQ(pending.notification.smallIcon, "icon_0");
    EXPECT_EQ(pending.notification.largeIcon, "icon_1");
    EXPECT_EQ(pending.notification.number, 0);
    EXPECT_TRUE(pending.notification.shouldAutoCancel);
    EXPECT_EQ(pending.channelId, "Cretavale2");

    // Shown while the game was away: scheduling the id again replaces the shown one.
    platform->Deliver(11, false);
    EXPECT_EQ(service.GetNotificationsStatus({11}), (std::map<int32_t, int32_t>{{11, 2}}));
    Schedule(service, 11, "Day five", Evening.AddDays(5));
    EXPECT_EQ(platform->Calls(), (Calls{"channel Cretavale2", "status 11", "send 11", "status 11", "update 11",
                                        "status 11", "status 11", "cancel 11", "send 11"}));
    // Looked up again instead of through pending, since the cancel may have removed the entry that
    // reference points to.
    EXPECT_EQ(platform->Notifications().at(11).status, NotificationStatus::Scheduled);
    EXPECT_EQ(platform->Notifications().at(11).notification.title, "Day five");
}

// Deliver's second argument says whether the game is running. With true, id 7 is gone at once;
// with false, id 12 stays with status 2.
TEST(NotificationServiceTest, ANotificationArrivingWhileTheGameRunsLeavesTheTrayAtOnce)
{
    auto platform = std::make_shared<InMemoryNotificationPlatform>();
    NotificationService service("Cretavale2", "Cretavale2", "Cretavale2", platform);
    Schedule(service, 7, "The safe is full");
    Schedule(service, 12, "Day five");
    platform->Deliver(7, true);
    EXPECT_EQ(platform->Notifications().count(7), 0u);
    // One that came while the game was closed stays until scheduled again or cancelled.
    platform->Deliver(12, false);
    // A notification that has left the tray reads the same as one never scheduled: 7 and 99 both
    // give 0.
    EXPECT_EQ(service.GetNotificationsStatus({7, 12, 99}), (std::map<int32_t, int32_t>{{7, 0}, {12, 2}, {99, 0}}));
    // Cancelling the scheduled ones keeps the shown one.
    Schedule(service, 1, "All analysed");
    service.CancelAllScheduledNotifications();
    EXPECT_EQ(platform->Notifications().size(), 1u);
    EXPECT_EQ(platform->Notifications().count(12), 1u);
}

class DesktopNotificationTest : public testing_support::EngineTest
{
};

TEST_F(DesktopNotificationTest, TheScheduleIsKeptInTheDataFolderAcrossARestartAndLogged)
{
    engine::ScopedLogCapture log;
    {
        // Without a platform argument the service uses the desktop one, which writes into the data
        // folder. The scope ends the service before the file is read, so the file alone carries
        // the schedule over the restart.
        NotificationService service("Cretavale2", "Cretavale2", "the game's channel");
        Schedule(service, 11, "Come back");
        Schedule(service, 12, "Day five", Evening.AddDays(5));
        Schedule(service, 13, "Cancelled");
        service.CancelLocalNotification(13);
    }
    EXPECT_TRUE(log.Contains("Scheduled notification 11 for 2026-03-14T19:30:00 on channel \"Cretavale2\": Come back"));
    EXPECT_TRUE(log.Contains("Cancelled notification 13"));
    auto file = engine::FileSystem::ReadFile(DataDir() / sdk::DesktopNotificationPlatform::FileName);
    ASSERT_TRUE(file);
    // With exceptions off, parsing broken text returns a discarded value, so a half-written file
    // fails this check instead of throwing.
    EXPECT_FALSE(nlohmann::json::parse(*file, nullptr, false).is_discarded());
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "notifications.json.tmp"));

    RestartEngine();
    auto platform = std::make_shared<sdk::DesktopNotificationPlatform>(DataDir());
    ASSERT_EQ(platform->Schedule().size(), 2u);
    const auto& kept = platform->Schedule().at(12);
    EXPECT_EQ(kept.channelId, "Cretavale2");
    EXPECT_EQ(kept.notification.title, "Day five");
    EXPECT_EQ(kept.notification.text, "Day five body");
    EXPECT_EQ(kept.notification.fireTime, Evening.AddDays(5));
    EXPECT_EQ(kept.notification.largeIcon, "icon_1");
    ASSERT_EQ(platform->Channels().size(), 1u);
    EXPECT_EQ(platform->Channels().front().description, "the game's channel");
    // Built only after the checks above: its constructor registers the channel, which would hide
    // whether the file had kept it.
    NotificationService service("Cretavale2", "Cretavale2", "the game's channel", platform);
    EXPECT_EQ(service.GetNotificationsStatus({11, 12, 13}), (std::map<int32_t, int32_t>{{11, 1}, {12, 1}, {13, 0}}));
    service.CancelAllNotifications();
    // Read through a new platform, so the cancel must have reached the file and not just the
    // memory of the platform in use.
    EXPECT_TRUE(sdk::DesktopNotificationPlatform(DataDir()).Schedule().empty());
}

// The entry has an id but no channel, title, text or time. That one entry is enough to reject the
// whole file, which ends up under the .bak name.
TEST_F(DesktopNotificationTest, ADamagedScheduleIsKeptAsideAndStartsEmpty)
{
    engine::FileSystem::WriteFileAtomic(DataDir() / sdk::DesktopNotificationPlatform::FileName,
                                        R"({"channels": [], "scheduled": [{"id": 1}]})");
    // The capture has to start before the platform is built, because the constructor is what reads
    // the file.
    engine::ScopedLogCapture log;
    sdk::DesktopNotificationPlatform platform(DataDir());
    EXPECT_TRUE(platform.Schedule().empty());
    EXPECT_TRUE(log.Contains("does not read", engine::LogLevel::Error));
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "notifications.json.bak"));
}

TEST_F(DesktopNotificationTest, ANumberThatIsNoWholeIntDamagesTheScheduleInsteadOfBeingCast)
{
    // Read with a cast before, each of these was undefined behaviour; now the file is kept aside unchanged.
    const std::string entry = R"("channel": "c", "title": "t", "text": "x", "fireTicks": 0)";
    // The shared tail supplies what an entry needs besides its id, so the one bad value is the
    // sole reason for refusal. 4294967296 is 2 to the 32nd, beyond any 32-bit int, and
    // 18446744073709551615 is 2 to the 64th less 1, above the signed 64-bit range. The string "2"
    // is refused too, as text is not converted to a number.
    for (const std::string& text : {
             R"({"channels": [], "scheduled": [{"id": 1e30, )" + entry + "}]}",
             R"({"channels": [], "scheduled": [{"id": 1.5, )" + entry + "}]}",
             R"({"channels": [], "scheduled": [{"id": 4294967296, )" + entry + "}]}",
             R"({"channels": [], "scheduled": [{"id": 1, "style": -1e300, )" + entry + "}]}",
             R"({"channels": [], "scheduled": [{"id": 1, "number": "2", )" + entry + "}]}",
             std::string(R"({"channels": [{"id": "c", "importance": 3e10}], "scheduled": []})"),
             // A fire time beyond 64 bits, as a fraction or a whole number, or before the first day.
             std::string(R"({"channels": [], "scheduled": [{"id": 1, "channel": "c", "title": "t", "text": "x", )"
                         R"("fireTicks": 6.4e33}]})"),
             std::string(R"({"channels": [], "scheduled": [{"id": 1, "channel": "c", "title": "t", "text": "x", )"
                         R"("fireTicks": 18446744073709551615}]})"),
             std::string(R"({"channels": [], "scheduled": [{"id": 1, "channel": "c", "title": "t", "text": "x", )"
                         R"("fireTicks": -1e300}]})"),
         })
    {
        SCOPED_TRACE(text);
        // Each case starts from an empty folder, so the .bak read below can only come from this
        // case.
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directories(DataDir());
        engine::FileSystem::WriteFileAtomic(DataDir() / sdk::DesktopNotificationPlatform::FileName, text);
        sdk::DesktopNotificationPlatform platform(DataDir());
        EXPECT_TRUE(platform.Schedule().empty());
        EXPECT_TRUE(platform.Channels().empty());
        EXPECT_EQ(engine::FileSystem::ReadFile(DataDir() / "notifications.json.bak"), text);
    }
    // The counterpart that must load: -7 and 4 are whole and in range, so a negative id is valid,
    // and style and number may be left out.
    engine::FileSystem::WriteFileAtomic(DataDir() / sdk::DesktopNotificationPlatform::FileName,
                                        R"({"channels": [{"id": "c", "importance": 4}], "scheduled": [{"id": -7, )" +
                                            entry + "}]}");
    sdk::DesktopNotificationPlatform platform(DataDir());
    EXPECT_EQ(platform.Schedule().count(-7), 1u);
    ASSERT_EQ(platform.Channels().size(), 1u);
    EXPECT_EQ(static_cast<int>(platform.Channels().front().importance), 4);
}

} // namespace
