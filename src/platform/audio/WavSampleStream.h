#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

// Reads a clip's samples from its WAV file a piece at a time, folded to mono as a whole read folds
// them. The file may have changed since its header was read: a short read ends the samples early,
// it never reads past the data the header described.
class WavSampleStream {
public:
    explicit WavSampleStream(const AudioClip::FileSamples& file);

    // The file could be opened.
    bool ok() const { return in_.is_open() && !failed_; }
    std::size_t frames() const { return frames_; }
    // The next read starts at that frame (clamped to the end).
    void seek(std::size_t frame);
    std::size_t nextFrame() const { return next_; }
    // Fills `into` from the next frame on; the frames written (fewer at the end or on a short read).
    std::size_t read(std::span<std::int16_t> into);

    // Every sample of a clip kept in its file; none if the file cannot be read whole.
    static std::optional<std::vector<std::int16_t>> readAll(const AudioClip& clip);

private:
    std::ifstream in_;
    std::uint64_t offset_;
    std::size_t frames_;
    int channels_;
    std::size_t next_ = 0;
    bool failed_ = false;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
