/*
 * Builds one JSON object per event, writes it as a line to the open file and, while keeping is on,
 * stores it in memory too. A failed write stops the file output but not the kept entries. The
 * first failure's reason stays until the next open(), and close() reports it.
 */
#include "platform/system/EventLog.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace engine {

EventLog::EventLog(std::function<double()> gameTime) : gameTime_(std::move(gameTime)) {}

EventLog::~EventLog() = default;

void EventLog::clear() {
    entries_.clear();
}

void EventLog::emit(const std::string& type) {
    emit(type, nlohmann::json::object());
}

bool EventLog::open(const std::string& path) {
    path_ = path;
    writeError_.clear();
    file_.open(path, std::ios::out | std::ios::trunc);
    return static_cast<bool>(file_);
}

std::optional<std::string> EventLog::close() {
    // With no file open this skips to the report, so a second close() repeats an earlier error.
    if (file_.is_open()) {
        file_.flush();
        noteWriteFailure();
        file_.close();
        if (file_.fail() && writeError_.empty()) writeError_ = "it could not be closed";
    }
    if (writeError_.empty()) return std::nullopt;
    return "the event log '" + path_ + "' is not whole: " + writeError_;
}

void EventLog::noteWriteFailure() {
    // Later failures are ignored, so the reason reported is that of the first.
    if (!file_.fail() || !writeError_.empty()) return;
    writeError_ = errno != 0 ? std::strerror(errno) : "a write failed";
}

void EventLog::emit(const std::string& type, nlohmann::json fields) {
    nlohmann::json entry = nlohmann::json::object();
    entry["t"] = gameTime_ ? gameTime_() : 0.0;
    entry["type"] = type;
    // Copied in after the stamps, so a field named "t" or "type" replaces the stamp.
    for (auto& [key, value] : fields.items()) entry[key] = std::move(value);
    if (file_.is_open() && writeError_.empty()) {
        // A line that is not valid UTF-8 (a log line quoting a damaged file) is written with its bad
        // bytes replaced rather than lost.
        file_ << entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        noteWriteFailure();
    }
    // Comes last because it moves the entry away, which the file output above still needs.
    if (keep_) entries_.push_back(std::move(entry));
}

std::vector<nlohmann::json> EventLog::entriesOfType(const std::string& type) const {
    std::vector<nlohmann::json> found;
    // The matches are copied, so the result outlives clear().
    for (const auto& entry : entries_)
        if (entry.value("type", "") == type) found.push_back(entry);
    return found;
}

}  // namespace engine
