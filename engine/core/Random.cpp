/*
 * Draws floats and integers from a seeded engine and holds the process-wide source, which is
 * created on first use.
 */
#include "engine/core/Random.h"

namespace engine
{
namespace
{
std::shared_ptr<IRandom>& SharedStorage()
{
    static std::shared_ptr<IRandom> shared = std::make_shared<Random>();
    return shared;
}
} // namespace

float Random::Value()
{
    // 2^24 + 1 equally likely steps, so both 0 and 1 can come out.
    std::uniform_int_distribution<uint32_t> steps(0, 1u << 24);
    // A float holds every integer up to 2^24 exactly, so no step is rounded; step 2^23 gives 0.5.
    return static_cast<float>(steps(engine_)) / static_cast<float>(1u << 24);
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // The distribution includes both ends, hence the - 1: Range(0, 3) gives 0, 1 or 2. The check
    // above keeps the subtraction from overflowing.
    std::uniform_int_distribution<int32_t> range(minInclusive, maxExclusive - 1);
    return range(engine_);
}

IRandom& Random::Shared() { return *SharedStorage(); }

void Random::SetShared(std::shared_ptr<IRandom> source)
{
    SharedStorage() = source ? std::move(source) : std::make_shared<Random>();
}

} // namespace engine
