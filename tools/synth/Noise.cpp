#include "Noise.h"

namespace synth {

namespace {
constexpr std::uint32_t kZeroSeedReplacement = 0x6d2b79f5u;  // xorshift never leaves zero
}

Noise::Noise(std::uint32_t seed) : state_(seed == 0 ? kZeroSeedReplacement : seed) {}

}  // namespace synth
