#pragma once

#include <cstdint>

namespace engine {

// Storage that keeps what is written into the data folder only once the folder has been synced into
// it, later and outside the frame: a browser's database under the page's files in memory. Where files
// reach storage as they are written (a disk) there is none.
//
// Everything is asked and answered on the frame's thread. Syncs never overlap: one asked for while
// another runs starts when that one has ended, and covers every change made until it starts.
class StorageSync {
public:
    enum class Outcome { Running, Stored, Failed };

    virtual ~StorageSync() = default;
    // Asks for every change made to the folder so far to be synced; the number to ask about it by.
    virtual std::uint64_t request() = 0;
    // Whether the changes up to that request are on storage, could not be put there, or are on their way.
    virtual Outcome outcome(std::uint64_t request) const = 0;
    // Gives the thread up until the request's outcome is known.
    virtual void wait(std::uint64_t request) = 0;
};

}  // namespace engine
