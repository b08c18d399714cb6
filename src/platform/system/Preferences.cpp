/*
 * Keeps settings in a sorted map and mirrors them in one JSON file. The constructor loads the
 * file; setters and deletions then touch only the map, until Flush turns it into text and swaps a
 * new file into place. stored_ ties the two halves together: load and Flush set it to the text the
 * file stands for, and Flush compares against it to skip a needless write. A damaged file leaves
 * an empty store, and a failed flush leaves the map as it was.
 */
#include "platform/system/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/system/EventLog.h"
#include "platform/system/Log.h"
#include "platform/system/StoredFile.h"

namespace engine {

namespace {

using nlohmann::json;

// Closes the descriptor it holds when it goes.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // Closes early so that the caller learns of a failure. Setting fd to -1 keeps the destructor
    // from closing the same number again, which by then may belong to another file.
    bool close() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0;
    }
};

// The integer held by a JSON number, if it is a whole number in 32-bit range.
std::optional<int> asInt32(const json& value) {
    // Must come before the is_number_integer test, which is also true for unsigned numbers.
    // 2147483647 passes, 2147483648 gives nothing; a fraction such as 1.5 or 3.0 matches neither
    // test and gives nothing.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(number);
    }
    return std::nullopt;
}

// "\"a\"" or "4 values (\"a\", \"b\", \"c\", ...)": names quoted, escaped and cut short, as the file
// may hold anything.
std::string describeKeys(const std::vector<std::string>& keys) {
    // Five keys a to e come out as 5 values ("a", "b", "c", ...). The cut at 40 counts bytes and
    // may split a UTF-8 character; the replace handler keeps dump from throwing on the broken
    // half.
    constexpr std::size_t NamesShown = 3;
    constexpr std::size_t NameLength = 40;
    std::string names;
    for (std::size_t i = 0; i < keys.size() && i < NamesShown; ++i)
        names += (i > 0 ? ", " : "") +
                 json(keys[i].substr(0, NameLength)).dump(-1, ' ', true, json::error_handler_t::replace);
    if (keys.size() == 1) return names;
    return std::to_string(keys.size()) + " values (" + names + (keys.size() > NamesShown ? ", ..." : "") +
           ")";
}

std::string systemError() {
    return std::strerror(errno);
}

}  // namespace

Preferences::Preferences(std::filesystem::path file, EventLog* events)
    : file_(std::move(file)), events_(events) {
    load();
}

void Preferences::load() {
    values_.clear();
    // Leaves stored_ empty, so the next Flush writes a new file even if no setting has changed.
    const auto damaged = [this](const std::string& why) {
        values_.clear();
        Log::line("preferences: " + file_.string() + " is damaged (" + why + "); starting empty");
    };
    const StoredFile::Contents contents = StoredFile::read(file_, MaxFileBytes);
    if (contents.missing) return;
    if (!contents) return damaged(contents.error);

    // The last argument turns parse exceptions off: malformed input comes back as a discarded
    // value, tested next.
    const json document = json::parse(contents.bytes->begin(), contents.bytes->end(), nullptr, false);
    if (document.is_discarded()) return damaged("not JSON");
    if (!document.is_object()) return damaged("not a JSON object");
    // A value of the wrong kind costs that value alone: the other settings still read.
    std::vector<std::string> ignored;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            values_[key] = value.get<std::string>();
            continue;
        }
        const std::optional<int> number = value.is_number() ? asInt32(value) : std::nullopt;
        if (number)
            values_[key] = *number;
        else
            ignored.push_back(key);
    }
    // With a key ignored, stored_ stays empty. The next Flush therefore writes, and the new file
    // no longer has the ignored entries.
    if (!ignored.empty())
        Log::line("preferences: ignored " + describeKeys(ignored) + ", neither a text nor a 32-bit integer");
    // Read back whole, the file says what these values say; a later flush of them writes nothing.
    else
        stored_ = Preferences::text();
}

bool Preferences::HasKey(const std::string& key) const {
    return values_.contains(key);
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Nothing is converted: a text "12" read as an integer gives the fallback.
    const int* number = std::get_if<int>(&it->second);
    return number ? *number : fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : fallback;
}

void Preferences::SetInt(const std::string& key, int value) {
    // Replaces whatever the key held, a text included, so a key can change its kind.
    values_[key] = value;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void Preferences::DeleteKey(const std::string& key) {
    values_.erase(key);
}

void Preferences::DeleteAll() {
    values_.clear();
}

// The map is sorted by key, so equal stores give equal texts and Flush can compare them as
// strings. An empty store gives {} and a newline; the result is thus never empty, which leaves the
// empty stored_ free to mean unknown. Invalid UTF-8 is replaced instead of throwing.
std::string Preferences::text() const {
    json document = json::object();
    for (const auto& entry : values_)
        std::visit([&](const auto& v) { document[entry.first] = v; }, entry.second);
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// The copy takes stored_ along and later updates only its own. After the copy has flushed, this
// store learns of it through assumeStored.
Preferences Preferences::copyWithoutEvents() const {
    Preferences copy(*this);
    copy.events_ = nullptr;
    return copy;
}

bool Preferences::Flush() {
    const std::string text = Preferences::text();
    if (!stored_.empty() && text == stored_) return true;

    // Appending gives prefs.json.tmp for prefs.json. It has to be in the same folder, as a rename
    // replaces a file atomically only within one file system.
    std::filesystem::path temporary = file_;
    temporary += ".tmp";
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
    // An error here needs no report of its own: without the folder the open below fails and is
    // logged.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);

    const auto fail = [&](const std::string& step) {
        Log::line("preferences: flush failed (" + step + "): " + systemError());
        ::unlink(temporary.c_str());
        return false;
    };
    // Whatever sits under the temporary name (a pipe would block the open, a link would be written
    // through) goes first; the file is then made new.
    ::unlink(temporary.c_str());
    Descriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    // Returns without fail(), since there is no temporary file of ours to remove.
    if (out.fd < 0) {
        Log::line("preferences: flush failed (create " + temporary.filename().string() +
                  "): " + systemError());
        return false;
    }
    if (!StoredFile::writeAll(out.fd, text)) return fail("write");
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // an incomplete file.
    if (::fsync(out.fd) != 0) return fail("sync");
    if (!out.close()) return fail("close");
    if (::rename(temporary.c_str(), file_.c_str()) != 0) return fail("rename");

    // The rename itself lasts only once the folder is synced.
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.fd >= 0) ::fsync(directory.fd);
    // Set only after the rename, so that a failed flush is tried in full the next time.
    stored_ = text;
    if (events_) events_->emit("flush");
    return true;
}

}  // namespace engine
