#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class EventLog;

// The key-value preference store: integers and texts, kept in prefs.json in the data folder.
// Changes live in memory until Flush(), which replaces the file atomically. A store belongs to one
// thread; another thread works on a copy of its own (copyWithoutEvents).
class Preferences {
public:
    using Value = std::variant<int, std::string>;
    // A preferences file bigger than this is damaged: the game writes a handful of short keys.
    static constexpr std::uintmax_t MaxFileBytes = 1024 * 1024;

    // Reads the file if it exists; a damaged file is logged once and treated as empty.
    explicit Preferences(std::filesystem::path file, EventLog* events = nullptr);

    bool HasKey(const std::string& key) const;
    // The integer under key; the fallback when the key is absent or holds a text.
    int GetInt(const std::string& key, int fallback = 0) const;
    // The text under key; the fallback when the key is absent or holds an integer.
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes a temporary file beside the file, syncs it, renames it over the old one and syncs the
    // folder; the old file stays whole if any step fails. False (and one log line) on failure.
    // A store whose text is what its file already holds writes nothing (and logs no "flush").
    bool Flush();

    // The text Flush writes.
    std::string text() const;
    // The same keys and file, for another thread: it writes no events.
    Preferences copyWithoutEvents() const;
    // The text the file is known to hold (empty when unknown); a flush of the same text writes nothing.
    const std::string& storedText() const { return stored_; }
    // The file holds this text now (written by a copy); empty when that is not known.
    void assumeStored(std::string text) { stored_ = std::move(text); }

    const std::map<std::string, Value>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void load();
    std::filesystem::path file_;
    EventLog* events_;
    std::map<std::string, Value> values_;
    std::string stored_;  // the text the file is known to hold; empty when unknown
};

}  // namespace engine
