#include "platform/scene/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {
using engine::BlockPool;

// Blocks of every kind of size, held at once: each aligned for any component, none overlapping
// another, each keeping what was written into it.
TEST(BlockPoolTest, BlocksOfMixedSizesAreAlignedApartAndKeepTheirBytes) {
    const std::vector<std::size_t> sizes{1, 15, 16, 17, 48, 200, 511, 512, 513, 4096};
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (int round = 0; round < 50; ++round)
        for (std::size_t size : sizes) {
            auto* block = static_cast<unsigned char*>(BlockPool::allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
            std::memset(block, static_cast<int>(blocks.size() & 0xff), size);
            blocks.emplace_back(block, size);
        }
    auto sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(sorted[i - 1].first + sorted[i - 1].second, sorted[i].first) << "blocks overlap";
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto [block, size] = blocks[i];
        EXPECT_TRUE(std::all_of(block, block + size, [&](unsigned char b) { return b == (i & 0xff); })) << i;
    }
    for (const auto& [block, size] : blocks) BlockPool::release(block, size);
    BlockPool::release(nullptr, 16);  // as delete of a null pointer
}

}  // namespace
