#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class Scene;
}

namespace holdfast {

// The automation's view of the running game: "time" (game seconds), "now" (the device's local
// time, ISO), "prefs" (every preference) and "ui" (every named UI object), then every section
// registered with the scene's automation services; a registered section of the same name wins,
// except over time and now.
class Snapshot {
public:
    // Game time is shown to the microsecond, so sixty frames of 1/60 s read as 1 second.
    static constexpr double TimeSteps = 1e6;  // per second

    static nlohmann::json of(const engine::Scene& scene);
    // The one section of that name, alone in an object, as of() would show it; an empty object when
    // the snapshot has none. An expect line needs only the section its path starts in.
    static nlohmann::json section(const engine::Scene& scene, const std::string& name);
    // Writes the snapshot as indented JSON, making missing folders; false if it could not be written.
    static bool write(const nlohmann::json& snapshot, const std::filesystem::path& file);
};

}  // namespace holdfast
