#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/system/StorageSync.h"

namespace persistencetest {

// Storage that keeps the folder only once synced, as a browser's database: each sync is ended by the
// test, well or badly; wait() ends the oldest running one well.
class LaterStorage : public engine::StorageSync {
public:
    std::uint64_t request() override {
        requests.push_back(++changes_);
        if (!running_) running_ = changes_;
        return changes_;
    }
    Outcome outcome(std::uint64_t request) const override {
        if (request <= stored_) return Outcome::Stored;
        if (request <= failed_) return Outcome::Failed;
        return Outcome::Running;
    }
    void wait(std::uint64_t) override { end(true); }
    // Ends the sync that runs; the next one starts with every change asked for meanwhile.
    void end(bool stored) {
        ASSERT_NE(running_, 0u) << "no sync runs";
        (stored ? stored_ : failed_) = running_;
        running_ = changes_ > running_ ? changes_ : 0;
    }
    bool running() const { return running_ != 0; }

    std::vector<std::uint64_t> requests;

private:
    std::uint64_t changes_ = 0;
    std::uint64_t running_ = 0;
    std::uint64_t stored_ = 0;
    std::uint64_t failed_ = 0;
};

}  // namespace persistencetest
