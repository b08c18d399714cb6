/*
 * Turns a 64-bit seed into four state words and draws from them. A default-made generator asks
 * nextSeed, which mixes the clock with a counter or, under a process seed, steps through a
 * repeatable sequence. Range, Next and Value all rest on NextBits, so any of them moves the same
 * state on.
 */
#include "platform/system/Random.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <string>

#include "platform/scene/Fault.h"

namespace engine {

namespace {

// Odd, so its multiples modulo 2^64 do not repeat until 2^64 steps have been made.
constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15ull;

// splitmix64: spreads one 64-bit value over the generator's state and the seed sequence.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct ProcessSeed {
    std::optional<std::uint64_t> seed;
    std::uint64_t handedOut = 0;
};

ProcessSeed& processSeedState() {
    static ProcessSeed state;
    return state;
}

// Two generators made in the same clock tick still differ: each draw of a clock seed is counted.
std::uint64_t clockSeed() {
    static std::atomic<std::uint64_t> made{0};
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return mix(ticks ^ mix(++made * Golden));
}

std::uint64_t nextSeed() {
    ProcessSeed& state = processSeedState();
    if (!state.seed) return clockSeed();
    // With seed N, the first generator gets mix(N + Golden), the second mix(N + 2 * Golden): the
    // order in which generators are made decides their numbers.
    return mix(*state.seed + ++state.handedOut * Golden);
}

}  // namespace

Random::Random() : Random(nextSeed()) {}

Random::Random(std::uint64_t seed) {
    std::uint64_t z = seed;
    // mix is one-to-one and the four inputs differ, so at most one word is zero. An all-zero state
    // would yield zeros for ever.
    for (auto& word : state_) word = mix(z += Golden);
}

void Random::setProcessSeed(std::optional<std::uint64_t> seed) {
    processSeedState() = ProcessSeed{seed, 0};
}

std::optional<std::uint64_t> Random::processSeed() {
    return processSeedState().seed;
}

std::uint64_t Random::NextBits() {
    const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
    // Taken before state_[1] changes below; the order of these steps is part of the generator.
    const std::uint64_t shifted = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= shifted;
    state_[3] = std::rotl(state_[3], 45);
    return result;
}

// Lemire's multiply-and-reject: a 32-bit draw scaled by bound, redrawn in the few cases that would
// favour some results.
std::uint32_t Random::below(std::uint32_t bound) {
    auto draw = [this, bound] { return static_cast<std::uint64_t>(NextBits() >> 32) * bound; };
    std::uint64_t product = draw();
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        // This is 2^32 mod bound. For bound 6 it is 4, so a low half of 0 to 3 is redrawn. It is
        // below bound, hence the cheaper test first.
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = draw();
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive < minInclusive)
        throw Fault("random range [" + std::to_string(minInclusive) + ", " + std::to_string(maxExclusive) +
                    ") is reversed");
    // Widened first: the full int range spans 4294967295, too much for int.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    if (span == 0) return minInclusive;
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + below(span));
}

int Random::Next(int bound) {
    if (bound < 0) throw Fault("random bound " + std::to_string(bound) + " is negative");
    return Range(0, bound);
}

float Random::Value() {
    // The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and nothing rounds
    // up to 1.
    return static_cast<float>(NextBits() >> 40) * 0x1.0p-24f;
}

}  // namespace engine
