/*
 * Checks a key-value store that keeps its values as JSON text in the game database. Start makes a
 * provider on the test folder's file and creates the store from it; Restart waits for the queued
 * writes and lets the provider go, so a second Start shows what reached the file. Reads through a
 * running store see a SetValue or DeleteValue at once, while the file follows through the
 * database's queue, which is why the flush has to come before the reopening.
 */
#include "DatabaseTestSupport.h"
#include "database/DatabaseProvider.h"
#include "engine/log/Log.h"
#include "engine/time/DateTime.h"
#include "framework/GameServices.h"
#include "persistent-data/PersistentData.h"
#include "support/ScopedTimeZone.h"

#include <cmath>
#include <limits>

using namespace DatabaseTests;
using namespace QuillGames::Database;
using QuillGames::Persistence::IPersistentData;
using QuillGames::Persistence::PersistentData;

namespace
{
// Angry is 4 and not 1, so the test can tell the stored number from the position in the list.
enum class Mood
{
    Calm = 0,
    Angry = 4,
};

// A record that nlohmann json turns into an object by member name. Its defaulted == lets a test
// compare the whole record at once.
struct Reward
{
    std::string Currency;
    int32_t Amount = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Reward, Currency, Amount)
    bool operator==(const Reward&) const = default;
};

class PersistentDataTest : public DatabaseTest
{
protected:
    std::shared_ptr<PersistentData> Start()
    {
        provider_ = std::make_shared<DatabaseProvider>("GamePersistence", PathOf("GamePersistence.db"),
                                                       DataMigrationOptions::Ignore, false, DataMigrationSettings{});
        return Await(PersistentData::Create(provider_));
    }
    void Restart()
    {
        // The flush waits for a query queued behind the writes, so they are in the file before the
        // provider goes. Without it the next Start could read an older state.
        Flush(*provider_->CachedDatabase());
        provider_.reset();
    }
    std::shared_ptr<DatabaseProvider> provider_;
};

} // namespace

TEST_F(PersistentDataTest, EveryValueTypeRoundTripsExactlyAcrossARestartWithTheExpectedText)
{
    ScopedTimeZone zone("XYZ-2"); // local time is UTC+2
    auto store = Start();
    engine::DateTime when(2023, 11, 14, 22, 13, 20, 123, engine::DateTimeKind::Utc);
    engine::DateTime local(2023, 11, 14, 22, 13, 20, 0, engine::DateTimeKind::Local);
    // A tick is 100 nanoseconds, so 5,000,000 ticks are half a second, stored as ".5".
    engine::DateTime unspecified = engine::DateTime(2023, 11, 14, 22, 13, 20).AddTicks(5'000'000);
    store->SetValue("bool", true);
    store->SetValue("int", int32_t{-42});
    // This is 2^53 + 1, which a double cannot hold; passing through one would give
    // 9007199254740992.
    store->SetValue("long", int64_t{9007199254740993});
    store->SetValue("float", 0.1f);
    store->SetValue("whole-float", 3.0f);
    store->SetValue("double", 1.0 / 3.0);
    store->SetValue("time", when);
    store->SetValue("local-time", local);
    store->SetValue("unspecified-time", unspecified);
    store->SetValue("enum", Mood::Angry);
    store->SetValue("text", std::string("Tyrannosaurus \"rex\"\n\u00e9"));
    store->SetValue("record", Reward{"SOFT", 250});
    store->SetValue("flags", std::vector<bool>{true, false, true});
    store->SetValue("nan", std::numeric_limits<float>::quiet_NaN());
    Restart();

    auto again = Start();
    // The stored text itself is compared, because files already written depend on this form. The
    // record's keys come out in alphabetical order, Amount before Currency, although the struct
    // declares them the other way round.
    const std::pair<const char*, const char*> texts[] = {
        {"bool", "true"},
        {"int", "-42"},
        {"long", "9007199254740993"},
        {"float", "0.1"},
        {"whole-float", "3.0"},
        {"time", "\"2023-11-14T22:13:20.123Z\""},
        {"local-time", "\"2023-11-14T22:13:20+02:00\""},
        {"unspecified-time", "\"2023-11-14T22:13:20.5\""},
        {"enum", "4"},
        {"text", "\"Tyrannosaurus \\\"rex\\\"\\n\u00e9\""},
        {"record", "{\"Amount\":250,\"Currency\":\"SOFT\"}"},
        {"flags", "[true,false,true]"},
        {"nan", "\"NaN\""},
    };
    for (auto& [key, text] : texts)
    {
        // ASSERT ends the test on null, so the next line does not dereference it.
        ASSERT_NE(again->FindText(key), nullptr) << key;
        EXPECT_EQ(*again->FindText(key), text) << key;
    }
    EXPECT_EQ(again->GetValue("bool", false), true);
    EXPECT_EQ(again->GetValue("int", int32_t{0}), -42);
    EXPECT_EQ(again->GetValue("long", int64_t{0}), 9007199254740993);
    EXPECT_EQ(again->GetValue("float", 0.0f), 0.1f);
    EXPECT_EQ(again->GetValue("whole-float", 0.0f), 3.0f);
    EXPECT_EQ(again->GetValue("double", 0.0), 1.0 / 3.0);
    // Each kind reads back as the same kind and instant.
    const std::pair<const char*, engine::DateTime> times[] = {
        {"time", when}, {"local-time", local}, {"unspecified-time", unspecified}};
    for (const auto& [key, value] : times)
    {
        engine::DateTime read = again->GetValue(key, engine::DateTime());
        // Ticks and kind are compared separately, since a value with the right clock time but the
        // wrong kind would mean another instant.
        EXPECT_EQ(read.Ticks(), value.Ticks()) << key;
        EXPECT_EQ(read.Kind(), value.Kind()) << key;
    }
    EXPECT_EQ(again->GetValue("enum", Mood::Calm), Mood::Angry);
    EXPECT_EQ(again->GetValue("enum", int32_t{0}), 4) << "an enumeration reads as its number";
    EXPECT_EQ(again->GetValue("text", std::string()), "Tyrannosaurus \"rex\"\n\u00e9");
    EXPECT_EQ(again->GetValue("record", Reward{}), (Reward{"SOFT", 250}));
    EXPECT_EQ(again->GetValue("flags", std::vector<bool>{}), (std::vector<bool>{true, false, true}));
    // NaN is unequal even to itself, so EXPECT_EQ could not be used.
    EXPECT_TRUE(std::isnan(again->GetValue("nan", 0.0f)));
}

TEST_F(PersistentDataTest, MissingAndUnreadableValuesFallBackToTheDefault)
{
    auto store = Start();
    engine::ScopedLogCapture log;
    // Starts at 7 to show that a failed TryGetValue resets the variable to 0 and does not leave it
    // alone.
    int32_t value = 7;
    EXPECT_FALSE(store->TryGetValue("missing", value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(store->GetValue("missing", 5), 5);
    EXPECT_TRUE(log.Entries().empty()) << "a missing key logs nothing";

    store->SetValue("name", std::string("abc"));
    // 2^40 is far above the largest int32_t, 2147483647, and 1.5 below is not whole. Both must
    // give the default -1 and not a cut-off number such as 0 or 1.
    store->SetValue("big", int64_t{1} << 40);
    store->SetValue("half", 1.5);
    const char* asInt[] = {"name", "big", "half"};
    for (const char* key : asInt)
        EXPECT_EQ(store->GetValue(key, int32_t{-1}), -1) << key;
    // One error for each of the three keys.
    EXPECT_EQ(log.Count("Your serialized data cannot be read as int, your data is: \n", engine::LogLevel::Error), 3u);
    EXPECT_TRUE(store->HasValue("name")) << "the stored text stays";
    EXPECT_EQ(store->GetValue("name", std::string()), "abc");
}

TEST_F(PersistentDataTest, WritesAndDeletesShowAtOnceAndReachTheFileInCallOrder)
{
    auto store = Start();
    store->SetValue("seen", true);
    EXPECT_TRUE(store->GetValue("seen", false)) << "visible in the same frame";
    store->SetValue("seen", false);
    // The file has to see true, false and then the delete in this order; if a write landed last,
    // the key would be back after the restart.
    store->DeleteValue("seen");
    EXPECT_FALSE(store->HasValue("seen"));
    // Deleting a key that was never set is no error and does not hold up the write after it.
    store->DeleteValue("never-there");
    store->SetValue("kept", 1);
    Restart();
    auto again = Start();
    EXPECT_FALSE(again->HasValue("seen"));
    EXPECT_EQ(again->GetValue("kept", 0), 1);
}

TEST_F(PersistentDataTest, RegistersUnderBothTypes)
{
    ServiceLocator::ServiceContainer services;
    auto store = Start();
    PersistentData::Register(store);
    EXPECT_EQ(ServiceLocator::GameServices::GetService<PersistentData>(), store);
    // The pointers have different types, so the raw addresses are compared to show that both
    // lookups give one and the same object.
    EXPECT_EQ(ServiceLocator::GameServices::GetService<IPersistentData>().get(), store.get());
}
