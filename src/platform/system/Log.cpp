#include "platform/system/Log.h"

#include <cstdint>
#include <iostream>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

// A line said this many times goes through each time; after that only its 100th, 1000th …
// saying does, with its count, so that a fault repeated every frame or a save failing on a full
// disk cannot fill the log.
constexpr std::uint64_t RepeatsShown = 20;
// Distinct lines counted at once. When there are more, the lines not yet repeated past the shown
// ones are forgotten; the ones that do repeat keep their counts.
constexpr std::size_t LinesCounted = 512;

Log::Sink& sink() {
    static Log::Sink current = [](std::string_view text) { std::cerr << text << '\n'; };
    return current;
}

// How often each line reached the sink; the sink's thread alone touches it.
std::unordered_map<std::string, std::uint64_t>& said() {
    static std::unordered_map<std::string, std::uint64_t> counts;
    return counts;
}

bool isPowerOfTen(std::uint64_t n) {
    while (n >= 10 && n % 10 == 0) n /= 10;
    return n == 1;
}

// How many times this line has now been said, counting it.
std::uint64_t countSaying(std::string_view text) {
    auto& counts = said();
    std::string key(text);
    if (counts.size() >= LinesCounted && !counts.contains(key)) {
        std::erase_if(counts, [](const auto& entry) { return entry.second <= RepeatsShown; });
        if (counts.size() >= LinesCounted) counts.clear();
    }
    return ++counts[std::move(key)];
}

thread_local Log::Held* heldHere = nullptr;
}  // namespace

void Log::line(std::string_view text) {
    if (heldHere != nullptr) {
        heldHere->lines_.emplace_back(text);
        return;
    }
    if (!sink()) return;
    const std::uint64_t times = countSaying(text);
    if (times <= RepeatsShown)
        sink()(text);
    else if (isPowerOfTen(times))
        sink()(std::string(text) + " (said " + std::to_string(times) + " times; repeats are left out)");
}

Log::Sink Log::setSink(Sink next) {
    Sink previous = std::move(sink());
    sink() = std::move(next);
    // A new listener hears every line afresh.
    said().clear();
    return previous;
}

Log::Held::Held() : outer_(heldHere) {
    heldHere = this;
}

Log::Held::~Held() {
    heldHere = outer_;
}

std::vector<std::string> Log::Held::take() {
    std::vector<std::string> lines;
    lines.swap(lines_);
    return lines;
}

}  // namespace engine
