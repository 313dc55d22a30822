#pragma once

#include "engine/core/Random.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>

namespace testing_support
{

// Draws from the test's lists, in order: `values` for Value() (chances), `picks` for Range() (the offset from the
// minimum, kept below the maximum). Made without a seed it is strict: a chance draw past the list fails the test,
// and a pick past it is the minimum. Made with a seed, a seeded source answers once a list is used up.
class ScriptedRandom final : public engine::IRandom
{
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(uint64_t seed) : fallback_(std::in_place, seed) {}

    float Value() override
    {
        if (values.empty())
        {
            if (fallback_)
                return fallback_->Value();
            throw std::logic_error("the test gave no more chance draws");
        }
        float v = values.front();
        values.pop_front();
        return v;
    }
    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override
    {
        ++rangeCalls;
        if (picks.empty())
            return fallback_ ? fallback_->Range(minInclusive, maxExclusive) : minInclusive;
        int32_t v = picks.front();
        picks.pop_front();
        return std::min(minInclusive + v, maxExclusive - 1);
    }

    std::deque<float> values;
    std::deque<int32_t> picks;
    int rangeCalls = 0;

private:
    std::optional<engine::Random> fallback_;
};

} // namespace testing_support
