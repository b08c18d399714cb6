#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The debug log: plain text lines. The platform decides where they go (stderr, the event log).
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void line(std::string_view text);
    // Replaces the sink; returns the previous one so tests can restore it.
    static Sink setSink(Sink sink);
};

}  // namespace engine
