/*
 * Flips the sound, music and vibration settings held by the boot object and mirrors each in a
 * marker. The markers are first aligned with the stored settings in a fixed step once those are
 * loaded; after that each switch moves its own marker, so nothing here polls for later changes.
 */
#include "ui/Options.h"

#include <string>

#include "audio/Sound.h"
#include "persistence/Params.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Fault.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Log.h"
#include "ui/Menu.h"

namespace holdfast {

namespace {

// Turns an unwired marker into a fault that names the field, instead of a null dereference.
engine::SceneObject& needMarker(engine::SceneObject* marker, const char* field) {
    if (marker == nullptr) throw engine::Fault(std::string("options panel has no ") + field);
    return *marker;
}

void clickOption() {
    Sound::PlaySound1(std::string("UICLICK"));
}

}  // namespace

Params& Options::bootObject() {
    if (Params::Instance == nullptr) throw engine::Fault("no boot object for the settings");
    return *Params::Instance;
}

void Options::FixedUpdate() {
    // Opened before the stored settings were applied, the markers keep their scene state until then.
    if (loaded || Params::Instance == nullptr || !Params::Instance->loaded) return;
    // A marker shows the opposite of its setting: music on (true) gives SetActive(false). The flag
    // is set last, so a fault on a marker leaves the alignment still to be done.
    needMarker(SoundMuted, "SoundMuted").SetActive(!Params::sound);
    needMarker(MusicMuted, "MusicMuted").SetActive(!Params::music);
    needMarker(VibrateMuted, "VibrateMuted").SetActive(!Params::vibrate);
    loaded = true;
}

void Options::ToggleSound() {
    // Uses the value before the flip: sound on means it is about to go off, so the marker appears.
    // Reading it after ChangeSound would need the negation.
    needMarker(SoundMuted, "SoundMuted").SetActive(Params::sound);
    bootObject().ChangeSound(!Params::sound);
    // After the change: the click is heard only when sound has just come on.
    clickOption();
}

void Options::ToggleMusic() {
    // Before the change, so the click is heard whenever effects are on.
    clickOption();
    needMarker(MusicMuted, "MusicMuted").SetActive(Params::music);
    // Started on the boot object, not on this panel, which the player may close meanwhile.
    bootObject().StartCoroutine("ChangeMusic", !Params::music);
}

void Options::ToggleVibrate() {
    clickOption();
    needMarker(VibrateMuted, "VibrateMuted").SetActive(Params::vibrate);
    bootObject().ChangeVibrate(!Params::vibrate);
}

// Plays no click of its own because Menu::CloseOptions already does.
void Options::QuitOptions() {
    if (Menu::Instance == nullptr) throw engine::Fault("no menu to close the options");
    Menu::Instance->CloseOptions();
}

void Options::ShowCredits() {
    engine::Log::line("Show Credits");
}

void Options::remap(const engine::CloneMap& map) {
    SoundMuted = map.map(SoundMuted);
    MusicMuted = map.map(MusicMuted);
    VibrateMuted = map.map(VibrateMuted);
}

const engine::OperationTable& Options::operations() const {
    // Built on the first call and shared by all option panels, since it holds member pointers and
    // no instance.
    static const engine::OperationTable table = engine::OperationsOf<Options>()
                                                    .op("ToggleSound", &Options::ToggleSound)
                                                    .op("ToggleMusic", &Options::ToggleMusic)
                                                    .op("ToggleVibrate", &Options::ToggleVibrate)
                                                    .op("QuitOptions", &Options::QuitOptions)
                                                    .op("ShowCredits", &Options::ShowCredits);
    return table;
}

}  // namespace holdfast
