#pragma once

#include <cstdint>
#include <memory>
#include <random>

namespace engine
{

// A seedable source of random numbers. The process-wide one can be replaced or reseeded, so tests and replays
// see the same rolls. Main thread only.
class IRandom
{
public:
    virtual ~IRandom() = default;
    // Uniform on [0, 1], both ends included.
    virtual float Value() = 0;
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int32_t Range(int32_t minInclusive, int32_t maxExclusive) = 0;
};

class Random final : public IRandom
{
public:
    explicit Random(uint64_t seed = std::random_device{}()) : engine_(seed) {}
    float Value() override;
    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override;
    void Seed(uint64_t seed) { engine_.seed(seed); }

    static IRandom& Shared();
    // Null puts a fresh unseeded source back.
    static void SetShared(std::shared_ptr<IRandom> source);

private:
    std::mt19937_64 engine_;
};

} // namespace engine
