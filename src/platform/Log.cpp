#include "platform/Log.h"

#include <iostream>

namespace engine {

namespace {
Log::Sink& sink() {
    static Log::Sink current = [](std::string_view text) { std::cerr << text << '\n'; };
    return current;
}
}  // namespace

void Log::line(std::string_view text) {
    if (sink()) sink()(text);
}

Log::Sink Log::setSink(Sink next) {
    Sink previous = std::move(sink());
    sink() = std::move(next);
    return previous;
}

}  // namespace engine
