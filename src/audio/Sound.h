#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/audio/AudioSource.h"  // the channels are public: other parts switch them on and off
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "vocabulary/MusicState.h"

namespace engine {
class SceneObject;
struct Services;
}  // namespace engine

namespace holdfast {

// The audio service: seven channels, the effect and music clips by name, and the adaptive music.
// Everything is static so that any part of the game plays an effect by clip name. Effects obey
// Params::sound, music requests Params::music. The device reports each clip it starts ("sound");
// the music reports each variant it starts, with its place in the piece, and each stop ("music").
struct Sound : engine::ComponentOf<Sound> {
    static constexpr const char* TypeName = "Sound";
    static constexpr const char* SoundFolder = "Sounds";  // effect clips
    static constexpr const char* MusicFolder = "Musics";  // "LobbyMusic" and "fc01" to "fc12"
    static constexpr const char* LobbyClip = "LobbyMusic";
    // A carried-over place stops this far short of the end of the new variant.
    static constexpr float EndMargin = 0.1f;

    using Dictionary = std::map<std::string, std::shared_ptr<const engine::AudioClip>>;

    static float VolumeMusic;
    static float VolumeSounds;
    static float VolumeSounds2;
    static Dictionary MusicDictionnary;
    static engine::SceneObject* MusicContainer;
    static engine::AudioSource* AS_Music;
    static engine::AudioSource* AS_Music2;
    static bool isSecondaryAS;  // the next run variant goes to AS_Music2
    static Dictionary SoundDictionnary;
    static engine::SceneObject* SoundContainer;  // the object named "FXContainer"
    static engine::AudioSource* AS_Sound;        // overlapping one-shots
    static engine::AudioSource* AS_Sound2;       // one clip at a time, restartable
    static engine::AudioSource* AS_1;            // pitched one-shots
    static engine::AudioSource* AS_2;            // the hazard's: panned where its blade is
    static engine::AudioSource* AS_3;
    static MusicState currentMusic;
    static bool currentSlowed;
    static bool currentSpeed;
    static float NeutralTime;  // seconds of one pass of the piece at normal tempo
    static float SlowedTime;
    static float SpeedTime;
    static float timeModifierSlowed;  // NeutralTime / SlowedTime
    static float timeModifierSpeed;   // SpeedTime / NeutralTime

    // Builds the channels, loads every clip, starts the music loader and sets Params::soundloaded.
    void OnCreate() override;

    // Effects. The name forms fail on an unknown name even with sound off; Play1 to Play3 test the
    // setting first and leave their channel's pitch alone when it is off.
    static void PlaySound1(const std::string& name);
    // The interface click of a pressed button, on the first effect channel ("Click" by name).
    void Click();
    static void PlaySound1(const std::shared_ptr<const engine::AudioClip>& clip);
    static void PlaySound2(const std::string& name);
    static void PlaySound2(const std::shared_ptr<const engine::AudioClip>& clip);
    static void PlaySound2StopandPlay(const std::string& name);
    static void PlaySound2StopandPlay(const std::shared_ptr<const engine::AudioClip>& clip);
    static void Play1(const std::string& name, float pitch = 1.0f);
    static void Play2(const std::string& name, float pitch = 1.0f);
    static void Play3(const std::string& name, float pitch = 1.0f);
    // A sound of the hazard's blade: mixed in on the hazard's channel, at its pitch and pan, as
    // PlaySound1 would (obeys Params::sound).
    static void PlayHazard(const std::shared_ptr<const engine::AudioClip>& clip);
    // Places the hazard's channel between the speakers, -1 (left) to 1 (right); nothing before the
    // channels exist.
    static void PanHazard(float pan);
    static void Stop1();
    static void Stop2();
    static void Stop3();
    // Every effect channel; the music plays on.
    static void StopSound();

    // Music. A run state starts on the other channel at the same place in the piece.
    static void PlayMusic(MusicState musicState);
    static void LobbyMusic();
    static void StopMusic();

    // The music loader: fills MusicDictionnary at once, then waits for the boot object's `loaded`
    // and starts the lobby piece unless music is off or the first launch is unfinished.
    engine::Routine LoadAsyncMusic();

    // The "music" section of the automation snapshot.
    static nlohmann::json snapshot();

    // The services the static operations write to (event log); set at creation or by tests.
    static void useServices(engine::Services* services) { services_ = services; }
    // Back to the values at program start (test fixtures).
    static void resetStatics();

    const engine::OperationTable& operations() const override;

private:
    void buildMusicChannels();
    void buildEffectChannels();
    void loadClips(const char* folder, Dictionary& into) const;
    void registerSnapshot();

    static void reportMusic(MusicState state, const engine::AudioSource& channel);
    static engine::Services* services_;
};

}  // namespace holdfast
