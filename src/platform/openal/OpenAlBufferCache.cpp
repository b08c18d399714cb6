/*
 * Turns each clip into one mono 16-bit mixer buffer on first request and answers later requests
 * from a map keyed by the clip's address. The samples come from the clip's memory, or from its
 * file when it has one. The outcome is stored either way, and the destructor deletes the real
 * buffers together.
 */
#include "platform/openal/OpenAlBufferCache.h"

#include <AL/al.h>

#include <cstdint>
#include <limits>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavSampleStream.h"
#include "platform/system/Log.h"

namespace engine {

OpenAlBufferCache::~OpenAlBufferCache() {
    for (auto& [key, entry] : entries_)
        if (entry.buffer != NoBuffer) alDeleteBuffers(1, &entry.buffer);
}

OpenAlBufferCache::Buffer OpenAlBufferCache::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return NoBuffer;
    const auto found = entries_.find(clip.get());
    if (found != entries_.end()) return found->second.buffer;
    const Buffer buffer = upload(*clip);
    entries_.emplace(clip.get(), Entry{clip, buffer});
    return buffer;
}

OpenAlBufferCache::Buffer OpenAlBufferCache::upload(const AudioClip& clip) {
    // A clip kept in its file is read for the upload only: the mixer's copy is the one that stays.
    std::optional<std::vector<std::int16_t>> fromFile;
    if (clip.file()) {
        fromFile = WavSampleStream::readAll(clip);
        if (!fromFile) {
            Log::line("audio: cannot read the samples of clip '" + clip.name() + "'");
            return NoBuffer;
        }
    }
    const auto& samples = fromFile ? *fromFile : clip.samples();
    // The mixer takes the size in bytes as an ALsizei: where that is 32 bits, the limit is
    // 2147483647 / 2 = 1073741823 samples.
    constexpr std::size_t MaxSamples = std::numeric_limits<ALsizei>::max() / sizeof(std::int16_t);
    if (samples.empty() || clip.sampleRate() <= 0 || samples.size() > MaxSamples) return NoBuffer;

    alGetError();  // start from a clean error state so the check below is about this upload
    ALuint buffer = NoBuffer;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        Log::line("audio: no room for clip '" + clip.name() + "'");
        return NoBuffer;
    }
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Log::line("audio: clip '" + clip.name() + "' refused by the mixer");
        // The name exists although the data was refused. It has to be deleted here, because the
        // cache will store only NoBuffer and could not find it again.
        alDeleteBuffers(1, &buffer);
        return NoBuffer;
    }
    return buffer;
}

}  // namespace engine
