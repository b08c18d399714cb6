#include "platform/scene/BlockPool.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HOLDFAST_POOLS_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOLDFAST_POOLS_BLOCKS 0
#endif
#endif
#ifndef HOLDFAST_POOLS_BLOCKS
#define HOLDFAST_POOLS_BLOCKS 1
#endif

namespace engine {

namespace {
constexpr std::size_t Granule = 16;  // every block is aligned to this and a multiple of it
constexpr std::size_t LargestBlock = 512;
constexpr std::size_t PieceSize = 64 * 1024;
constexpr std::size_t SizeClasses = LargestBlock / Granule;

struct FreeBlock {
    FreeBlock* next;
};

// Components are made on the game's thread, but nothing forbids another: one lock for all.
class Pieces {
public:
    void* take(std::size_t sizeClass) {
        const std::lock_guard lock(mutex_);
        SizeClass& blocks = classes_[sizeClass];
        if (FreeBlock* block = blocks.free) {
            blocks.free = block->next;
            return block;
        }
        const std::size_t blockSize = (sizeClass + 1) * Granule;
        // Blocks taken one after the other come from the piece side by side; a fresh piece is
        // only touched as far as it is used.
        if (blocks.unused == nullptr || blocks.unused + blockSize > blocks.end) {
            pieces_.push_back(std::make_unique<Piece>());
            blocks.unused = pieces_.back()->bytes;
            blocks.end = blocks.unused + PieceSize;
        }
        void* block = blocks.unused;
        blocks.unused += blockSize;
        return block;
    }
    void give(void* memory, std::size_t sizeClass) noexcept {
        const std::lock_guard lock(mutex_);
        auto* block = static_cast<FreeBlock*>(memory);
        block->next = classes_[sizeClass].free;
        classes_[sizeClass].free = block;
    }

private:
    struct Piece {
        alignas(Granule) std::byte bytes[PieceSize];
    };
    struct SizeClass {
        FreeBlock* free = nullptr;  // given back, newest first
        std::byte* unused = nullptr;
        std::byte* end = nullptr;
    };
    std::mutex mutex_;
    std::array<SizeClass, SizeClasses> classes_{};
    std::vector<std::unique_ptr<Piece>> pieces_;
};

// Blocks may be given back while statics are torn down (a scene held by a static), so the pieces
// are never taken down.
Pieces& pieces() {
    static Pieces* const all = new Pieces();
    return *all;
}

std::size_t sizeClassOf(std::size_t size) {
    return (size == 0 ? 0 : size - 1) / Granule;
}
}  // namespace

void* BlockPool::allocate(std::size_t size) {
    if (!HOLDFAST_POOLS_BLOCKS || size > LargestBlock) return ::operator new(size);
    return pieces().take(sizeClassOf(size));
}

void BlockPool::release(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (!HOLDFAST_POOLS_BLOCKS || size > LargestBlock) return ::operator delete(block);
    pieces().give(block, sizeClassOf(size));
}

}  // namespace engine
