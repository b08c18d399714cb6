#include "audio/Sound.h"

#include "persistence/Params.h"
#include "platform/AudioClip.h"
#include "platform/EventLog.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace holdfast {

float Sound::VolumeMusic = 0.8f;
float Sound::VolumeSounds = 1.0f;
float Sound::VolumeSounds2 = 0.8f;
std::map<std::string, std::shared_ptr<const engine::AudioClip>> Sound::MusicDictionnary;
engine::SceneObject* Sound::MusicContainer = nullptr;
engine::AudioSource* Sound::AS_Music = nullptr;
engine::AudioSource* Sound::AS_Music2 = nullptr;
bool Sound::isSecondaryAS = false;
std::map<std::string, std::shared_ptr<const engine::AudioClip>> Sound::SoundDictionnary;
engine::SceneObject* Sound::SoundContainer = nullptr;
engine::AudioSource* Sound::AS_Sound = nullptr;
engine::AudioSource* Sound::AS_Sound2 = nullptr;
engine::AudioSource* Sound::AS_1 = nullptr;
engine::AudioSource* Sound::AS_2 = nullptr;
engine::AudioSource* Sound::AS_3 = nullptr;
MusicState Sound::currentMusic = MusicState::None;
bool Sound::currentSlowed = false;
bool Sound::currentSpeed = false;
float Sound::NeutralTime = 47.352f;
float Sound::SlowedTime = 60.024f;
float Sound::SpeedTime = 32.496f;
// Defined after the three lengths above, so they are already set when these are computed.
float Sound::timeModifierSlowed = Sound::NeutralTime / Sound::SlowedTime;
float Sound::timeModifierSpeed = Sound::SpeedTime / Sound::NeutralTime;
engine::Services* Sound::services_ = nullptr;

namespace {

// The clip of a run variant: "fc01" for Neutral up to "fc12".
std::string variantClip(MusicState state) {
    const int number = static_cast<int>(state);
    return (number < 10 ? "fc0" : "fc") + std::to_string(number);
}

bool isSlowedVariant(MusicState state) {
    return state >= MusicState::MuffledSlowed && state <= MusicState::Slowed;
}

bool isSpeedVariant(MusicState state) {
    return state >= MusicState::MuffledSpeed;
}

}  // namespace

void Sound::OnCreate() {
    services_ = &scene().services();
}

void Sound::recordEffect(const std::string& name) {
    if (services_ != nullptr && services_->events != nullptr)
        services_->events->emit("sound", {{"name", name}});
}

void Sound::recordMusic(MusicState state) {
    if (services_ == nullptr || services_->events == nullptr) return;
    nlohmann::json fields{{"state", std::string(toString(state))}};
    if (state == MusicState::Lobby) fields["clip"] = "LobbyMusic";
    if (state > MusicState::Lobby) fields["clip"] = variantClip(state);
    services_->events->emit("music", std::move(fields));
}

void Sound::PlaySound1(const std::string& name) {
    if (Params::sound) recordEffect(name);
}

void Sound::PlaySound1(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (Params::sound) recordEffect(clip->name());
}

void Sound::PlaySound2(const std::string& name) {
    if (Params::sound) recordEffect(name);
}

void Sound::PlaySound2(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (Params::sound) recordEffect(clip->name());
}

void Sound::PlaySound2StopandPlay(const std::string& name) {
    if (Params::sound) recordEffect(name);
}

void Sound::PlaySound2StopandPlay(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (Params::sound) recordEffect(clip->name());
}

void Sound::Play1(const std::string& name, float pitch) {
    (void)pitch;
    if (Params::sound) recordEffect(name);
}

void Sound::Play2(const std::string& name, float pitch) {
    (void)pitch;
    if (Params::sound) recordEffect(name);
}

void Sound::Play3(const std::string& name, float pitch) {
    (void)pitch;
    if (Params::sound) recordEffect(name);
}

void Sound::Stop1() {}
void Sound::Stop2() {}
void Sound::Stop3() {}
void Sound::StopSound() {}

void Sound::PlayMusic(MusicState musicState) {
    if (!Params::music || musicState == currentMusic) return;
    if (musicState == MusicState::None) {
        currentMusic = MusicState::None;
        return;
    }
    if (musicState == MusicState::Lobby) {
        LobbyMusic();
        return;
    }
    currentSlowed = isSlowedVariant(musicState);
    currentSpeed = isSpeedVariant(musicState);
    currentMusic = musicState;
    isSecondaryAS = !isSecondaryAS;
    recordMusic(musicState);
}

void Sound::LobbyMusic() {
    currentMusic = MusicState::Lobby;
    isSecondaryAS = false;
    recordMusic(MusicState::Lobby);
}

void Sound::StopMusic() {
    currentMusic = MusicState::None;
    isSecondaryAS = false;
    recordMusic(MusicState::None);
}

void Sound::resetStatics() {
    VolumeMusic = 0.8f;
    VolumeSounds = 1.0f;
    VolumeSounds2 = 0.8f;
    MusicDictionnary.clear();
    MusicContainer = nullptr;
    AS_Music = nullptr;
    AS_Music2 = nullptr;
    isSecondaryAS = false;
    SoundDictionnary.clear();
    SoundContainer = nullptr;
    AS_Sound = nullptr;
    AS_Sound2 = nullptr;
    AS_1 = nullptr;
    AS_2 = nullptr;
    AS_3 = nullptr;
    currentMusic = MusicState::None;
    currentSlowed = false;
    currentSpeed = false;
    NeutralTime = 47.352f;
    SlowedTime = 60.024f;
    SpeedTime = 32.496f;
    timeModifierSlowed = NeutralTime / SlowedTime;
    timeModifierSpeed = SpeedTime / NeutralTime;
    services_ = nullptr;
}

}  // namespace holdfast
