#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Keeps what is on screen as a picture file, for automation that watches a moment frame by frame.
// Only a backend that draws has one.
class FrameGrabber {
public:
    virtual ~FrameGrabber() = default;
    // Writes the frame last drawn as a PNG; the reason when it could not.
    virtual std::optional<std::string> writeFrame(const std::filesystem::path& file) = 0;
};

}  // namespace engine
