#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

// The headless sound device: nothing is heard, but every voice and one-shot keeps its place, advanced
// by game time × pitch, so that positions, loops and overlaps are the same as on a device.
class NullAudioBackend : public AudioBackend {
public:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;
        double position = 0.0;
    };
    struct VoiceState {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;
        bool playing = false;
        bool paused = false;
        bool loop = false;
        float gain = 1.0f;
        float pitch = 1.0f;
        float pan = 0.0f;  // -1 left .. 1 right
        std::vector<OneShot> oneShots;
    };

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

    // The whole state of a voice, for tests and the automation snapshot; null if unknown.
    const VoiceState* find(Voice voice) const;
    std::size_t voiceCount() const { return voices_.size(); }

private:
    VoiceState* findMutable(Voice voice);
    static void advance(VoiceState& voice, double seconds);

    std::map<Voice, VoiceState> voices_;
    Voice next_ = NoVoice + 1;
};

}  // namespace engine
