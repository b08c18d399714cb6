#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class EventLog;

// The key-value preference store: integers and texts, kept in prefs.json in the data folder.
// Changes live in memory until flush(), which replaces the file atomically.
class Preferences {
public:
    using Value = std::variant<std::int64_t, std::string>;

    // Reads the file if it exists; a damaged file is logged once and treated as empty.
    explicit Preferences(std::filesystem::path file, EventLog* events = nullptr);

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    // Writes a temporary file, syncs it and renames it over the old one; false if that failed.
    bool Flush();

    const std::map<std::string, Value>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void load();
    std::filesystem::path file_;
    EventLog* events_;
    std::map<std::string, Value> values_;
};

}  // namespace engine
