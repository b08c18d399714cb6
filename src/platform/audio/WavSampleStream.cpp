/*
 * Keeps a file open together with the index of the next frame, and turns bytes into mono samples
 * on request. seek clamps the index and moves the file to match; read continues from there and
 * advances the index by what it got. Once a seek fails or a read falls short, ok() stays false and
 * later reads return 0.
 */
#include "platform/audio/WavSampleStream.h"

#include <algorithm>

namespace engine {

namespace {

std::int16_t sampleAt(const std::uint8_t* bytes) {
    return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

WavSampleStream::WavSampleStream(const AudioClip::FileSamples& file)
    : in_(file.path, std::ios::binary),
      offset_(file.offset),
      frames_(file.frames),
      channels_(std::clamp(file.channels, 1, 2)) {
    seek(0);
}

void WavSampleStream::seek(std::size_t frame) {
    // Keeps next_ at or below frames_, so the subtraction in read cannot wrap.
    next_ = std::min(frame, frames_);
    if (!in_.is_open()) return;
    // Clears flags left by an earlier read, since seekg does nothing on a failed stream.
    in_.clear();
    // Frame 100 of a stereo file lies 400 bytes after the offset.
    const std::uint64_t at = offset_ + static_cast<std::uint64_t>(next_) * channels_ * 2;
    if (!in_.seekg(static_cast<std::streamoff>(at))) failed_ = true;
}

std::size_t WavSampleStream::read(std::span<std::int16_t> into) {
    if (!ok()) return 0;
    const std::size_t wanted = std::min(into.size(), frames_ - next_);
    const std::size_t frameBytes = static_cast<std::size_t>(channels_) * 2;
    bytes_.resize(wanted * frameBytes);
    in_.read(reinterpret_cast<char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    // A frame cut off by the end of the file is not counted.
    const std::size_t got = static_cast<std::size_t>(std::max<std::streamsize>(in_.gcount(), 0)) / frameBytes;
    if (got < wanted) failed_ = true;  // the file is shorter than its header said
    for (std::size_t i = 0; i < got; ++i) {
        const std::uint8_t* frame = bytes_.data() + i * frameBytes;
        into[i] = channels_ == 1 ? sampleAt(frame)
                                 : static_cast<std::int16_t>((sampleAt(frame) + sampleAt(frame + 2)) / 2);
    }
    next_ += got;
    return got;
}

std::optional<std::vector<std::int16_t>> WavSampleStream::readAll(const AudioClip& clip) {
    const AudioClip::FileSamples* file = clip.file();
    if (!file) return std::nullopt;
    WavSampleStream stream(*file);
    std::vector<std::int16_t> samples(stream.frames());
    // A partial result is discarded, so callers get the whole clip or nothing.
    if (stream.read(samples) != samples.size()) return std::nullopt;
    return samples;
}

}  // namespace engine
