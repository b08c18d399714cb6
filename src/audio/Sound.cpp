/*
 * Plays the game's effects and its adaptive music through static channels and clip dictionaries
 * that OnCreate() fills, so that must run before anything is played. Effects are found by name or
 * passed as clips, and go to one of five effect channels. Music alternates between two channels:
 * PlayMusic() starts the new variant on one at the place the other had reached, converted for
 * tempo, then swaps their roles. A missing channel or unknown clip raises a Fault, while music
 * changes that really sound are written to the event log.
 */
#include "audio/Sound.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "persistence/Params.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/automation/Automation.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/system/EventLog.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"

namespace holdfast {

float Sound::VolumeMusic = 0.8f;
float Sound::VolumeSounds = 1.0f;
float Sound::VolumeSounds2 = 0.8f;
Sound::Dictionary Sound::MusicDictionnary;
engine::SceneObject* Sound::MusicContainer = nullptr;
engine::AudioSource* Sound::AS_Music = nullptr;
engine::AudioSource* Sound::AS_Music2 = nullptr;
bool Sound::isSecondaryAS = false;
Sound::Dictionary Sound::SoundDictionnary;
engine::SceneObject* Sound::SoundContainer = nullptr;
engine::AudioSource* Sound::AS_Sound = nullptr;
engine::AudioSource* Sound::AS_Sound2 = nullptr;
engine::AudioSource* Sound::AS_1 = nullptr;
engine::AudioSource* Sound::AS_2 = nullptr;
engine::AudioSource* Sound::AS_3 = nullptr;
MusicState Sound::currentMusic = MusicState::None;
bool Sound::currentSlowed = false;
bool Sound::currentSpeed = false;
// The three lengths describe one pass of the same piece at each tempo; their ratios turn a place
// in one variant into the matching place in another.
float Sound::NeutralTime = 47.352f;
float Sound::SlowedTime = 60.024f;
float Sound::SpeedTime = 32.496f;
// Defined after the three lengths above, so they are already set when these are computed.
float Sound::timeModifierSlowed = Sound::NeutralTime / Sound::SlowedTime;
float Sound::timeModifierSpeed = Sound::SpeedTime / Sound::NeutralTime;
engine::Services* Sound::services_ = nullptr;

namespace {

enum class Tempo { Normal, Slowed, Fast };

// The clip is a key into MusicDictionnary; the tempo tells how to convert the place when switching
// to or from this variant.
struct Variant {
    const char* clip;
    Tempo tempo;
};

// The run variants in MusicState order, Neutral (1) to MuffledRichSpeed (12).
constexpr std::array<Variant, 12> RunVariants{{{"fc01", Tempo::Normal},
                                               {"fc02", Tempo::Normal},
                                               {"fc03", Tempo::Normal},
                                               {"fc04", Tempo::Normal},
                                               {"fc05", Tempo::Slowed},
                                               {"fc06", Tempo::Slowed},
                                               {"fc07", Tempo::Slowed},
                                               {"fc08", Tempo::Slowed},
                                               {"fc09", Tempo::Fast},
                                               {"fc10", Tempo::Fast},
                                               {"fc11", Tempo::Fast},
                                               {"fc12", Tempo::Fast}}};

// Turns the state's number into a table index: state 5 gives index 4, which is "fc05", slowed.
// States outside the run range raise a Fault, so PlayMusic() deals with None and Lobby before
// calling this. The table must keep the order of the enum.
const Variant& variantOf(MusicState state) {
    const int index = static_cast<int>(state) - static_cast<int>(MusicState::Neutral);
    if (index < 0 || index >= static_cast<int>(RunVariants.size()))
        throw engine::Fault("no run music for state " + std::to_string(static_cast<int>(state)));
    return RunVariants[static_cast<std::size_t>(index)];
}

// Describes the run variant started last, from the two flags PlayMusic() sets. It has to be read
// before those flags are changed for the next variant.
Tempo currentTempo() {
    if (Sound::currentSlowed) return Tempo::Slowed;
    if (Sound::currentSpeed) return Tempo::Fast;
    return Tempo::Normal;
}

// The same place in the piece at the new tempo: t × new length / old length, worked out in the
// order the tempo ratios were tuned with, in single precision.
float carriedOver(float t, Tempo from, Tempo to) {
    // At 10 s in the normal variant the matching place is about 12.68 s in the slowed one (10 /
    // 0.789) and 6.86 s in the fast one (10 × 0.686). Slowed and fast convert into each other by
    // way of the normal tempo, so 12.68 s slowed also gives 6.86 s fast.
    const float slowed = Sound::timeModifierSlowed;
    const float speed = Sound::timeModifierSpeed;
    switch (from) {
        case Tempo::Normal:
            if (to == Tempo::Slowed) return t / slowed;
            if (to == Tempo::Fast) return t * speed;
            return t;
        case Tempo::Slowed:
            if (to == Tempo::Normal) return t * slowed;
            if (to == Tempo::Fast) return t * slowed * speed;
            return t;
        case Tempo::Fast:
            if (to == Tempo::Normal) return t / speed;
            if (to == Tempo::Slowed) return t / speed / slowed;
            return t;
    }
    return t;
}

// Channels exist only once the audio service is created; using one before is a programming fault.
engine::AudioSource& channel(engine::AudioSource* source) {
    if (source == nullptr) throw engine::Fault("the audio service has no channels yet");
    return *source;
}

// Uses find() so that an unknown name raises a Fault instead of adding an empty entry. The result
// refers into the dictionary and stays valid until that entry is removed, as resetStatics() does.
const std::shared_ptr<const engine::AudioClip>& lookup(const Sound::Dictionary& clips,
                                                       const std::string& name, std::string_view kind) {
    const auto it = clips.find(name);
    if (it == clips.end()) throw engine::Fault("no " + std::string(kind) + " clip '" + name + "'");
    return it->second;
}

const std::shared_ptr<const engine::AudioClip>& present(
    const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!clip) throw engine::Fault("no clip to play");
    return clip;
}

engine::AudioSource& addChannel(engine::SceneObject& container, float volume) {
    engine::AudioSource& source = container.AddComponent<engine::AudioSource>();
    source.setVolume(volume);
    return source;
}

// The setting is tested before the lookup, so with sound off even an unknown name passes quietly
// and the channel is not needed. The pitch stays on the channel after the call.
void playPitched(engine::AudioSource* source, const std::string& name, float pitch) {
    if (!Params::sound) return;
    engine::AudioSource& target = channel(source);
    target.setPitch(pitch);
    target.PlayOneShot(lookup(Sound::SoundDictionnary, name, "effect"), Sound::VolumeSounds);
}

// A missing channel or a channel without a clip becomes a JSON null, so a snapshot can be taken at
// any stage.
nlohmann::json channelSnapshot(const engine::AudioSource* source) {
    if (source == nullptr) return nullptr;
    return {{"clip", source->clip() ? nlohmann::json(source->clip()->name()) : nlohmann::json(nullptr)},
            {"playing", source->isPlaying()},
            {"enabled", source->enabled},
            {"position", source->time()}};
}

// Both tests are needed: the instance may not exist yet, and once it does its preferences may
// still be loading.
bool bootFinished() {
    return Params::Instance != nullptr && Params::Instance->loaded;
}

}  // namespace

// The music channels come before the loader starts, because the loader can go on to LobbyMusic(),
// which raises a Fault without them. Params::soundloaded is set last, when the effect clips and
// channels are in place.
void Sound::OnCreate() {
    services_ = &scene().services();
    buildMusicChannels();
    StartCoroutine("LoadAsyncMusic");
    // Surviving scene changes asks for nothing here: the game has one scene for the whole process.
    loadClips(SoundFolder, SoundDictionnary);
    buildEffectChannels();
    registerSnapshot();
    Params::soundloaded = true;
}

// Both channels get the same volume, looping and reporting, because PlayMusic() uses them in turn
// and a difference would be heard or logged at every other switch.
void Sound::buildMusicChannels() {
    MusicContainer = &scene().CreateObject("MusicContainer", &object());
    AS_Music = &addChannel(*MusicContainer, VolumeMusic);
    AS_Music2 = &addChannel(*MusicContainer, VolumeMusic);
    AS_Music->setLoop(true);
    AS_Music2->setLoop(true);
    // Music switches are reported as "music" events; the clips are not effects.
    AS_Music->setReportsPlays(false);
    AS_Music2->setReportsPlays(false);
}

// AS_Sound2 alone takes VolumeSounds2: it is played with Play(), which is given no volume, whereas
// the one-shot calls pass VolumeSounds themselves.
void Sound::buildEffectChannels() {
    SoundContainer = &scene().CreateObject("FXContainer", &object());
    AS_Sound = &addChannel(*SoundContainer, VolumeSounds);
    AS_Sound2 = &addChannel(*SoundContainer, VolumeSounds2);
    AS_1 = &addChannel(*SoundContainer, VolumeSounds);
    AS_2 = &addChannel(*SoundContainer, VolumeSounds);
    AS_3 = &addChannel(*SoundContainer, VolumeSounds);
    for (engine::AudioSource* pitched : {AS_1, AS_2, AS_3}) pitched->setPitch(1.0f);
}

// Every clip is decoded here, at boot, so that nothing is read or decoded while the game plays.
void Sound::loadClips(const char* folder, Dictionary& into) const {
    // Without resources the dictionary stays as it was and boot goes on; a later lookup of a clip
    // that was not loaded then raises a Fault.
    engine::Resources* resources = scene().services().resources;
    if (resources == nullptr) {
        engine::Log::line(std::string("audio: no resources; no clips from ") + folder);
        return;
    }
    for (const auto& clip : resources->loadAllClips(folder))
        if (clip) into.try_emplace(clip->name(), clip);  // the first clip of a name wins
}

void Sound::registerSnapshot() {
    if (engine::Automation* automation = scene().services().automation)
        automation->snapshot.add(
            "music", [] { return snapshot(); }, lifetime());
}

// The clips are loaded before the first wait, so run music can be looked up while the boot object
// is still missing. The wait checks again once a frame and is skipped if boot has already
// finished.
engine::Routine Sound::LoadAsyncMusic() {
    loadClips(MusicFolder, MusicDictionnary);
    // The boot object may not exist yet: its preferences decide whether the lobby plays.
    while (!bootFinished()) co_await engine::NextFrame{};
    if (Params::music && !Params::profile.first) LobbyMusic();
}

// Must be called after Play(), since a source that is not playing is left out of the log. The
// source also needs a clip, which both callers set beforehand. Without services or an event log
// nothing is written.
void Sound::reportMusic(MusicState state, const engine::AudioSource& source) {
    if (!source.isPlaying() || services_ == nullptr || services_->events == nullptr) return;
    services_->events->emit("music", {{"state", std::string(toString(state))},
                                      {"clip", source.clip()->name()},
                                      {"position", source.time()}});
}

void Sound::Click() {
    PlaySound1(std::string("UICLICK"));
}

// The lookup runs before the other overload tests Params::sound, which is why a wrong name shows
// up even when the player has sound off.
void Sound::PlaySound1(const std::string& name) {
    PlaySound1(lookup(SoundDictionnary, name, "effect"));
}

void Sound::PlaySound1(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!Params::sound) return;
    channel(AS_Sound).PlayOneShot(present(clip), VolumeSounds);
}

void Sound::PlaySound2(const std::string& name) {
    PlaySound2(lookup(SoundDictionnary, name, "effect"));
}

// Replaces the clip on the channel instead of mixing one in, unlike PlaySound1().
void Sound::PlaySound2(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!Params::sound) return;
    engine::AudioSource& second = channel(AS_Sound2);
    second.setClip(present(clip));
    second.Play();
}

void Sound::PlaySound2StopandPlay(const std::string& name) {
    PlaySound2StopandPlay(lookup(SoundDictionnary, name, "effect"));
}

// Differs from PlaySound2() in stopping the channel first, so the clip is started on a channel
// that is at rest.
void Sound::PlaySound2StopandPlay(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!Params::sound) return;
    engine::AudioSource& second = channel(AS_Sound2);
    second.Stop();
    second.setClip(present(clip));
    second.Play();
}

void Sound::Play1(const std::string& name, float pitch) {
    playPitched(AS_1, name, pitch);
}

void Sound::Play2(const std::string& name, float pitch) {
    playPitched(AS_2, name, pitch);
}

void Sound::Play3(const std::string& name, float pitch) {
    playPitched(AS_3, name, pitch);
}

// Shares AS_2 with Play2(), so it sounds at the pitch last set there, and Stop2() silences it too.
void Sound::PlayHazard(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!Params::sound) return;
    channel(AS_2).PlayOneShot(present(clip), VolumeSounds);
}

void Sound::PanHazard(float pan) {
    if (AS_2 != nullptr) AS_2->setPan(pan);  // scenes built without the audio service have no channel
}

void Sound::Stop1() {
    channel(AS_1).Stop();
}

void Sound::Stop2() {
    channel(AS_2).Stop();
}

void Sound::Stop3() {
    channel(AS_3).Stop();
}

void Sound::StopSound() {
    for (engine::AudioSource* effects : {AS_Sound, AS_Sound2, AS_1, AS_2, AS_3}) channel(effects).Stop();
}

// Asking again for the current state does nothing, so callers may repeat a request without
// restarting the piece. With music off, currentMusic does not change either. None merely forgets
// the state and leaves the channels alone; StopMusic() is what silences them.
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
    const Variant& variant = variantOf(musicState);
    // With the flag false the new variant goes to AS_Music and the place is read from AS_Music2;
    // with it true the roles are reversed. The flag flips at the end, so the channel started now
    // is the outgoing one next time.
    engine::AudioSource& target = channel(isSecondaryAS ? AS_Music2 : AS_Music);
    engine::AudioSource& outgoing = channel(isSecondaryAS ? AS_Music : AS_Music2);
    target.setClip(lookup(MusicDictionnary, variant.clip, "music"));
    // Worked out before the tempo flags change, because currentTempo() must still describe the
    // outgoing variant. From normal at 30 s to fast this gives about 20.59 s.
    const float place = carriedOver(outgoing.time(), currentTempo(), variant.tempo);
    currentSlowed = variant.tempo == Tempo::Slowed;
    currentSpeed = variant.tempo == Tempo::Fast;
    currentMusic = musicState;
    target.Play();
    // Keeps the place inside the new clip: if it lasts 32.496 s, a place of 32.45 s is pulled back
    // to 32.396 s.
    target.setTime(std::min(place, target.clip()->length() - EndMargin));
    // The old channel is stopped after the new one is playing at its place, so the change does not
    // begin with silence.
    outgoing.Stop();
    isSecondaryAS = !isSecondaryAS;
    // Reported after setTime(), so the logged position is the carried-over place and not the start
    // of the clip.
    reportMusic(musicState, target);
}

// Does not look at Params::music; PlayMusic() and the loader test it before they call. Clearing
// the flag sends the next run variant to AS_Music, where it replaces the lobby clip, and emptying
// AS_Music2 leaves no old run clip there to take a place from.
void Sound::LobbyMusic() {
    currentMusic = MusicState::Lobby;
    isSecondaryAS = false;
    channel(AS_Music2).setClip(nullptr);
    engine::AudioSource& lobby = channel(AS_Music);
    lobby.setClip(lookup(MusicDictionnary, LobbyClip, "music"));
    lobby.Play();
    reportMusic(MusicState::Lobby, lobby);
}

void Sound::StopMusic() {
    engine::AudioSource& first = channel(AS_Music);
    engine::AudioSource& second = channel(AS_Music2);
    // Noted before the channels are stopped, since afterwards neither would be playing. A second
    // StopMusic() in a row therefore logs no further event.
    const bool wasSounding = first.isPlaying() || second.isPlaying();
    first.Stop();
    second.Stop();
    // Going back to None lets the same state be started again, as PlayMusic() ignores a request
    // for the state it already holds.
    currentMusic = MusicState::None;
    first.setClip(nullptr);
    second.setClip(nullptr);
    isSecondaryAS = false;
    if (wasSounding && services_ != nullptr && services_->events != nullptr)
        services_->events->emit("music", {{"state", std::string(toString(MusicState::None))}});
}

nlohmann::json Sound::snapshot() {
    return {{"currentMusic", std::string(toString(currentMusic))},
            {"currentSlowed", currentSlowed},
            {"currentSpeed", currentSpeed},
            {"isSecondaryAS", isSecondaryAS},
            {"AS_Music", channelSnapshot(AS_Music)},
            {"AS_Music2", channelSnapshot(AS_Music2)}};
}

// Forgets the channels and containers without destroying them, since the scene objects own them.
// The dictionaries drop their share of the clips, which live on while something else holds them. A
// static added to this class needs its starting value here as well.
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
    // Computed after the lengths are restored, or the ratios would keep whatever values a test had
    // put in.
    timeModifierSlowed = NeutralTime / SlowedTime;
    timeModifierSpeed = SpeedTime / NeutralTime;
    services_ = nullptr;
}

// The names are looked up as text: StartCoroutine("LoadAsyncMusic") in OnCreate() depends on the
// entry here, so a rename has to change both. The table is built at the first call and shared by
// later ones.
const engine::OperationTable& Sound::operations() const {
    static const engine::OperationTable table = engine::OperationsOf<Sound>()
                                                    .op("Click", &Sound::Click)
                                                    .routine("LoadAsyncMusic", &Sound::LoadAsyncMusic);
    return table;
}

}  // namespace holdfast
