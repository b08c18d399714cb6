#pragma once

#include <cstddef>

namespace engine {

// Where components and routine frames live: blocks of a few sizes cut from large pieces, so that
// the ones a frame walks through lie close together rather than each in an allocation of its own
// among the objects' names and placements. Freed blocks are kept for the next of their size; large
// ones go to the ordinary heap. Under the address checks every block is an ordinary allocation, so
// a use after free is still caught.
class BlockPool {
public:
    static void* allocate(std::size_t size);
    static void release(void* block, std::size_t size) noexcept;
};

}  // namespace engine
