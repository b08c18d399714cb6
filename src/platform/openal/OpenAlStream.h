#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavSampleStream.h"

namespace engine {

// A long clip played on one mixer source from a few queued buffers, each refilled from the clip's
// file once the mixer has played it, so only about two seconds of a music loop are ever in memory.
// A queue cannot loop in the mixer: the wrap is made here, and a buffer never spans it, so each
// queued buffer knows which part of the clip it holds and the position is exact across the wrap.
// The owner makes its context current around every call.
class OpenAlStream {
public:
    static constexpr std::size_t BufferCount = 4;
    static constexpr double BufferSeconds = 0.5;

    // Takes the clip's file; plays on source, which the owner keeps and which must be free.
    OpenAlStream(unsigned int source, std::shared_ptr<const AudioClip> clip);
    OpenAlStream(const OpenAlStream&) = delete;
    OpenAlStream& operator=(const OpenAlStream&) = delete;
    // Stops the source and takes the buffers back.
    ~OpenAlStream();

    // The file could be opened and the mixer gave the buffers.
    bool ok() const { return ok_; }
    // Queues the clip from that second on a stopped source: the next play starts there.
    void start(double seconds);
    void setLoop(bool loop) { loop_ = loop; }
    // Once a frame: played buffers take the next samples; a source that ran dry while the game was
    // busy plays on from where its samples ran out, unless it is held.
    void refill(bool held);
    // Seconds into the clip of what is being heard.
    double position() const;
    // Every sample to play has been played (never, when looping).
    bool ended() const;

private:
    struct Queued {
        unsigned int buffer;
        std::size_t firstFrame;
        std::size_t frames;
    };

    bool moreToRead() const;
    // Fills buffer with the next samples and queues it; false when there are none.
    bool queueNext(unsigned int buffer);

    unsigned int source_;
    std::shared_ptr<const AudioClip> clip_;
    WavSampleStream file_;
    std::size_t bufferFrames_;
    std::vector<unsigned int> free_;
    std::deque<Queued> queued_;
    std::vector<std::int16_t> scratch_;
    bool loop_ = false;
    bool ok_ = false;
};

}  // namespace engine
