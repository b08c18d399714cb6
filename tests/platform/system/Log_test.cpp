/*
 * Checks how Log thins out a line that is said again and again, and that a new sink starts the
 * counting over. The fixture puts in a sink that collects lines in a vector, and the tests compare
 * what was collected with what was said. The sink is shared by the process, so the earlier one is
 * put back afterwards.
 */
#include "platform/system/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using engine::Log;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = Log::setSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override { Log::setSink(previous_); }
    std::vector<std::string> lines;

private:
    Log::Sink previous_;
};

TEST_F(LogTest, ALineSaidOverAndOverGoesThroughAFewTimesThenOnlyWithItsCount) {
    for (int i = 0; i < 1000; ++i) {
        Log::line("profile save failed (write): No space left on device");
        // A different line in between shows that repeats are counted by text, even when they do
        // not follow each other directly.
        Log::line("line " + std::to_string(i));
    }
    std::vector<std::string> repeated;
    for (const std::string& line : lines)
        if (line.starts_with("profile save failed")) repeated.push_back(line);
    // Twenty times as said, then the 100th and the 1000th time with the count.
    ASSERT_EQ(repeated.size(), 22u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(repeated[i], "profile save failed (write): No space left on device");
    EXPECT_EQ(repeated[20],
              "profile save failed (write): No space left on device (said 100 times; repeats are left out)");
    EXPECT_NE(repeated[21].find("(said 1000 times;"), std::string::npos) << repeated[21];
    // Lines that differ all go through.
    EXPECT_EQ(lines.size() - repeated.size(), 1000u);
}

TEST_F(LogTest, ANewSinkHearsEveryLineAfresh) {
    for (int i = 0; i < 21; ++i) Log::line("same");
    EXPECT_EQ(lines.size(), 20u);
    std::vector<std::string> heard;
    const auto mine = Log::setSink([&heard](std::string_view line) { heard.emplace_back(line); });
    Log::line("same");
    // The sink refers to the local vector, so it must be taken out before heard goes out of scope.
    Log::setSink(mine);
    EXPECT_EQ(heard, std::vector<std::string>{"same"});
}

}  // namespace
