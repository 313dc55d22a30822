/*
 * Checks the arithmetic behind the expedition map: where cards sit, which one has the focus, how
 * the strip snaps, which card counts as newest, what a cell shows and how a card scales. The
 * functions under test take plain values and return plain values, so no canvas, scene or engine is
 * built here.
 */
#include "digsite/map/ExpeditionCanvas.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace
{

using Cretavale::Expedition::ExpeditionCanvas;
using Cretavale::Expedition::ExpeditionCard;
using Cretavale::Expedition::ExpeditionFossilState;
using Cretavale::Expedition::FossilStateOf;
using Cretavale::Inventory::FossilRarity;

TEST(ExpeditionMap, CardsSitOneCardApartAroundTheStripCentre)
{
    // Row n - 1 holds the positions for n cards. Card i sits at (i - (n - 1) / 2) * 300, the half
    // kept as a fraction: card 0 of 4 is at -1.5 * 300 = -450.
    const std::vector<std::vector<float>> expected = {
        {0},                        // one card: on the centre
        {-150, 150},                // an even count leaves the centre between the middle two
        {-300, 0, 300},
        {-450, -150, 150, 450},
    };
    for (size_t n = 1; n <= expected.size(); ++n)
        for (size_t i = 0; i < n; ++i)
        {
            SCOPED_TRACE(testing::Message() << n << " cards, card " << i);
            EXPECT_FLOAT_EQ(ExpeditionCanvas::CardLocalX(static_cast<int>(i), static_cast<int>(n), 300, 0),
                            expected[n - 1][i]);
            // A last argument of 40 shifts each card by 40 and leaves the spacing alone.
            EXPECT_FLOAT_EQ(ExpeditionCanvas::CardLocalX(static_cast<int>(i), static_cast<int>(n), 300, 40),
                            expected[n - 1][i] + 40);
        }
}

TEST(ExpeditionMap, TheNearestCardTakesTheFocusAndTheFirstWinsATie)
{
    EXPECT_EQ(ExpeditionCanvas::FocusIndex({}), -1);
    EXPECT_EQ(ExpeditionCanvas::FocusIndex({-300, 20, 280}), 1);
    EXPECT_EQ(ExpeditionCanvas::FocusIndex({-150, 150}), 0);        // exactly between two: the first
    EXPECT_EQ(ExpeditionCanvas::FocusIndex({-450, -150, 150, 450}), 1);
    // The distances from 0 are 500, 200 and 200, so the lower index wins the tie even when
    // positions run downwards.
    EXPECT_EQ(ExpeditionCanvas::FocusIndex({500, 200, -200}), 1);
}

TEST(ExpeditionMap, TheSnapMovesAtMostItsSpeedAndJumpsOnceWithinTenUnits)
{
    struct Case
    {
        float current, target, speed, expected;
    };
    // From 95 a full step of 20 would overshoot to 115, which is why the last stretch is a jump.
    const std::vector<Case> cases = {
        {0, 100, 20, 20},    // far: one step of the speed
        {0, -100, 20, -20},  // either way
        {0, 10, 20, 10},     // within 10: onto it
        {0, 10.5f, 5, 5},    // just outside 10: a step
        {95, 100, 20, 100},  // close: onto it
        {100, 100, 20, 100}, // there already
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_FLOAT_EQ(ExpeditionCanvas::StepTowards(c.current, c.target, c.speed), c.expected);
    }
}

TEST(ExpeditionMap, TheNewestCardIsTheLastUnlockableOneAndCardZeroWhenNoneIs)
{
    // The search stops at the first false, so the true at index 3, behind a locked card, does not
    // count.
    EXPECT_EQ(ExpeditionCanvas::NewestCardIndex({true, true, false, true}), 1);
    EXPECT_EQ(ExpeditionCanvas::NewestCardIndex({true, true, true}), 2);
    EXPECT_EQ(ExpeditionCanvas::NewestCardIndex({false, true, true}), 0); // no index error
    EXPECT_EQ(ExpeditionCanvas::NewestCardIndex({}), 0);
}

TEST(ExpeditionMap, ACellShowsWhatThePlayerHasOfTheDinosaur)
{
    struct Case
    {
        bool found, complete;
        FossilRarity rarity;
        ExpeditionFossilState expected;
    };
    // Rarity matters only once found and complete are both true; complete without found still
    // reads UNKNOWN.
    const std::vector<Case> cases = {
        {false, true, FossilRarity::SUPERB, ExpeditionFossilState::UNKNOWN},
        {false, false, FossilRarity::NONE, ExpeditionFossilState::UNKNOWN},
        {true, false, FossilRarity::SUPERB, ExpeditionFossilState::INCOMPLETE},
        {true, true, FossilRarity::AVERAGE, ExpeditionFossilState::COMPLETE},
        {true, true, FossilRarity::POOR, ExpeditionFossilState::COMPLETE},
        {true, true, FossilRarity::SUPERB, ExpeditionFossilState::PERFECT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.found << c.complete << static_cast<int>(c.rarity));
        EXPECT_EQ(FossilStateOf(c.found, c.complete, c.rarity), c.expected);
    }
}

TEST(ExpeditionMap, ACardGrowsInFocusAndShrinksOutOfItWithinItsRange)
{
    // The arguments are the current scale, whether the card has the focus, the step, and the lower
    // and upper bounds. At a bound the scale stays put instead of stepping past it.
    EXPECT_FLOAT_EQ(ExpeditionCard::StepScale(1.0f, true, 0.01f, 1, 1.3f), 1.01f);
    EXPECT_FLOAT_EQ(ExpeditionCard::StepScale(1.3f, true, 0.01f, 1, 1.3f), 1.3f);
    EXPECT_FLOAT_EQ(ExpeditionCard::StepScale(1.0f, false, 0.01f, 1, 1.3f), 1.0f);
    EXPECT_FLOAT_EQ(ExpeditionCard::StepScale(1.2f, false, 0.01f, 1, 1.3f), 1.19f);
}

} // namespace
