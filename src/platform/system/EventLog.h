#pragma once

#include <fstream>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One JSON line per outside effect (a sound played, a save, an achievement …), stamped with game
// time. Automation writes it to a file; tests read the kept lines.
class EventLog {
public:
    explicit EventLog(std::function<double()> gameTime = {});
    ~EventLog();

    // Opens the file lines go to; false if it cannot be written.
    bool open(const std::string& path);
    // Flushes and closes the file; why it is not whole if any line, the flush or the close failed
    // (a full disk), for the caller to report. Nothing more is written after a failed write.
    std::optional<std::string> close();
    void setGameTime(std::function<double()> gameTime) { gameTime_ = std::move(gameTime); }

    // A line of that type with no fields of its own, or with the given object's fields.
    void emit(const std::string& type);
    void emit(const std::string& type, nlohmann::json fields);

    // Kept for tests and the automation runner; cleared on demand.
    const std::vector<nlohmann::json>& entries() const { return entries_; }
    std::vector<nlohmann::json> entriesOfType(const std::string& type) const;
    void clear();
    void setKeeping(bool keep) { keep_ = keep; }

private:
    void noteWriteFailure();

    std::function<double()> gameTime_;
    std::ofstream file_;
    std::string path_;
    std::string writeError_;  // the first failed write's reason
    std::vector<nlohmann::json> entries_;
    bool keep_ = true;
};

}  // namespace engine
