/*
 * Sends text lines to a replaceable sink, or to the innermost Held of the calling thread while
 * there is one.
 */
#include "platform/Log.h"

#include <iostream>

namespace engine {

namespace {
Log::Sink& sink() {
    static Log::Sink current = [](std::string_view text) { std::cerr << text << '\n'; };
    return current;
}

thread_local Log::Held* heldHere = nullptr;
}  // namespace

void Log::line(std::string_view text) {
    if (heldHere != nullptr) {
        heldHere->lines_.emplace_back(text);
        return;
    }
    // An empty sink drops the line.
    if (sink()) sink()(text);
}

Log::Sink Log::setSink(Sink next) {
    Sink previous = std::move(sink());
    sink() = std::move(next);
    return previous;
}

Log::Held::Held() : outer_(heldHere) {
    heldHere = this;
}

Log::Held::~Held() {
    // Restores the enclosing Held, so they must end in reverse order of creation.
    heldHere = outer_;
}

std::vector<std::string> Log::Held::take() {
    std::vector<std::string> lines;
    lines.swap(lines_);
    return lines;
}

}  // namespace engine
