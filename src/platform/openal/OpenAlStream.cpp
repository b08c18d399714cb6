/*
 * Feeds one mixer source from a clip's file through a few buffers that go round: free_ holds the
 * idle ones, queued_ mirrors the source's queue in order, and queueNext fills a buffer and queues
 * it. start empties the queue and fills it from a given second; after that refill has to be called
 * regularly to take back played buffers and queue more.
 */
#include "platform/openal/OpenAlStream.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

ALint streamSourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Stops the source and empties its queue (the buffers stay ours).
void clearQueue(ALuint source) {
    alSourceStop(source);
    // Setting buffer 0 detaches the whole queue at once, which the mixer allows only on a source
    // that is not playing or paused.
    alSourcei(source, AL_BUFFER, 0);
    // Rewinding leaves the source in its initial state rather than stopped, so refill does not
    // take a freshly filled source for one that ran dry and start it.
    alSourceRewind(source);
}

}  // namespace

// The clip must not be null and must have a file, as both are dereferenced here. At 44100 Hz a
// buffer holds 22050 frames.
OpenAlStream::OpenAlStream(unsigned int source, std::shared_ptr<const AudioClip> clip)
    : source_(source),
      clip_(std::move(clip)),
      file_(*clip_->file()),
      bufferFrames_(std::max<std::size_t>(
          1, static_cast<std::size_t>(std::lround(BufferSeconds * clip_->sampleRate())))) {
    if (!file_.ok() || file_.frames() == 0 || clip_->sampleRate() <= 0) return;
    alGetError();  // start clean so the check is about these buffers
    free_.resize(BufferCount);
    alGenBuffers(static_cast<ALsizei>(free_.size()), free_.data());
    if (alGetError() != AL_NO_ERROR) {
        free_.clear();
        return;
    }
    scratch_.resize(bufferFrames_);
    ok_ = true;
}

OpenAlStream::~OpenAlStream() {
    if (!ok_) return;
    clearQueue(source_);
    // Queued buffers join the free ones so that one call deletes them all; the queue was cleared
    // first because the mixer will not delete a buffer in use.
    for (const Queued& queued : queued_) free_.push_back(queued.buffer);
    alDeleteBuffers(static_cast<ALsizei>(free_.size()), free_.data());
}

void OpenAlStream::start(double seconds) {
    if (!ok_) return;
    clearQueue(source_);
    for (const Queued& queued : queued_) free_.push_back(queued.buffer);
    queued_.clear();
    const double frame = std::isnan(seconds) ? 0.0 : std::max(0.0, seconds) * clip_->sampleRate();
    // Stays on the last frame at most, so a start past the end still has something to queue. The
    // subtraction cannot wrap, since ok_ implies at least one frame.
    file_.seek(std::min(static_cast<std::size_t>(std::llround(frame)), file_.frames() - 1));
    while (!free_.empty() && queueNext(free_.back())) free_.pop_back();
}

bool OpenAlStream::moreToRead() const {
    if (!file_.ok()) return false;
    return loop_ || file_.nextFrame() < file_.frames();
}

bool OpenAlStream::queueNext(unsigned int buffer) {
    if (!moreToRead()) return false;
    if (file_.nextFrame() >= file_.frames()) file_.seek(0);  // looping: wrap to the start
    const std::size_t first = file_.nextFrame();
    const std::size_t frames = file_.read(scratch_);
    if (frames == 0) return false;
    alBufferData(buffer, AL_FORMAT_MONO16, scratch_.data(),
                 static_cast<ALsizei>(frames * sizeof(std::int16_t)), clip_->sampleRate());
    alSourceQueueBuffers(source_, 1, &buffer);
    queued_.push_back(Queued{buffer, first, frames});
    return true;
}

void OpenAlStream::refill(bool held) {
    if (!ok_) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // The mixer releases buffers from the front of its queue, so the front record is the matching
    // one.
    for (; processed > 0 && !queued_.empty(); --processed) {
        ALuint buffer = queued_.front().buffer;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        queued_.pop_front();
        free_.push_back(buffer);
    }
    while (!free_.empty() && queueNext(free_.back())) free_.pop_back();
    if (!held && !queued_.empty() && streamSourceState(source_) == AL_STOPPED) alSourcePlay(source_);
}

double OpenAlStream::position() const {
    const double rate = clip_->sampleRate();
    if (queued_.empty())
        return static_cast<double>(file_.nextFrame() % std::max<std::size_t>(file_.frames(), 1)) / rate;
    // A source that ran dry has played its whole queue.
    if (streamSourceState(source_) == AL_STOPPED)
        return static_cast<double>((queued_.back().firstFrame + queued_.back().frames) % file_.frames()) /
               rate;
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    // The offset counts from the start of the whole queue. With buffers of 22050 frames, offset
    // 30000 falls in the second, 7950 frames past its firstFrame.
    auto left = static_cast<std::size_t>(std::max(offset, 0));
    for (const Queued& queued : queued_) {
        if (left < queued.frames) return static_cast<double>(queued.firstFrame + left) / rate;
        left -= queued.frames;
    }
    return static_cast<double>(queued_.back().firstFrame + queued_.back().frames) / rate;
}

bool OpenAlStream::ended() const {
    if (!ok_) return true;
    // A stopped source alone is not the end: it may have run dry with samples still to come.
    return !moreToRead() && streamSourceState(source_) == AL_STOPPED;
}

}  // namespace engine
