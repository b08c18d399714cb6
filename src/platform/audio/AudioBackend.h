#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>

namespace engine {

class AudioClip;
class EventLog;

// What a channel asks of the sound device. A voice is one channel: on a device it is one mixer
// source holding the channel's own clip; its one-shots are mixed in beside it (on a device, from a
// small pool of extra sources tagged with their voice). Every call on an unknown voice is ignored.
class AudioBackend {
public:
    using Voice = std::uint32_t;
    static constexpr Voice NoVoice = 0;

    virtual ~AudioBackend() = default;

    // A new voice: stopped, not paused, gain 1, pitch 1, in the middle, no loop.
    virtual Voice createVoice() = 0;
    // Releases the voice and stops its one-shots.
    virtual void destroyVoice(Voice voice) = 0;

    // Starts clip on the voice at `from` seconds, replacing what the voice played; one-shots carry on.
    // A null clip is ignored.
    virtual void play(Voice voice, std::shared_ptr<const AudioClip> clip, double from) = 0;
    // Stops the voice's own clip; the position goes back to 0. One-shots carry on.
    virtual void stop(Voice voice) = 0;
    // Ends every one-shot of the voice.
    virtual void stopOneShots(Voice voice) = 0;
    // Moves the voice's clip to that second, clamped into the clip.
    virtual void seek(Voice voice, double seconds) = 0;
    // Gain 0..1; one-shots sound at this gain times their own scale and follow changes.
    virtual void setGain(Voice voice, float gain) = 0;
    // Playback rate, 0..3 (0 holds the position); one-shots follow it too.
    virtual void setPitch(Voice voice, float pitch) = 0;
    // Where the voice sounds between the speakers, -1 (left) to 1 (right), 0 in the middle (the
    // default); out-of-range values are clamped, NaN is the middle. Its one-shots follow, sounding too.
    virtual void setPan(Voice voice, float pan) = 0;
    // Whether the voice's own clip wraps at its end (one-shots never loop).
    virtual void setLoop(Voice voice, bool loop) = 0;
    // Silences the voice and its one-shots where they are; resume carries on from there.
    virtual void pause(Voice voice) = 0;
    virtual void resume(Voice voice) = 0;
    // Mixes clip in at gain × volumeScale without touching the voice's own clip; several overlap.
    // A device backend may cap how many sound at once (its pool) by cutting the oldest.
    virtual void playOneShot(Voice voice, std::shared_ptr<const AudioClip> clip, float volumeScale) = 0;

    // Seconds into the voice's own clip; 0 when it is not playing.
    virtual double position(Voice voice) const = 0;
    // The voice's clip was started and has neither ended nor been stopped (a paused one counts).
    virtual bool isPlaying(Voice voice) const = 0;
    // One-shots of the voice that have not finished.
    virtual std::size_t oneShotCount(Voice voice) const = 0;

    // Once a frame with the frame's game delta: the null backend advances playback by it, a device
    // backend reclaims finished one-shot sources.
    virtual void update(double gameDelta) = 0;

    // Where "sound" events go (null: nowhere).
    void setEventLog(EventLog* events) { events_ = events; }
    // Music channels report their own switches, so their clips stay out of the "sound" events.
    void setReportsPlays(Voice voice, bool reports);

protected:
    // The pan a backend keeps for a requested one: clamped into -1..1, NaN in the middle.
    static float clampedPan(float pan);
    // Every backend calls this when a clip really starts on a voice: it writes the "sound" event.
    void reportPlayed(Voice voice, const AudioClip& clip) const;

private:
    EventLog* events_ = nullptr;
    std::unordered_set<Voice> quietVoices_;
};

}  // namespace engine
