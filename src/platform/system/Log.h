#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log: plain text lines. The platform decides where they go (stderr, the event log).
// The sink belongs to the main thread; another thread holds its lines (Log::Held) and hands them
// over for the main thread to pass on. A line repeated word for word reaches the sink its first 20
// times, then only its 10th, 100th … time with its count: a fault recurring every frame or a save
// failing on every try cannot flood the log.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void line(std::string_view text);
    // Replaces the sink and starts the repeat counts afresh; returns the previous one so tests can
    // restore it.
    static Sink setSink(Sink sink);

    // While one lives on a thread, that thread's lines are kept in it instead of reaching the sink.
    class Held {
    public:
        Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held();
        // The lines kept so far, oldest first; the store starts empty again.
        std::vector<std::string> take();

    private:
        friend class Log;
        std::vector<std::string> lines_;
        Held* outer_;
    };
};

}  // namespace engine
