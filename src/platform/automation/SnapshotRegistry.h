#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// The named sections of the automation snapshot ("profile", "run", "music" …). Each is one small
// function next to the component it shows, registered when that component comes to life.
class SnapshotRegistry {
public:
    // Builds the section's JSON from the live state; called only when a snapshot is taken.
    using Section = std::function<nlohmann::json()>;

    // Registers a section; a later registration of the same name replaces it.
    void add(const std::string& name, Section section);
    // As add, but the section goes away once `lifetime` expires (a component's lifetime()).
    void add(const std::string& name, Section section, std::weak_ptr<void> lifetime);
    void remove(const std::string& name);
    bool has(const std::string& name) const;

    // Every live section by name. A section that throws is logged once per snapshot and shows null.
    nlohmann::json build() const;
    // The one section, alone in an object, as build() shows it; an empty object when none is live.
    nlohmann::json build(const std::string& name) const;

private:
    struct Entry {
        Section section;
        bool bounded = false;
        std::weak_ptr<void> lifetime;
        bool live() const { return !bounded || !lifetime.expired(); }
    };
    static void show(nlohmann::json& snapshot, const std::string& name, const Entry& entry);

    std::map<std::string, Entry> sections_;
};

}  // namespace engine
