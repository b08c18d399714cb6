/*
 * Assembles the state of a running scene as JSON and writes such JSON to disk. of() sets its keys
 * in an order where a later one replaces an earlier one, and section() tests for a single name in
 * the opposite order to reach the same answer, so a change to one needs the same change in the
 * other. Preferences, automation and clock are optional services, and their keys are left out
 * without them.
 */
#include "automation/Snapshot.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/automation/Automation.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/system/Clock.h"
#include "platform/system/Preferences.h"
#include "platform/ui/UiSnapshot.h"

namespace holdfast {

namespace {

nlohmann::json preferences(const engine::Preferences& store) {
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : store.values())
        std::visit([&prefs, &key = key](const auto& v) { prefs[key] = v; }, value);
    return prefs;
}

}  // namespace

nlohmann::json Snapshot::of(const engine::Scene& scene) {
    const engine::Services& services = scene.services();
    nlohmann::json snapshot = nlohmann::json::object();
    if (services.preferences) snapshot["prefs"] = preferences(*services.preferences);
    snapshot["ui"] = engine::uiSnapshot(scene);
    // update() replaces keys of the same name, so a registered "ui" wins over the one above, while
    // time and now are set afterwards and stay.
    if (services.automation) snapshot.update(services.automation->snapshot.build());
    // 0.9999999 scales to 999999.9, rounds to 1000000 and reads as 1.
    snapshot["time"] = std::round(scene.time() * TimeSteps) / TimeSteps;
    if (services.clock) snapshot["now"] = services.clock->now().toIso();
    return snapshot;
}

nlohmann::json Snapshot::section(const engine::Scene& scene, const std::string& name) {
    const engine::Services& services = scene.services();
    // The same order of precedence as of(): time and now, a registered section, then ui and prefs.
    nlohmann::json part = nlohmann::json::object();
    // Without a clock, "now" falls through to a registered section of that name, which of() would
    // then leave in place too.
    if (name == "time") {
        part[name] = std::round(scene.time() * TimeSteps) / TimeSteps;
    } else if (name == "now" && services.clock) {
        part[name] = services.clock->now().toIso();
    } else if (services.automation && services.automation->snapshot.has(name)) {
        part = services.automation->snapshot.build(name);
    } else if (name == "ui") {
        part[name] = engine::uiSnapshot(scene);
    } else if (name == "prefs" && services.preferences) {
        part[name] = preferences(*services.preferences);
    }
    return part;
}

bool Snapshot::write(const nlohmann::json& snapshot, const std::filesystem::path& file) {
    std::error_code ignored;
    // An error here is not reported by itself: if the folder is missing, the file does not open
    // and the result is false.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::out | std::ios::trunc);
    out << snapshot.dump(2) << '\n';
    // Closing flushes the buffer, so a write that fails only at that point still counts in the
    // result.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace holdfast
