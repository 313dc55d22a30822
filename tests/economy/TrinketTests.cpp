/*
 * Checks the trinket service on top of a real credits service: which credit makes a trinket count
 * as owned, what a grant adds and reports, and how button icons are loaded and released. Ownership
 * is read from credit balances, so the tests steer it by setting credits. Icons arrive on a later
 * frame and are counted by Addressables, and the icon test compares those counts to see who still
 * holds a sprite.
 */
#include "EconomyTestSupport.h"
#include "economy/game-credits/CreditsService.h"
#include "economy/trinkets/TrinketService.h"
#include "economy/trinkets/TrinketsStart.h"
#include "engine/log/Log.h"

using namespace economytest;
using namespace Cretavale::Trinkets;

namespace
{
// Registers the credits service before StartTrinkets runs, then takes the trinket service from the
// registry instead of building it, so the start-up path is exercised too.
class TrinketTest : public EconomyTest
{
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        credits = Await(Cretavale::CreditsService::Create(provider, analytics));
        ServiceLocator::GameServices::RegisterService<Cretavale::CreditsService>(credits);
        Await(Cretavale::StartTrinkets());
        trinkets = ServiceLocator::GameServices::GetService<TrinketService>();
    }
    void TearDown() override
    {
        trinkets.reset();
        credits.reset();
        EconomyTest::TearDown();
    }
    // Sets the balance rather than adding to it, so holding 0 clears what an earlier case left.
    void Hold(const char* id, double value) { credits->GetQlCredits()->SetCredits(id, value, "Debug"); }

    std::shared_ptr<Cretavale::CreditsService> credits;
    std::shared_ptr<TrinketService> trinkets;
};

// The order has to match the owned columns in the ownership test, which are looked up by the same
// index.
constexpr TrinketType AllTypes[] = {TrinketType::CURRENCY, TrinketType::ENERGY, TrinketType::TIME, TrinketType::ALL,
                                    TrinketType::NONE};
} // namespace

TEST_F(TrinketTest, OwnershipFollowsTheTypesCreditOrNoAdsAll)
{
    ASSERT_TRUE(trinkets);
    // A trinket counts as owned from one whole credit: 0.5 is too little, 1 and 2 are enough.
    // NO_ADS_ALL covers every type, even NONE, which has no credit of its own.
    const struct
    {
        const char* held;
        double amount;
        std::vector<bool> owned; // CURRENCY, ENERGY, TIME, ALL, NONE
    } cases[] = {
        {nullptr, 0, {false, false, false, false, false}},
        {"NO_ADS_TIME", 1, {false, false, true, false, false}},
        {"NO_ADS_CURRENCY", 0.5, {false, false, false, false, false}},
        {"NO_ADS_ENERGY", 2, {false, true, false, false, false}},
        {"NO_ADS_ALL", 1, {true, true, true, true, true}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.held ? c.held : "nothing");
        // The cases share one ledger, so all four credits are cleared before the next one is set.
        for (const char* id : {"NO_ADS_TIME", "NO_ADS_CURRENCY", "NO_ADS_ENERGY", "NO_ADS_ALL"})
            Hold(id, 0);
        if (c.held)
            Hold(c.held, c.amount);
        for (size_t i = 0; i < std::size(AllTypes); ++i)
            EXPECT_EQ(trinkets->GetHasPurchasedTrinket(AllTypes[i]), c.owned[i]) << ToString(AllTypes[i]);
    }
}

TEST_F(TrinketTest, GrantingAddsOneUnderTheCallersPlacement)
{
    trinkets->PurchaseTrinket(TrinketType::ENERGY, "Bundle");
    trinkets->PurchaseTrinket(TrinketType::ENERGY, "Bundle");
    EXPECT_EQ(credits->GetCreditAmount("NO_ADS_ENERGY"), 2);
    EXPECT_TRUE(trinkets->GetHasPurchasedTrinket(TrinketType::ENERGY));
    EXPECT_EQ(analytics->events.back().Text("transaction_source"), "Bundle");

    EXPECT_EQ(TrinketService::TrinketTypeToCreditName(TrinketType::ALL), "NO_ADS_ALL");
    engine::ScopedLogCapture log;
    // NONE maps to no credit and logs an error, and a purchase of it must send no event.
    EXPECT_EQ(TrinketService::TrinketTypeToCreditName(TrinketType::NONE), "");
    EXPECT_TRUE(log.Contains("Trinket type not found! NONE", engine::LogLevel::Error));
    size_t events = analytics->events.size();
    trinkets->PurchaseTrinket(TrinketType::NONE, "Bundle");
    EXPECT_EQ(analytics->events.size(), events) << "NONE grants nothing";
}

TEST_F(TrinketTest, EachButtonKeepsItsOwnIcon)
{
    TrinketIcon first, second;
    std::vector<std::string> arrived;
    trinkets->LoadTrinketIcon(TrinketType::ALL, first,
                              [&](auto sprite) { arrived.push_back("first:" + sprite->name); });
    trinkets->LoadTrinketIcon(TrinketType::NONE, second,
                              [&](auto sprite) { arrived.push_back("second:" + sprite->name); });
    EXPECT_TRUE(arrived.empty()) << "loads arrive a frame later";
    Frames(2, 1.0 / 60);
    EXPECT_EQ(arrived, (std::vector<std::string>{"first:allTrinketsIcon", "second:videoAdIcon"}));
    ASSERT_TRUE(first.Handle().Result());
    EXPECT_EQ(first.Handle().Result()->file, "Sprites/Trinkets/allTrinketsIcon.bmp");

    // A second button's load leaves the first button's icon alone.
    TrinketIcon third;
    // A null callback is accepted; the sprite is still loaded and held by the icon.
    trinkets->LoadTrinketIcon(TrinketType::ALL, third, nullptr);
    Frames(2, 1.0 / 60);
    // One count for the first button and one for the third.
    EXPECT_EQ(engine::Addressables::ReferenceCount("allTrinketsIcon"), 2);
    EXPECT_TRUE(first.IsValid());

    // Loading again into one button gives its old icon back; a type without an icon only logs.
    engine::ScopedLogCapture log;
    // The old sprite is released even though CURRENCY has no icon to replace it. The count drops
    // from 2 to 1, the third button's, and the callback is not called.
    trinkets->LoadTrinketIcon(TrinketType::CURRENCY, first, [&](auto) { arrived.push_back("never"); });
    Frames(2, 1.0 / 60);
    EXPECT_TRUE(
        log.Contains("Trinket of type CURRENCY not found when trying to load the icon!", engine::LogLevel::Error));
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(engine::Addressables::ReferenceCount("allTrinketsIcon"), 1);
    EXPECT_EQ(arrived.size(), 2u);

    // A button gone before its icon arrives hears nothing and holds nothing.
    {
        // The icon is destroyed while its load is pending, so the callback must not run.
        TrinketIcon gone;
        trinkets->LoadTrinketIcon(TrinketType::NONE, gone, [&](auto) { arrived.push_back("late"); });
    }
    Frames(2, 1.0 / 60);
    EXPECT_EQ(arrived.size(), 2u);
    // The remaining count belongs to the second button.
    EXPECT_EQ(engine::Addressables::ReferenceCount("videoAdIcon"), 1);

    // An icon ready at once is delivered within the call.
    engine::Addressables::DelayKey("videoAdIcon", -1);
    TrinketIcon ready;
    trinkets->LoadTrinketIcon(TrinketType::NONE, ready, [&](auto) { arrived.push_back("now"); });
    EXPECT_EQ(arrived.back(), "now");
    // The delay is static state and would otherwise affect later loads of this key.
    engine::Addressables::ClearFaults();
    TrinketService::ReleaseTrinketIcon(ready);
    EXPECT_FALSE(ready.IsValid());
}
