/*
 * Binds the "Click" action of the scene's "Sound" object to a widget's onClick, looking that
 * object up again for each widget.
 */
#include "content/ClickSound.h"

#include "audio/Sound.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace holdfast {

namespace {

Sound& soundOf(const engine::Component& widget) {
    engine::SceneObject* audio = widget.scene().Find("Sound");
    // A missing object and one without the component end in the same Fault, naming the widget.
    Sound* sound = audio ? audio->GetComponent<Sound>() : nullptr;
    if (sound == nullptr) throw engine::Fault("no audio object to click '" + widget.object().name + "'");
    return *sound;
}

}  // namespace

void ClickSound::bindTo(engine::Button& button) {
    button.onClick.bind(soundOf(button), "Click");
}

void ClickSound::bindTo(engine::Toggle& toggle) {
    toggle.onClick.bind(soundOf(toggle), "Click");
}

}  // namespace holdfast
