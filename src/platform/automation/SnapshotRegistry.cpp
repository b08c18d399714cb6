/*
 * Keeps snapshot sections in a map ordered by name and runs them only while a snapshot is built.
 * An entry whose lifetime has expired is passed over, not erased; it stays in the map until its
 * name is removed or registered again.
 */
#include "platform/automation/SnapshotRegistry.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "platform/system/Log.h"

namespace engine {

void SnapshotRegistry::add(const std::string& name, Section section) {
    // The false flag matters: an empty weak_ptr counts as expired, so without it the section would
    // never be live.
    sections_.insert_or_assign(name, Entry{std::move(section), false, {}});
}

void SnapshotRegistry::add(const std::string& name, Section section, std::weak_ptr<void> lifetime) {
    sections_.insert_or_assign(name, Entry{std::move(section), true, std::move(lifetime)});
}

void SnapshotRegistry::remove(const std::string& name) {
    sections_.erase(name);
}

bool SnapshotRegistry::has(const std::string& name) const {
    const auto it = sections_.find(name);
    return it != sections_.end() && it->second.live();
}

void SnapshotRegistry::show(nlohmann::json& snapshot, const std::string& name, const Entry& entry) {
    // A section that throws costs only its own value; build goes on with the rest.
    try {
        snapshot[name] = entry.section();
    } catch (const std::exception& fault) {
        Log::line("fault in snapshot section '" + name + "': " + fault.what());
        snapshot[name] = nullptr;
    }
}

nlohmann::json SnapshotRegistry::build() const {
    // Made an object up front, as a default json value would show as null when no section is live.
    nlohmann::json snapshot = nlohmann::json::object();
    for (const auto& [name, entry] : sections_)
        if (entry.live()) show(snapshot, name, entry);
    return snapshot;
}

nlohmann::json SnapshotRegistry::build(const std::string& name) const {
    nlohmann::json snapshot = nlohmann::json::object();
    const auto it = sections_.find(name);
    if (it != sections_.end() && it->second.live()) show(snapshot, name, it->second);
    return snapshot;
}

}  // namespace engine
