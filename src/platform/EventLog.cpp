/*
 * Turns each event into a JSON object that goes to a file as one line, to a list in memory, or to
 * both.
 */
#include "platform/EventLog.h"

namespace engine {

bool EventLog::open(const std::string& path) {
    file_.open(path, std::ios::out | std::ios::trunc);
    return static_cast<bool>(file_);
}

void EventLog::emit(const std::string& type, nlohmann::json fields) {
    nlohmann::json entry = nlohmann::json::object();
    entry["t"] = gameTime_ ? gameTime_() : 0.0;
    entry["type"] = type;
    // A field named "t" or "type" replaces the value set above.
    for (auto& [key, value] : fields.items()) entry[key] = std::move(value);
    // Written before the entry is moved into the list below.
    if (file_) file_ << entry.dump() << '\n';
    if (keep_) entries_.push_back(std::move(entry));
}

std::vector<nlohmann::json> EventLog::entriesOfType(const std::string& type) const {
    std::vector<nlohmann::json> found;
    for (const auto& entry : entries_)
        if (entry.value("type", "") == type) found.push_back(entry);
    return found;
}

}  // namespace engine
