#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace engine {

// A small seedable generator (xoshiro256**). A default-made one is seeded from the clock, unless
// automation has set a process seed (--seed N): then each new generator takes the next seed of a
// fixed sequence derived from N, so a scripted run draws the same numbers every time.
// Draws are uniform, without modulo bias. Main thread only.
class Random {
public:
    Random();
    explicit Random(std::uint64_t seed);

    // The automation seed for generators made from here on; nullopt goes back to the clock.
    // Setting it (again) restarts its sequence.
    static void setProcessSeed(std::optional<std::uint64_t> seed);
    static std::optional<std::uint64_t> processSeed();

    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty, a fault when
    // it is reversed.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [0, bound); 0 when bound is 0, a fault when it is negative.
    int Next(int bound);
    // Uniform in [0, 1).
    float Value();
    // 64 raw bits.
    std::uint64_t NextBits();

private:
    std::uint32_t below(std::uint32_t bound);
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace engine
