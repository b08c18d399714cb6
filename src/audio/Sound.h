#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/MusicState.h"
#include "platform/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
class SceneObject;
struct Services;
}  // namespace engine

namespace holdfast {

// The audio service: effect channels and the adaptive music, used through static operations so
// any part plays an effect by clip name. Effects obey Params::sound, music requests Params::music.
// This form records every request in the event log ("sound" with the clip name, "music" with the
// state) and keeps the music state; the channels come with the audio service proper.
struct Sound : engine::ComponentOf<Sound> {
    static constexpr const char* TypeName = "Sound";

    static float VolumeMusic;
    static float VolumeSounds;
    static float VolumeSounds2;
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>> MusicDictionnary;
    static engine::SceneObject* MusicContainer;
    static engine::AudioSource* AS_Music;
    static engine::AudioSource* AS_Music2;
    static bool isSecondaryAS;  // the next run variant goes to AS_Music2
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>> SoundDictionnary;
    static engine::SceneObject* SoundContainer;
    static engine::AudioSource* AS_Sound;   // overlapping one-shots
    static engine::AudioSource* AS_Sound2;  // one clip at a time, restartable
    static engine::AudioSource* AS_1;       // pitched one-shots
    static engine::AudioSource* AS_2;
    static engine::AudioSource* AS_3;
    static MusicState currentMusic;
    static bool currentSlowed;
    static bool currentSpeed;
    static float NeutralTime;  // seconds of one pass of the piece at normal tempo
    static float SlowedTime;
    static float SpeedTime;
    static float timeModifierSlowed;
    static float timeModifierSpeed;

    // Takes the scene's services for the static operations.
    void OnCreate() override;

    // Effects.
    static void PlaySound1(const std::string& name);
    static void PlaySound1(const std::shared_ptr<const engine::AudioClip>& clip);
    static void PlaySound2(const std::string& name);
    static void PlaySound2(const std::shared_ptr<const engine::AudioClip>& clip);
    static void PlaySound2StopandPlay(const std::string& name);
    static void PlaySound2StopandPlay(const std::shared_ptr<const engine::AudioClip>& clip);
    static void Play1(const std::string& name, float pitch = 1.0f);
    static void Play2(const std::string& name, float pitch = 1.0f);
    static void Play3(const std::string& name, float pitch = 1.0f);
    static void Stop1();
    static void Stop2();
    static void Stop3();
    static void StopSound();

    // Music.
    static void PlayMusic(MusicState musicState);
    static void LobbyMusic();
    static void StopMusic();

    // The services the static operations write to (event log); set at creation or by tests.
    static void useServices(engine::Services* services) { services_ = services; }
    // Back to the values at program start (test fixtures).
    static void resetStatics();

private:
    static void recordEffect(const std::string& name);
    static void recordMusic(MusicState state);
    static engine::Services* services_;
};

}  // namespace holdfast
