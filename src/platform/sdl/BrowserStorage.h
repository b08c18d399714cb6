#pragma once

#include <cstdint>

#include "platform/system/StorageSync.h"

namespace engine {

// The page's IndexedDB under the data folder: the page syncs the folder into it when asked, one
// sync at a time, and tells how each ended. Only the browser build has it.
class BrowserStorage : public StorageSync {
public:
    // The page's storage, or nullptr where the page keeps no folder (a scripted run on a fresh
    // profile in memory).
    static BrowserStorage* ofPage();

    std::uint64_t request() override;
    Outcome outcome(std::uint64_t request) const override;
    // The frame's stack is set aside while the browser runs the sync.
    void wait(std::uint64_t request) override;
};

}  // namespace engine
