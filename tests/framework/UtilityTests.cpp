/*
 * Checks the chance roll, the seeded random source and the BetterList container. Chance rolls draw
 * from the shared random source, which ScopedRandom swaps for a scripted one, while the seeded
 * generators and lists are plain local objects.
 */
#include "engine/core/Random.h"
#include "framework/utility/BetterList.h"
#include "framework/utility/MathQuill.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>

using Cretavale::Utility::BetterList;
using Cretavale::Utility::MathQuill;

namespace
{
// The destructor clears the shared source rather than putting back an earlier one, so two of these
// must not be nested.
struct ScopedRandom
{
    explicit ScopedRandom(std::shared_ptr<engine::IRandom> source) { engine::Random::SetShared(std::move(source)); }
    ~ScopedRandom() { engine::Random::SetShared(nullptr); }
};
} // namespace

TEST(MathQuill, RollChanceAgainstTheDraw)
{
    struct Case
    {
        float probability;
        float draw;
        bool success;
    };
    // A roll succeeds when the draw is at most the probability: 0.3 against 0.3 wins, 0.31 loses.
    // A draw of 0 therefore wins even at probability 0, and only a negative probability loses to
    // it.
    for (auto c : {Case{1.0f, 1.0f, true}, Case{1.5f, 1.0f, true}, Case{-0.1f, 0.0f, false}, Case{0.0f, 0.0f, true},
                   Case{0.0f, 0.01f, false}, Case{0.3f, 0.3f, true}, Case{0.3f, 0.31f, false}})
    {
        auto draws = std::make_shared<testing_support::ScriptedRandom>();
        draws->values = {c.draw};
        ScopedRandom random(draws);
        EXPECT_EQ(MathQuill::RollChance(c.probability), c.success) << c.probability << " vs " << c.draw;
    }
}

TEST(MathQuill, SeededSourceRepeatsAndStaysInRange)
{
    engine::Random a(42);
    engine::Random b(42);
    for (int i = 0; i < 1000; ++i)
    {
        float value = a.Value();
        EXPECT_EQ(value, b.Value());
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
        int32_t r = a.Range(3, 7);
        // The result is dropped, but the call keeps b at the same point in its sequence as a;
        // without it the next Value comparison would drift apart.
        b.Range(3, 7);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 7);
    }
    // An empty range gives its lower bound. Otherwise Range leaves out its upper end, while Value
    // may reach 1.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(BetterList, GrowthInsertRemoveAndToArray)
{
    BetterList<int> list;
    for (int i = 0; i < 33; ++i)
        list.Add(i);
    // The 33rd item no longer fits 32 places, so the storage has grown to 64; ToArray then trims
    // it to the 33 in use.
    EXPECT_EQ(list.Capacity(), 64u);
    auto array = list.ToArray();
    EXPECT_EQ(array.size(), 33u);
    EXPECT_EQ(list.Capacity(), 33u);

    BetterList<int> small;
    small.Add(1);
    small.Add(2);
    small.Add(3);
    // An index past the end appends, so 9 lands last instead of at place 10.
    small.Insert(10, 9);
    small.Insert(0, 0);
    EXPECT_EQ(small.ToArray(), (std::vector<int>{0, 1, 2, 3, 9}));
    EXPECT_TRUE(small.Remove(2));
    EXPECT_FALSE(small.Remove(42));
    // An index out of range is ignored, as the positions checked next confirm.
    small.RemoveAt(99);
    EXPECT_EQ(small.IndexOf(3), 2);
    EXPECT_EQ(small.IndexOf(42), -1);
    EXPECT_EQ(small.Pop(), 9);
    EXPECT_EQ(small.ToArray(), (std::vector<int>{0, 1, 3}));
    small.Clear();
    // Popping an empty list yields the default value, so a 0 from an int list does not prove that
    // an item was there.
    EXPECT_EQ(small.Pop(), 0);
    small.Trim();
    EXPECT_EQ(small.Capacity(), 0u);
}

TEST(BetterList, SortIsStable)
{
    BetterList<std::pair<int, char>> list;
    for (auto item : {std::pair{3, 'a'}, std::pair{1, 'b'}, std::pair{3, 'c'}, std::pair{2, 'd'}, std::pair{1, 'e'}})
        list.Add(item);
    // The comparer returns a negative, zero or positive number. Equal keys keep their insertion
    // order: 1b 1e, 2d, 3a 3c, which spells "bedac".
    list.Sort([](const auto& x, const auto& y) { return x.first - y.first; });
    std::string order;
    for (const auto& item : list)
        order += item.second;
    EXPECT_EQ(order, "bedac");
}
