#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/openal/OpenAlBufferCache.h"
#include "platform/openal/OpenAlDevice.h"
#include "platform/openal/OpenAlStream.h"

namespace engine {

// The sound device through the mixer: each voice is one mixer source holding its channel's clip, and
// one-shots play on a small shared pool of extra sources, each tagged with the voice that started it.
// Every source sits relative to the listener, one unit away: straight ahead unless its voice is
// panned, so interface sounds are never panned.
// Clips are uploaded to the mixer once, on first use; the game's boot preloads them all so that
// nothing is copied while playing. Long clips kept in their files (the music) are streamed instead:
// the voice plays them from a few buffers refilled at every update. Where the mixer cannot stream,
// setStreaming(false) uploads them whole like the rest. A paused voice, or one at pitch 0, holds its
// sources where they are.
class OpenAlBackend : public AudioBackend {
public:
    static constexpr std::size_t DefaultOneShotSources = 16;
    // Clips kept in their files and longer than this are streamed to a voice rather than uploaded.
    static constexpr double StreamLongerThanSeconds = 5.0;

    struct Opened {
        std::unique_ptr<OpenAlBackend> backend;  // null when no device could be opened
        std::string error;                       // why, when backend is null: one line for the log
        explicit operator bool() const { return backend != nullptr; }
    };

    // Plays on the named output device, or the default one when the name is empty.
    static Opened open(const std::string& deviceName = {},
                       std::size_t oneShotSources = DefaultOneShotSources);
    // Mixes into memory only when render is called: for tests, which need no sound card.
    static Opened openLoopback(int sampleRate, std::size_t oneShotSources = DefaultOneShotSources);

    // Takes an open device (not null); the pool gets as many of oneShotSources as the mixer grants.
    OpenAlBackend(std::unique_ptr<OpenAlDevice> device, std::size_t oneShotSources);
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;
    ~OpenAlBackend() override;

    // Uploads the clip now so that its first play costs nothing (a streamed clip: checks that its file
    // opens); false if the mixer cannot hold it.
    bool preload(const std::shared_ptr<const AudioClip>& clip);
    // On by default; off, every clip is uploaded whole on first use.
    void setStreaming(bool streaming) { streaming_ = streaming; }
    // Whether the clip plays from its file on a voice.
    bool streams(const AudioClip& clip) const;
    // Clips uploaded so far (or tried and refused).
    std::size_t uploadedClipCount() const { return buffers_.size(); }
    // One-shots that can sound at once.
    std::size_t oneShotCapacity() const { return oneShots_.size(); }
    int sampleRate() const { return device_->sampleRate(); }
    // Loopback only: mixes that many frames, returned as interleaved stereo; empty on a real device.
    std::vector<float> render(std::size_t frames);

    Voice createVoice() override;
    void destroyVoice(Voice voice) override;
    void play(Voice voice, std::shared_ptr<const AudioClip> clip, double from) override;
    void stop(Voice voice) override;
    void stopOneShots(Voice voice) override;
    void seek(Voice voice, double seconds) override;
    void setGain(Voice voice, float gain) override;
    void setPitch(Voice voice, float pitch) override;
    void setPan(Voice voice, float pan) override;
    void setLoop(Voice voice, bool loop) override;
    void pause(Voice voice) override;
    void resume(Voice voice) override;
    void playOneShot(Voice voice, std::shared_ptr<const AudioClip> clip, float volumeScale) override;
    double position(Voice voice) const override;
    bool isPlaying(Voice voice) const override;
    std::size_t oneShotCount(Voice voice) const override;
    void update(double gameDelta) override;

private:
    using Source = unsigned int;  // the mixer's source name

    struct VoiceState {
        Source source = 0;
        std::shared_ptr<const AudioClip> clip;
        std::unique_ptr<OpenAlStream> stream;  // while a streamed clip is on the voice
        float gain = 1.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        bool loop = false;
        bool paused = false;
        // Paused, or at pitch 0 (which the mixer cannot play): the sources stand still.
        bool held() const { return paused || !(pitch > 0.0f); }
    };
    struct OneShotSlot {
        Source source = 0;
        Voice owner = NoVoice;
        float volumeScale = 1.0f;
        std::uint64_t startedAt = 0;  // start order, to find the oldest when the pool is full
    };

    VoiceState* find(Voice voice);
    const VoiceState* find(Voice voice) const;
    // Pauses or resumes the voice's sources to match its held state.
    void applyHold(Voice voice, const VoiceState& state);
    // Starts the voice's source from where it stands: paused straight away when the voice is held.
    static void startSource(const VoiceState& state);
    void playStreamed(VoiceState& state, double from);
    // Started and neither ended nor stopped, streamed or not.
    static bool voiceSounding(const VoiceState& state);
    // A slot whose one-shot is over, else the oldest one (cut short).
    OneShotSlot& claimSlot();
    void release(OneShotSlot& slot);
    bool makeSource(Source& source);

    std::unique_ptr<OpenAlDevice> device_;
    OpenAlBufferCache buffers_;  // after the device: buffers go before it closes
    std::map<Voice, VoiceState> voices_;
    std::vector<OneShotSlot> oneShots_;
    Voice next_ = NoVoice + 1;
    std::uint64_t started_ = 0;
    bool reportedNoSource_ = false;
    bool streaming_ = true;
};

}  // namespace engine
